#include "core/cleaning/TrashBin.h"

#include "core/cleaning/FileErrors.h"
#include "core/jobs/ProbeWithinLimit.h"
#include "platform/SystemClock.h"
#include "platform/Trash.h"
#include "platform/TrashFolder.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace qm {
namespace {

// A trash folder that is not there yet (nothing was ever moved to it) holds nothing: its summary is
// empty, not unreadable. (An emptying still says it could not list it: the user was shown items there.)
bool isMissing(const Error& error)
{
    return error.domain() == ErrorDomain::Posix && error.code() == ENOENT;
}

constexpr qint64 kMaxWalkedElements = 200'001;
constexpr std::string_view kInfoSuffix = ".trashinfo";

// Opens a folder with O_PATH without following a link anywhere on its path (a mount point as the mount
// table gives it is a real path), or returns an invalid descriptor.
UniqueFd openFolderWithoutLinks(const Path& path)
{
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return UniqueFd(int(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)));
}

} // namespace

TrashBin::TrashBin(std::optional<Path> directory, FileSystem fs, MountSource mounts,
                   std::shared_ptr<const Clock> clock)
    : m_directory(directory ? std::move(*directory) : Trash::homeTrashFilesDirectory()),
      m_withVolumes(!directory), m_fs(std::move(fs)),
      m_mounts(mounts ? std::move(mounts) : MountSource(&MountTable::current)),
      m_clock(clock ? std::move(clock) : std::make_shared<const SystemClock>())
{}

Result<TrashBin::Folder> TrashBin::listFolder(const FileSystem& fs, int parent, const Path& files,
                                              UniqueFd info)
{
    auto filesFd = fs.openFolderAt(parent, files.filename(), files);
    if (!filesFd)
        return filesFd.error();
    auto listing = fs.listOpened(filesFd->get(), files);
    if (!listing)
        return listing.error();
    return Folder{files, std::move(listing->names), std::move(*filesFd), std::move(info)};
}

Result<TrashBin::Folder> TrashBin::listTrash(const FileSystem& fs, const TrashFolder& trash)
{
    // Its `info/` meets the test moves into the trash apply: a link there, or anything but a folder,
    // and the trash is neither counted nor emptied. A trash that has none yet describes nothing.
    auto info = trash.openInside("info", false);
    if (!info && !info.error().isPosix(ENOENT))
        return info.error();
    return listFolder(fs, trash.descriptor(), trash.path() / "files", info ? std::move(*info) : UniqueFd());
}

std::vector<TrashBin::VolumeTrash> TrashBin::probeVolume(const FileSystem& fs, const Path& top)
{
    std::vector<VolumeTrash> found;
    const UniqueFd topFolder = openFolderWithoutLinks(top);
    if (!topFolder.valid())
        return found;
    const auto consider = [&](Result<TrashFolder> trash) {
        if (!trash) {
            if (!trash.error().isPosix(ENOENT))
                found.push_back(VolumeTrash{std::nullopt, trash.error()});
            return;
        }
        auto listed = listTrash(fs, *trash);
        // A trash without a `files/` folder holds nothing.
        if (!listed && listed.error().isPosix(ENOENT))
            return;
        found.push_back(VolumeTrash{trash->id(), std::move(listed)});
    };
    consider(TrashFolder::open(topFolder.get(), top, TrashFolder::volumeTrashName(), false));
    consider(TrashFolder::shared(topFolder.get(), top));
    return found;
}

