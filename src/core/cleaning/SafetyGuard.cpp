#include "core/cleaning/SafetyGuard.h"

#include "core/cleaning/ProbeWithinLimit.h"
#include "platform/SystemClock.h"
#include "platform/Trash.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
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

// The identity of the folder at `path` when it is a real folder (a link is not followed).
std::optional<FileId> folderIdentity(const FileSystem& fs, const Path& path)
{
    const Result<FileIdentity> identity = fs.identity(path);
    if (!identity)
        return std::nullopt;
    const Result<FileStatus> status = fs.statusWithoutTime(path);
    if (!status || !status->isDirectory() || status->id != identity->id)
        return std::nullopt;
    return status->id;
}

// Adds the identity of the trash folder `folder`, when it is a real folder, and of its items, info and
// expunged folders.
void addTrashFolderIds(const FileSystem& fs, const Path& folder, std::vector<FileId>& ids)
{
    const std::optional<FileId> id = folderIdentity(fs, folder);
    if (!id)
        return;
    ids.push_back(*id);
    for (const char* inside : {"files", "info", "expunged"}) {
        if (const std::optional<FileId> insideId = folderIdentity(fs, folder / inside))
            ids.push_back(*insideId);
    }
}

Path ownVolumeTrash(const Path& top, const std::string& uid)
{
    return top / Path(".Trash-" + uid);
}

Path sharedVolumeTrash(const Path& top, const std::string& uid)
{
    return top / ".Trash" / Path(uid);
}

} // namespace

class SafetyGuard::VolumeTrashes
{
public:
    VolumeTrashes(FileSystem fs, std::shared_ptr<const Clock> clock, std::vector<MountTable::Mount> mounts)
        : m_fs(std::move(fs)), m_clock(std::move(clock)), m_mounts(std::move(mounts))
    {}

    // True when `id` is a trash folder's of the mounts of its device; the first question about a
    // device reads that device's trash folders, within the limit, and keeps what it found (nothing when
    // they did not answer in time).
    bool has(const FileId& id)
    {
        const std::lock_guard lock(m_mutex);
        auto known = m_known.find(id.device);
        if (known == m_known.end())
            known = m_known.emplace(id.device, read(id.device)).first;
        return std::find(known->second.begin(), known->second.end(), id) != known->second.end();
    }

private:
    std::vector<FileId> read(quint64 device) const
    {
        std::vector<Path> tops;
        for (const MountTable::Mount& mount : m_mounts) {
            if (mount.device == device)
                tops.push_back(mount.mountPoint);
        }
        if (tops.empty())
            return {};
        // One look at a time at the same tops: while one that never answered is still out, no other
        // thread is sent after it.
        std::string key = "trash folders at";
        for (const Path& top : tops)
            key += '\n' + top.native();
        auto found = probeWithinLimit<std::vector<FileId>>(
            key,
            [fs = m_fs, tops = std::move(tops)] {
                const std::string uid = std::to_string(::geteuid());
                std::vector<FileId> ids;
                for (const Path& top : tops) {
                    addTrashFolderIds(fs, ownVolumeTrash(top, uid), ids);
                    // Looked into only where `.Trash` is a real folder, so no link leads the look elsewhere.
                    const Path shared = sharedVolumeTrash(top, uid);
                    if (const std::optional<FileId> sharedId = folderIdentity(fs, shared.parent_path())) {
                        ids.push_back(*sharedId);
                        addTrashFolderIds(fs, shared, ids);
                    }
                }
                return ids;
            },
            *m_clock, kVolumeTrashLimit);
        return found ? std::move(*found) : std::vector<FileId>();
    }

    const FileSystem m_fs;
    const std::shared_ptr<const Clock> m_clock;
    // The mounts whose top may hold this user's trash folders.
    const std::vector<MountTable::Mount> m_mounts;
    std::mutex m_mutex;
    std::map<quint64, std::vector<FileId>> m_known;
};

class SafetyGuard::KnownFolders
{
public:
    bool contains(const std::string& folder)
    {
        const std::lock_guard lock(m_mutex);
        return m_folders.contains(folder);
    }

    void add(std::vector<std::string> folders)
    {
        const std::lock_guard lock(m_mutex);
        // Bounded: past the limit the guard starts over, walking from "/" again.
        if (m_folders.size() + folders.size() > kLimit)
            m_folders.clear();
        for (std::string& folder : folders)
            m_folders.insert(std::move(folder));
    }

private:
    static constexpr std::size_t kLimit = 20'000;

