#include "core/cleaning/SafetyGuard.h"

#include "core/cleaning/MountTable.h"
#include "platform/Trash.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <tuple>
#include <utility>

namespace qm {

namespace {

// The item's folder with its links resolved, and its own name as given.
Path itemForm(const Path& path)
{
    const Path clean = FileSystem::standardize(path);
    if (!clean.has_parent_path() || clean == clean.root_path())
        return clean;
    return FileSystem::resolveLinks(clean.parent_path()) / clean.filename();
}

bool atOrBelow(const std::string& target, const Path& folder)
{
    const std::string& folderText = folder.native();
    if (target == folderText)
        return true;
    const std::string prefix = folderText.ends_with('/') ? folderText : folderText + '/';
    return target.starts_with(prefix);
}

// The identity of the folder at `path` when it is a real folder (lstat: a link is not followed).
std::optional<FileId> folderIdentity(const Path& path)
{
    const Result<FileStatus> status = FileSystem().statusWithoutTime(path);
    if (!status || !status->isDirectory())
        return std::nullopt;
    return status->id;
}

// The trash folders of this user: the home trash (which lies in the data home, a root of several
// modules) and, at the top of every mount, `.Trash-$uid` and the shared `.Trash`; by path, and by the
// identity of each one that exists and of its items, info and expunged folders, so that the same folders
// reached through another mount of their file system are known too. The mounts of the kernel's pseudo file
// systems hold no trash and are not looked into (an automount would mount on being looked into).
std::pair<std::vector<Path>, std::vector<FileId>> trashFoldersOfThisUser()
{
    std::vector<Path> paths{FileSystem::resolveLinks(Trash::homeTrashDirectory())};
    std::vector<Path> examined = paths;
    const std::string uid = std::to_string(::geteuid());
    const MountTable table = MountTable::current();
    std::vector<FileId> sharedFolderIds;
    for (const MountTable::Mount& mount : table.mounts()) {
        const Path own = mount.mountPoint / Path(".Trash-" + uid);
        const Path shared = mount.mountPoint / ".Trash" / Path(uid);
        paths.push_back(own);
        // The shared `.Trash` is every user's trash at once: neither it nor anything in it is an item.
        paths.push_back(shared.parent_path());
        if (MountTable::isPseudoType(mount.type))
            continue;
        examined.push_back(own);
        // Looked into only where `.Trash` is a real folder, so no link leads the look elsewhere.
        if (const std::optional<FileId> sharedId = folderIdentity(shared.parent_path())) {
            sharedFolderIds.push_back(*sharedId);
            examined.push_back(shared);
        }
    }
    std::sort(examined.begin(), examined.end());
    examined.erase(std::unique(examined.begin(), examined.end()), examined.end());
    std::vector<FileId> ids = std::move(sharedFolderIds);
    for (const Path& folder : examined) {
        const std::optional<FileId> id = folderIdentity(folder);
        if (!id)
            continue;
        ids.push_back(*id);
        for (const char* inside : {"files", "info", "expunged"}) {
            if (const std::optional<FileId> insideId = folderIdentity(folder / inside))
                ids.push_back(*insideId);
        }
    }
    return {std::move(paths), std::move(ids)};
}

bool isMalformed(const Path& path)
{
    if (!path.is_absolute())
        return true;
    return std::any_of(path.begin(), path.end(), [](const Path& component) { return component == ".."; });
}

// Nothing on this platform keeps root from moving the system's own files; /usr/local holds what the
// administrator installed by hand and is not among them.
bool isSystemFile(const std::string& path)
{
    static const Path kSystemFolders[] = {"/usr", "/etc",   "/boot",  "/bin",    "/sbin",
                                          "/lib", "/lib32", "/lib64", "/libx32", "/var/lib"};
    if (path.starts_with("/usr/local/"))
        return false;
    return std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                       [&](const Path& folder) { return atOrBelow(path, folder); });
}

// True when a mount point lies anywhere below the folder `entry`, as the mount table says now. Only a
// folder can hold one, so nothing else costs a reading of the table.
bool holdsAMount(const Path& entry)
{
    const Result<FileStatus> status = FileSystem().statusWithoutTime(entry);
    if (status && !status->isDirectory())
        return false;
    if (!status && status.error().isPosix(ENOENT))
        return false;
    const std::string prefix = entry.native() + '/';
    const MountTable mounts = MountTable::current();
    return std::any_of(mounts.mounts().begin(), mounts.mounts().end(), [&](const MountTable::Mount& mount) {
        return mount.mountPoint.native().starts_with(prefix);
    });
}

} // namespace