Result<TrashBin::Folder> TrashBin::firstFolder() const
{
    if (m_withVolumes) {
        const auto trash = TrashFolder::home();
        if (!trash)
            return trash.error();
        return listTrash(m_fs, *trash);
    }
    const Path files = FileSystem::standardize(m_directory);
    const UniqueFd parent(::open(files.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid())
        return Error::posix(errno);
    UniqueFd info;
    if (files.filename() == "files")
        info = UniqueFd(::openat(parent.get(), "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return listFolder(m_fs, parent.get(), files, std::move(info));
}

std::vector<TrashBin::Folder> TrashBin::volumeFolders(bool& failed) const
{
    std::vector<Folder> folders;
    if (!m_withVolumes)
        return folders;
    std::vector<FileId> seen;
    if (const auto home = m_fs.status(m_directory.parent_path()))
        seen.push_back(home->id);
    const MountTable table = m_mounts();
    for (const MountTable::Mount& mount : table.mounts()) {
        if (MountTable::isPseudoType(mount.type) || mount.readOnly || !mount.mountPoint.is_absolute())
            continue;
        auto found = probeWithinLimit<std::vector<VolumeTrash>>(
            mount.mountPoint.native(), [fs = m_fs, top = mount.mountPoint] { return probeVolume(fs, top); },
            *m_clock, kVolumeListingLimit);
        if (!found) {
            failed = true;
            continue;
        }
        for (VolumeTrash& trash : *found) {
            if (!trash.trash) {
                failed = true;
                continue;
            }
            // One volume mounted at several places shows the same trash at each.
            if (std::find(seen.begin(), seen.end(), *trash.trash) != seen.end())
                continue;
            seen.push_back(*trash.trash);
            if (!trash.listed) {
                failed = true;
                continue;
            }
            folders.push_back(std::move(*trash.listed));
        }
    }
    return folders;
}

TrashBin::Summary TrashBin::summary() const
{
    Summary summary;
    if (const auto first = firstFolder(); first) {
        summary.count = qint64(first->names.size());
        summary.bytes += measure(*first);
    } else if (!isMissing(first.error())) {
        summary.restricted = FileErrors::isPermissionDenied(first.error());
        summary.listingFailed = true;
    }
    for (const Folder& folder : volumeFolders(summary.listingFailed)) {
        summary.count += qint64(folder.names.size());
        summary.bytes += measure(folder);
    }
    return summary;
}

qint64 TrashBin::measure(const Folder& folder) const
{
    qint64 bytes = 0;
    for (const Path& name : folder.names)
        bytes += sizeAt(folder.filesFd.get(), name, folder.files / name);
    return bytes;
}

TrashBin::EmptyResult TrashBin::empty() const
{
    EmptyResult result;
    if (const auto first = firstFolder(); first)
        emptyFolder(*first, result);
    else
        result.listingFailed = true;
    for (const Folder& folder : volumeFolders(result.listingFailed))
        emptyFolder(folder, result);
    return result;
}

void TrashBin::emptyFolder(const Folder& folder, EmptyResult& result) const
{
    // Every removal is made relative to the folder as it was listed, held open since, so a link swapped
    // into its path meanwhile cannot send a permanent removal elsewhere.
    for (const Path& name : folder.names) {
        const Path entry = folder.files / name;
        const qint64 bytes = sizeAt(folder.filesFd.get(), name, entry);
        // Only an info file that already described the entry goes with it. An entry without one
        // leaves its name open: an info file appearing there while the entry is deleted is another
        // program's claim on the name for the item it is about to trash.
        const std::string infoName = name.native() + std::string(kInfoSuffix);
        struct stat infoStatus;
        const bool described = folder.infoFd.valid() && ::fstatat(folder.infoFd.get(), infoName.c_str(),
                                                                  &infoStatus, AT_SYMLINK_NOFOLLOW) == 0;
        if (!m_fs.removeTreeAt(folder.filesFd.get(), name, entry)) {
            ++result.failures;
            continue;
        }
        ++result.removed;
        result.bytes += bytes;
        if (described)
            ::unlinkat(folder.infoFd.get(), infoName.c_str(), 0);
    }
    if (folder.infoFd.valid())
        removeStaleOrphanInfoFiles(folder);
}

void TrashBin::removeStaleOrphanInfoFiles(const Folder& folder) const
{
    const auto listing = m_fs.listOpened(folder.infoFd.get(), folder.files.parent_path() / "info");
    if (!listing)
        return;
    const qint64 nowMs = m_clock->now().toMSecsSinceEpoch();
    const qint64 minimumAgeMs = std::chrono::milliseconds(kOrphanInfoAge).count();
    for (const Path& name : listing->names) {
        const std::string_view text = name.native();
        if (text.size() <= kInfoSuffix.size() || !text.ends_with(kInfoSuffix))
            continue;
        struct stat st;
        if (::fstatat(folder.infoFd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        const qint64 modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
        if (nowMs - modifiedMs < minimumAgeMs)
            continue;
        // Only an item that is certainly missing (a dangling link is an item) leaves its info file an orphan.
        const std::string item(text.substr(0, text.size() - kInfoSuffix.size()));
        struct stat itemStatus;
        if (::fstatat(folder.filesFd.get(), item.c_str(), &itemStatus, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT)
            continue;
        ::unlinkat(folder.infoFd.get(), name.c_str(), 0);
    }
}

qint64 TrashBin::sizeAt(int folder, const Path& name, const Path& shownAs) const
{
    struct stat top;
    if (::fstatat(folder, name.c_str(), &top, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (!S_ISDIR(top.st_mode))
        return qint64(top.st_blocks) * 512;

    // Each folder is opened from the one above it as it was listed, never through a link, so the entry
    // measured is the one emptying removes whatever is renamed or swapped on its path meanwhile.
    struct Pending
    {
        std::shared_ptr<const UniqueFd> parent;
        Path name;
        Path path;
    };
    qint64 total = 0;
    qint64 walked = 0;
    std::vector<Pending> pending{{nullptr, name, shownAs}};
    while (!pending.empty()) {
        const Pending next = std::move(pending.back());
        pending.pop_back();
        auto opened = m_fs.openFolderAt(next.parent ? next.parent->get() : folder, next.name, next.path);
        if (!opened)
            continue;
        const auto current = std::make_shared<const UniqueFd>(std::move(*opened));
        const auto listing = m_fs.listOpened(current->get(), next.path);
        if (!listing)
            continue;
        for (const Path& child : listing->names) {
            if (walked >= kMaxWalkedElements)
                return total;
            ++walked;
            struct stat st;
            if (::fstatat(current->get(), child.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // A file system mounted inside the entry is not its to free: emptying never enters it
            // (and a stalled network mount must not hold the measurement), so it adds nothing.
            if (st.st_dev != top.st_dev)
                continue;
            if (S_ISDIR(st.st_mode))
                pending.push_back(Pending{current, child, next.path / child});
            else
                total += qint64(st.st_blocks) * 512;
        }
    }
    return total;
}

} // namespace qm