    std::mutex m_mutex;
    std::unordered_set<std::string> m_folders;
};

namespace {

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

} // namespace

SafetyGuard::SafetyGuard(const std::vector<Path>& allowedRoots, const std::vector<Path>& allowedItems,
                         FinalLink finalLink)
    : SafetyGuard(allowedRoots, allowedItems, finalLink, Seams())
{}

SafetyGuard::SafetyGuard(const std::vector<Path>& allowedRoots, const std::vector<Path>& allowedItems,
                         FinalLink finalLink, Seams seams)
    : m_finalLink(finalLink), m_fs(std::move(seams.fileSystem)),
      m_mounts(seams.mounts ? std::move(seams.mounts) : std::function<MountTable()>(&MountTable::current))
{
    // The home trash lies in the data home, a root of several modules, and is known by identity at
    // once; a volume's trash folders by path, and by identity once an item reaches their device.
    const Path homeTrash = FileSystem::resolveLinks(Trash::homeTrashDirectory());
    m_trashFolders.push_back(homeTrash);
    addTrashFolderIds(m_fs, homeTrash, m_trashFolderIds);
    const std::string uid = std::to_string(::geteuid());
    const MountTable table = m_mounts();
    std::vector<MountTable::Mount> volumes;
    for (const MountTable::Mount& mount : table.mounts()) {
        m_trashFolders.push_back(ownVolumeTrash(mount.mountPoint, uid));
        // The shared `.Trash` is every user's trash at once: neither it nor anything in it is an item.
        m_trashFolders.push_back(sharedVolumeTrash(mount.mountPoint, uid).parent_path());
        // The kernel's pseudo file systems hold no trash and are never looked into (an automount would
        // mount on being looked into).
        if (!MountTable::isPseudoType(mount.type))
            volumes.push_back(mount);
    }
    m_knownFolders = std::make_shared<KnownFolders>();
    m_volumeTrashes = std::make_shared<VolumeTrashes>(
        m_fs, seams.clock ? std::move(seams.clock) : std::make_shared<const SystemClock>(),
        std::move(volumes));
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

bool SafetyGuard::isTrashFolderId(const FileId& id) const
{
    if (std::find(m_trashFolderIds.begin(), m_trashFolderIds.end(), id) != m_trashFolderIds.end())
        return true;
    return m_volumeTrashes && m_volumeTrashes->has(id);
}

bool SafetyGuard::holdsAMount(const Path& entry) const
{
    // Only a folder can hold one, so nothing else costs a reading of the table.
    const Result<FileStatus> status = m_fs.statusWithoutTime(entry);
    if (status && !status->isDirectory())
        return false;
    if (!status && status.error().isPosix(ENOENT))
        return false;
    const std::string prefix = entry.native() + '/';
    const MountTable mounts = m_mounts ? m_mounts() : MountTable::current();
    return std::any_of(mounts.mounts().begin(), mounts.mounts().end(), [&](const MountTable::Mount& mount) {
        return mount.mountPoint.native().starts_with(prefix);
    });
}

bool SafetyGuard::throughATrashFolder(const Path& target) const
{
    enum class Seen { trashFolder, nothingBelow, goOn };
    const auto look = [&](const Path& path) {
        const Result<FileStatus> status = m_fs.statusWithoutTime(path);
        if (!status)
            return Seen::nothingBelow; // nothing below it can be looked at either
        if (isTrashFolderId(status->id))
            return Seen::trashFolder;
        // What lies beyond a link is reached only through it, and a move opens no link on its way.
        if (status->isSymlink())
            return Seen::nothingBelow;
        return Seen::goOn;
    };
    // The items of one clean share their folders: once a walk found an item's folder and every one
    // above it to be none, the items beside it are looked at alone.
    const Path above = target.parent_path();
    if (m_knownFolders && above != target && m_knownFolders->contains(above.native()))
        return look(target) == Seen::trashFolder;
    std::vector<std::string> found;
    Path folder;
    for (const Path& component : target) {
        folder /= component;
        const Seen seen = look(folder);
        if (seen != Seen::goOn)
            return seen == Seen::trashFolder;
        found.push_back(folder.native());
    }
    if (m_knownFolders && !found.empty()) {
        found.pop_back(); // the target itself
        m_knownFolders->add(std::move(found));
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
