#include "platform/TrashFolder.h"

#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace qm {
namespace {

bool isPlainName(const Path& name)
{
    return !name.empty() && !name.has_parent_path() && name != "." && name != "..";
}

// The error of an open that followed no link: a link where a folder should be fails the test.
Error openError(int errnoValue)
{
    return Error::posix(errnoValue == ELOOP ? ENOTDIR : errnoValue);
}

// The folder `name` of `parent` as O_PATH, never through a link (which, being no folder, gives ENOTDIR).
UniqueFd openFolderEntry(int parent, const Path& name)
{
    return UniqueFd(::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

FileId idOf(const struct stat& st)
{
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

TrashFolder::TrashFolder(UniqueFd parent, UniqueFd folder, Path path, FileId id)
    : m_parent(std::move(parent)), m_folder(std::move(folder)), m_path(std::move(path)), m_id(id)
{}

Path TrashFolder::volumeTrashName()
{
    return Path(".Trash-" + std::to_string(::geteuid()));
}

Result<TrashFolder> TrashFolder::home()
{
    const Path trash = Trash::homeTrashDirectory();
    const Path dataHome = trash.parent_path();
    const UniqueFd parent(::open(dataHome.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid())
        return Error::posix(errno);
    return open(parent.get(), dataHome, trash.filename(), false);
}

Result<TrashFolder> TrashFolder::open(int parent, const Path& parentPath, const Path& name, bool create)
{
    if (!isPlainName(name))
        return Error::posix(EINVAL);
    if (create && ::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return Error::posix(errno);
    UniqueFd folder = openFolderEntry(parent, name);
    if (!folder.valid())
        return openError(errno);
    struct stat st;
    if (::fstat(folder.get(), &st) != 0)
        return Error::posix(errno);
    // Anyone else who may write in it could swap its `files` for a link into someone's data.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Error::posix(ENOTDIR);
    UniqueFd above(::fcntl(parent, F_DUPFD_CLOEXEC, 0));
    if (!above.valid())
        return Error::posix(errno);
    return TrashFolder(std::move(above), std::move(folder), parentPath / name, idOf(st));
}

Result<TrashFolder> TrashFolder::shared(int top, const Path& topPath)
{
    const UniqueFd sharedTrash = openFolderEntry(top, ".Trash");
    if (!sharedTrash.valid())
        return openError(errno);
    struct stat st;
    if (::fstat(sharedTrash.get(), &st) != 0)
        return Error::posix(errno);
    const Path own(std::to_string(::geteuid()));
    if ((st.st_mode & S_ISVTX) == 0) {
        // Without the sticky bit anyone may rename this user's folder there: no trash of ours, and one
        // that is there fails the test.
        if (::fstatat(sharedTrash.get(), own.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Error::posix(errno);
        return Error::posix(ENOTDIR);
    }
    return open(sharedTrash.get(), topPath / ".Trash", own, false);
}

Result<UniqueFd> TrashFolder::openInside(const Path& name, bool create) const
{
    if (!isPlainName(name))
        return Error::posix(EINVAL);
    if (create && ::mkdirat(m_folder.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
        return Error::posix(errno);
    UniqueFd inside = openFolderEntry(m_folder.get(), name);
    if (!inside.valid())
        return openError(errno);
    return inside;
}

bool TrashFolder::stillAtItsName() const
{
    struct stat st;
    return ::fstatat(m_parent.get(), m_path.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(st.st_mode) && idOf(st) == m_id;
}

} // namespace qm
