/*
 * Classifies a chosen folder's path with one link-following status read, sorting each failure into
 * missing or unreadable by its errno.
 */
#include "core/files/FolderPresence.h"

#include "platform/FileSystem.h"

#include <cerrno>

namespace qm {

FolderPresence folderPresence(const Path& path)
{
    const auto status = FileSystem().statusFollowingLinks(path);
    if (status)
        return status->isDirectory() ? FolderPresence::folder : FolderPresence::missing;
    const Error& error = status.error();
    // ENOENT or ENOTDIR means nothing lies there or a component on the way is no folder; any other
    // error, such as EACCES or ELOOP, counts as unreadable.
    return error.isPosix(ENOENT) || error.isPosix(ENOTDIR) ? FolderPresence::missing
                                                           : FolderPresence::unreadable;
}

} // namespace qm