SafetyGuard::SafetyGuard(const std::vector<Path>& allowedRoots, const std::vector<Path>& allowedItems,
                         FinalLink finalLink)
    : m_finalLink(finalLink)
{
    std::tie(m_trashFolders, m_trashFolderIds) = trashFoldersOfThisUser();
    m_allowedRoots.reserve(allowedRoots.size());
    for (const Path& root : allowedRoots)
        m_allowedRoots.push_back(FileSystem::resolveLinks(root));
    m_allowedItems.reserve(allowedItems.size());
    for (const Path& item : allowedItems) {
        if (item.is_absolute())
            m_allowedItems.push_back(itemForm(item));
    }
}

bool SafetyGuard::isCleanable(const Path& path) const
{
    if (isMalformed(path))
        return false;
    const Path entry = itemForm(path);
    if (entry != entry.root_path() && isAllowedItem(entry))
        return !inATrash(entry);
    const Path target = m_finalLink == FinalLink::asEntry ? entry : FileSystem::resolveLinks(path);
    return belowARoot(target.native()) && !inATrash(target) && (target == entry || !inATrash(entry));
}

SafetyGuard::Placement SafetyGuard::placementOf(const Path& path) const
{
    if (isMalformed(path))
        return Refusal::malformed;
    // The folder is resolved once here; the target and the anchor are both read from this one answer.
    const Path entry = itemForm(path);
    if (entry == entry.root_path() || !entry.has_filename())
        return Refusal::malformed;
    const auto place = [&]() -> Placement {
        if (isAllowedItem(entry)) {
            if (inATrash(entry))
                return Refusal::trashFolder;
            return AnchoredPath{entry.parent_path(), Path(), entry.filename()};
        }
        const Path target = m_finalLink == FinalLink::asEntry ? entry : FileSystem::resolveLinks(entry);
        if (!belowARoot(target.native()))
            return Refusal::outsideTheRoots;
        if (inATrash(target) || (target != entry && inATrash(entry)))
            return Refusal::trashFolder;
        for (const Path& root : m_allowedRoots) {
            if (auto anchored = AnchoredPath::beneath(root, entry))
                return *anchored;
        }
        // A link outside every root, admitted by where it leads, is not moved.
        return Refusal::outsideTheRoots;
    }();
    if (!place)
        return place;
    if (isSystemFile(entry.native()))
        return Refusal::systemFolder;
    if (holdsAMount(entry))
        return Refusal::holdsAMount;
    return place;
}

bool SafetyGuard::isAllowedItem(const Path& entry) const
{
    return std::find(m_allowedItems.begin(), m_allowedItems.end(), entry) != m_allowedItems.end();
}

bool SafetyGuard::inATrash(const Path& target) const
{
    if (std::any_of(m_trashFolders.begin(), m_trashFolders.end(),
                    [&](const Path& folder) { return atOrBelow(target.native(), folder); }))
        return true;
    return throughATrashFolder(target);
}

bool SafetyGuard::throughATrashFolder(const Path& target) const
{
    if (m_trashFolderIds.empty())
        return false;
    Path folder;
    for (const Path& component : target) {
        folder /= component;
        const Result<FileStatus> status = FileSystem().statusWithoutTime(folder);
        if (!status)
            return false; // nothing below it can be looked at either
        if (std::find(m_trashFolderIds.begin(), m_trashFolderIds.end(), status->id) != m_trashFolderIds.end())
            return true;
        // What lies beyond a link is reached only through it, and a move opens no link on its way.
        if (status->isSymlink())
            return false;
    }
    return false;
}

bool SafetyGuard::belowARoot(const std::string& target) const
{
    for (const Path& root : m_allowedRoots) {
        const std::string& rootText = root.native();
        if (rootText == target)
            continue;
        const std::string prefix = rootText.ends_with('/') ? rootText : rootText + '/';
        if (target.starts_with(prefix))
            return true;
    }
    return false;
}

} // namespace qm
