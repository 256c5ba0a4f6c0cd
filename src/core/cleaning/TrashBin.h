#pragma once

#include "core/cleaning/MountTable.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/TrashFolder.h"
#include "platform/UniqueFd.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

// The user's Trash as folders of entries: how many there are, how much they occupy, and the one
// operation that deletes them for good. By default the folders are the home trash's `files/` and,
// after it, the `files/` of every per-user trash on the mounted, writable volumes (`.Trash-$uid`, and
// `.Trash/$uid` inside a sticky `.Trash`), where items cleaned on those volumes go. A trash counts only
// when it passes the test moves into it pass (TrashFolder); one that fails it is neither counted nor
// emptied, and is reported as a folder that could not be listed. Acts only on each folder's direct
// entries, each as one unit, relative to the folder as it was listed; no folder is reached through a
// link. Synchronous; run it off the GUI thread.
class TrashBin
{
public:
    struct Summary
    {
        qint64 count = 0;
        qint64 bytes = 0;        // allocated bytes of all entries
        bool restricted = false; // the home trash folder could not be listed because permission was denied
        // A trash folder could not be listed at all: the home one, or a volume's within 10 s, or one that
        // is no trash folder of this user's (count and bytes are then those of the other folders). A home
        // trash that does not exist yet is empty, not this.
        bool listingFailed = false;

        bool operator==(const Summary&) const = default;
    };

    struct EmptyResult
    {
        qint64 removed = 0;
        qint64 bytes = 0;    // allocated bytes of the removed entries, measured just before each removal
        qint64 failures = 0; // entries that could not be removed
        bool listingFailed = false; // a trash folder could not be listed, so nothing in it was tried

        bool operator==(const EmptyResult&) const = default;
    };

    // The mounted volumes whose per-user trash folders count (the real one: MountTable::current).
    using MountSource = std::function<MountTable()>;

    // How long a volume may take to show its trash folders before it counts as not listed (a stalled
    // network mount must not hold the Trash card).
    static constexpr std::chrono::seconds kVolumeListingLimit{10};
    // How old an info file without its item must be before emptying removes it: younger ones may be
    // another program's claim on a name for an item it is about to move in.
    static constexpr std::chrono::hours kOrphanInfoAge{1};

    // With no directory, the home trash's `files/` folder of the current user followed by the
    // volumes' per-user trash folders that `mounts` lists (none given: the real mount table), pseudo
    // file systems and read-only mounts left out. With a directory, that one folder alone. `clock`
    // (none given: the system clock) times the volume listing limit and the age of orphan info files.
    explicit TrashBin(std::optional<Path> directory = std::nullopt, FileSystem fs = {},
                      MountSource mounts = {}, std::shared_ptr<const Clock> clock = nullptr);

    // The first folder: the home trash's `files/` unless another was given.
    const Path& directory() const { return m_directory; }

    // Counts and measures the direct entries of every folder, hidden ones included.
    Summary summary() const;
    // Deletes every direct entry of every folder permanently, never following a link, and the entry's
    // info file when the folder is a trash `files/` folder; then removes that trash's info files
    // whose item is missing and that were last modified at least kOrphanInfoAge ago (not counted).
    // Goes on past entries it cannot delete.
    EmptyResult empty() const;

private:
    // A folder as it was listed, held open: emptying removes relative to it, so the folder swapped for a
    // link since cannot send a removal elsewhere.
    struct Folder
    {
        Path files;
        std::vector<Path> names;
        UniqueFd filesFd; // the listed folder
        UniqueFd infoFd;  // its trash's `info/` (O_PATH); invalid when there is none or it is no trash's
    };
    // One per-user trash folder of a volume: its identity when it passed the trash folder test, and its
    // `files/` listed, or why not.
    struct VolumeTrash
    {
        std::optional<FileId> trash;
        Result<Folder> listed;
    };
    // The folder `files` (whose folder is open as `parent`) listed and held open, without following a
    // link to it, with `info` as its trash's `info/` (invalid: none).
    static Result<Folder> listFolder(const FileSystem& fs, int parent, const Path& files, UniqueFd info);
    // The `files/` of `trash` listed and held open with its `info/`; fails when either fails the trash
    // folder test (a link, or anything but a folder), except that a missing `info/` is no failure.
    static Result<Folder> listTrash(const FileSystem& fs, const TrashFolder& trash);
    // This user's trash folders at the top of the volume mounted at `top`: `.Trash-$uid`, then
    // `.Trash/$uid`. Ones that are not there, or have no `files/`, are left out.
    static std::vector<VolumeTrash> probeVolume(const FileSystem& fs, const Path& top);
    // The first folder listed: the home trash's `files/`, reached from a trash folder that passed the
    // test, or the given folder (a final link is not followed).
    Result<Folder> firstFolder() const;
    // The folders of the volumes' per-user trashes with their entries; `failed` is set when a volume
    // could not be listed in time or one of its trash folders failed the test or could not be listed.
    std::vector<Folder> volumeFolders(bool& failed) const;
    void emptyFolder(const Folder& folder, EmptyResult& result) const;
    // The allocated bytes of every entry `folder` listed, each as `sizeAt` measures it.
    qint64 measure(const Folder& folder) const;
    // The allocated size in bytes of the entry `name` of the folder open as `folder` (`shownAs` is its
    // path, for the test hook): its own for anything but a folder (a link counts itself), the sum over
    // its subtree for a folder, capped at 200,001 walked elements. Walks through descriptors opened from
    // `folder` without following a link; unreadable parts and anything on another file system mounted
    // inside it count 0. Never fails.
    qint64 sizeAt(int folder, const Path& name, const Path& shownAs) const;
    void removeStaleOrphanInfoFiles(const Folder& folder) const;

    Path m_directory;
    bool m_withVolumes = false;
    FileSystem m_fs;
    MountSource m_mounts;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace qm
