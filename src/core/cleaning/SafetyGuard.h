#pragma once

#include "core/cleaning/MountTable.h"
#include "core/model/FinalLink.h"
#include "platform/AnchoredPath.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qm {

// Decides whether a file or folder may be moved, restored or removed, and where such a move must
// happen. Every rule, in the order they are applied:
//  - The path is absolute, has no ".." component and is not "/" ("." components and trailing slashes
//    are cleaned up first).
//  - It is exactly one of the allowed items (its folder's links resolved, its own name as given, so a
//    link named as an allowed item admits the link, never its target), or it lies strictly below one of
//    the allowed roots: a root itself is not cleanable through that root. Links are resolved before the
//    comparison, the final one by where it leads or by where it lies (FinalLink), and the entry itself
//    must lie below the root it is moved from. Paths compare byte for byte.
//  - It is not one of the Trash's own folders nor anything in them: the home trash and each volume's
//    `.Trash-$uid` of this user and the shared `.Trash` (which holds `.Trash/$uid`), at the mounts
//    listed when the guard is made. They are
//    known by path, and those that exist also by identity (device and inode of the trash folder and of
//    its `files`, `info` and `expunged` folders), compared along the item's folders and the item itself
//    without following a link (a folder the guard once found to be none is not looked at again), so a
//    trash reached through another mount of its file system (a bind mount of the home, the disk mounted
//    twice) is refused as well. This applies to the target a link leads to and to the entry itself. The
//    home trash's identities are read when the guard is made. A volume's are read only when an item's
//    folders reach a file system with the volume's device number (as the mount table gives it), once
//    per guard and device, on a thread of their own within `kVolumeTrashLimit`: the trash folders of
//    other devices are never looked into, so a network mount that stopped answering holds no guard of
//    another device, and a trash that does not answer in time is refused by path alone.
//  - Only for a move (a move back included): it does not lie in the system's own folders (/usr but
//    not /usr/local, /etc, /boot, /bin, /sbin, /lib, /lib32, /lib64, /libx32, /var/lib). Nothing on this
//    platform keeps root from moving them, so they are refused whoever runs.
//  - Only for a move (a move back included): no mount point lies anywhere below it, as the mount table
//    says at that moment (a move would carry the live mount into the Trash, which could not then be
//    emptied). Whether the entry is itself the top of a mount is the Trash's to tell, at the rename.
// An immutable value, cheap to copy and safe to share between threads; empty lists admit nothing.
class SafetyGuard
{
public:
    // How a path whose last component is a symbolic link is judged (see FinalLink.h).
    using FinalLink = qm::FinalLink;

    // Why the guard keeps an item where it is: the rule above that refused it.
    enum class Refusal : std::uint8_t {
        malformed,       // a relative path, a ".." component, or "/" itself
        outsideTheRoots, // neither an allowed item nor strictly below an allowed root
        trashFolder,     // one of the Trash's own folders or in one
        systemFolder,    // in the system's own folders
        holdsAMount,     // a folder with a mount point below it
    };

    // Where a move of an item must happen, or why it must not happen at all.
    using Placement = Result<AnchoredPath, Refusal>;

    // What the guard reads the machine through; each member left empty is the real one.
    struct Seams
    {
        // Every status the guard takes along an item's folders, and the trash folders' identities
        // (test hook step: Identify, just before each trash folder is looked at).
        FileSystem fileSystem;
        // The mount table, read when the guard is made and when a folder is placed (empty:
        // MountTable::current).
        std::function<MountTable()> mounts;
        // Times `kVolumeTrashLimit` (empty: the system clock).
        std::shared_ptr<const Clock> clock;
    };

    // How long the trash folders of the mounts of one device may take to be read before they are known
    // by path alone.
    static constexpr std::chrono::seconds kVolumeTrashLimit{5};

    SafetyGuard() = default;
    // Normalises each root once (standardised, links resolved), keeping the given order, and reads
    // where this user's trash folders lie (the environment and the mount table) and the identity of the
    // home trash's folders; a volume's trash folders are looked at only once an item needs them (see the
    // rules above; on the kernel's pseudo file systems, where no trash lies, never).
    explicit SafetyGuard(const std::vector<Path>& allowedRoots, const std::vector<Path>& allowedItems = {},
                         FinalLink finalLink = FinalLink::resolved);
    SafetyGuard(const std::vector<Path>& allowedRoots, FinalLink finalLink)
        : SafetyGuard(allowedRoots, {}, finalLink)
    {}
    // The same, reading the machine through `seams`.
    SafetyGuard(const std::vector<Path>& allowedRoots, const std::vector<Path>& allowedItems,
                FinalLink finalLink, Seams seams);

    // The normalised roots, in the order given.
    const std::vector<Path>& allowedRoots() const { return m_allowedRoots; }
    // The normalised items (folder's links resolved, own name kept), in the order given.
    const std::vector<Path>& allowedItems() const { return m_allowedItems; }
    // How a final link is judged.
    FinalLink finalLink() const { return m_finalLink; }

    // True when `path` may be touched under this guard by the rules of roots, items, links and the
    // Trash's folders; the system folders and mounts are judged only for a move (`placementOf`), and a
    // link outside every root that leads into one is cleanable here although it is never moved. Reads
    // the file system only to resolve links; never fails.
    bool isCleanable(const Path& path) const;

    // Where a move of `path` must happen for this guard's decision to hold: the entry (its folder's
    // links resolved once, its own name as given) anchored at the root it lies under, or at its own
    // folder for an allowed item; otherwise the first rule that refuses it. Moving through the answer,
    // never through `path` again, keeps a folder swapped for a link since the check from carrying the
    // move elsewhere. Reads the mount table when the entry is a folder.
    Placement placementOf(const Path& path) const;

private:
    // True when `target` (normalised) lies strictly below one of the roots.
    bool belowARoot(const std::string& target) const;
    // True when `target` (normalised) is one of the trash folders or lies in one, by path or by identity.
    bool inATrash(const Path& target) const;
    // True when `target` or one of its folders has the identity of a trash folder: one lstat per
    // component from "/" down, stopping at the first that is missing or a link. The folders found to be
    // none are remembered by the guard and its copies (a bounded number of them) and not looked at
    // again, so the items of one clean cost about one lstat each.
    bool throughATrashFolder(const Path& target) const;
    // True when `id` is the identity of one of the trash folders or of their items, info or expunged
    // folders; reads a volume's trash folders the first time one of its device is asked about.
    bool isTrashFolderId(const FileId& id) const;
    // True when `entry` is one of the allowed items.
    bool isAllowedItem(const Path& entry) const;
    // True when a mount point lies anywhere below the folder `entry`, as the mount table says now.
    bool holdsAMount(const Path& entry) const;

    // The identities of the volumes' trash folders, read by device when first needed; shared by the
    // copies of one guard.
    class VolumeTrashes;
    // The folders walks of this guard found to be no trash folder, all of their own folders too.
    class KnownFolders;

    std::vector<Path> m_allowedRoots;
    std::vector<Path> m_allowedItems;
    std::vector<Path> m_trashFolders;
    std::vector<FileId> m_trashFolderIds;
    FinalLink m_finalLink = FinalLink::resolved;
    FileSystem m_fs;
    std::function<MountTable()> m_mounts;
    std::shared_ptr<VolumeTrashes> m_volumeTrashes;
    std::shared_ptr<KnownFolders> m_knownFolders;
};

} // namespace qm
