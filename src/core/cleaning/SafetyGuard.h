#pragma once

#include "platform/AnchoredPath.h"
#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <cstdint>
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
//    `.Trash-$uid` of this user and shared `.Trash` (which holds `.Trash/$uid`), as they are when the
//    guard is made. They are known by
//    path, and those that exist also by identity (device and inode of the trash folder and of its
//    `files`, `info` and `expunged` folders), compared along the item's folders and the item itself
//    without following a link, so a trash reached through another mount of its file system (a bind
//    mount of the home, the disk mounted twice) is refused as well. This applies to the target a link
//    leads to and to the entry itself.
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
    // How a path whose last component is a symbolic link is judged.
    enum class FinalLink {
        resolved, // by where the link leads
        asEntry   // by where the link itself lies (its folder's links resolved): for moving links such
                  // as a unit's enable links, which lead elsewhere while the move touches only them
    };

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

    SafetyGuard() = default;
    // Normalises each root once (standardised, links resolved), keeping the given order, and reads
    // where this user's trash folders lie (the environment and the mount table) and the identity of
    // each that exists (lstat; on the kernel's pseudo file systems, where no trash lies, nothing is read).
    explicit SafetyGuard(const std::vector<Path>& allowedRoots, const std::vector<Path>& allowedItems = {},
                         FinalLink finalLink = FinalLink::resolved);
    SafetyGuard(const std::vector<Path>& allowedRoots, FinalLink finalLink)
        : SafetyGuard(allowedRoots, {}, finalLink)
    {}

    // The normalised roots, in the order given.
    const std::vector<Path>& allowedRoots() const { return m_allowedRoots; }
    // The normalised items (folder's links resolved, own name kept), in the order given.
    const std::vector<Path>& allowedItems() const { return m_allowedItems; }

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
    // component from "/" down, stopping at the first that is missing or a link.
    bool throughATrashFolder(const Path& target) const;
    // True when `entry` is one of the allowed items.
    bool isAllowedItem(const Path& entry) const;

    std::vector<Path> m_allowedRoots;
    std::vector<Path> m_allowedItems;
    std::vector<Path> m_trashFolders;
    std::vector<FileId> m_trashFolderIds;
    FinalLink m_finalLink = FinalLink::resolved;
};

} // namespace qm
