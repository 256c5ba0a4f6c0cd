/*
 * Builds file fixtures under a fresh folder in /tmp and removes them all again. The constructor
 * makes the top folder with mkdtemp, or under the absolute folder named by kParentVariable, and
 * optionally a root folder below it. path resolves relative names against that root. The creation
 * helpers make missing parents with mode 0755 and files with mode 0644 whatever the umask, and
 * throw std::system_error on any failure. The destructor deletes the whole top folder with
 * removeEntry, which never follows links and reports a failure instead of throwing.
 */
#include "support/TempTree.h"

#include <QByteArray>
#include <QtGlobal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

// The message names the operation and the path, so a failing mkdir reads "mkdir <path>" followed
// by the error text.
[[noreturn]] void fail(int error, const char* operation, const fs::path& path)
{
    throw std::system_error(error, std::generic_category(), std::string(operation) + " " + path.native());
}

// Closes a descriptor on every way out of a scope.
class Fd
{
public:
    // Takes ownership of the descriptor; a negative value is never closed.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

void mkdirParents(const fs::path& path)
{
    fs::path sofar;
    // Walks the components one by one: "/tmp/x/a" yields "/", "/tmp", "/tmp/x" and "/tmp/x/a",
    // creating each missing folder along the way.
    for (const fs::path& part : path) {
        sofar /= part;
        if (::mkdir(sofar.c_str(), 0755) == 0) {
            // The umask must not make a fixture folder untraversable for a dropped process.
            if (::chmod(sofar.c_str(), 0755) != 0)
                fail(errno, "chmod", sofar);
            continue;
        }
        const int error = errno;
        struct stat st
        {
        };
        // EEXIST passes only when the existing entry is a folder. A file of that name, or any
        // other error, throws with mkdir's errno.
        if (error != EEXIST || ::stat(sofar.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            fail(error, "mkdir", sofar);
    }
}

void mkdirParentsOf(const fs::path& path)
{
    // A bare name has no parent, so nothing is created for it.
    if (path.has_parent_path())
        mkdirParents(path.parent_path());
}

void writeAll(int fd, const char* data, size_t size, const fs::path& path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // An interrupted write is retried. Partial writes advance the pointer until every byte
            // is written.
            if (errno == EINTR)
                continue;
            fail(errno, "write", path);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

int createRegular(const fs::path& path)
{
    mkdirParentsOf(path);
    // O_TRUNC empties an existing file. O_NOFOLLOW makes a link at the final path fail rather than
    // write through to its target.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(errno, "open", path);
    // Sets the mode to exactly 0644, whatever the umask or an existing file's earlier mode.
    if (::fchmod(fd, 0644) != 0) {
        const int error = errno;
        ::close(fd);
        fail(error, "fchmod", path);
    }
    return fd;
}

timespec toTimespec(const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    // Division truncates toward zero, so -1500 ms first gives -1 s and -500, which is corrected to
    // -2 s plus 500,000,000 ns.
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 1000000)};
}

// Removes the entry `name` in the folder `parentFd` and, for a folder, everything below it. Nothing
// follows a symbolic link: entries are classified with lstat semantics and folders are opened with
// O_NOFOLLOW. A folder is first given mode 0700 so its owner can list and empty it.
bool removeEntry(int parentFd, const char* name)
{
    struct stat st
    {
    };
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parentFd, name, 0) == 0;

    (void)::fchmodat(parentFd, name, 0700, 0);
    bool ok = true;
    {
        Fd dirFd(::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dirFd.get() < 0)
            return false;
        // Names are collected first: removing while reading a directory stream may skip entries.
        std::vector<std::string> names;
        {
            // Works on a duplicate because closedir also closes the descriptor fdopendir took,
            // while dirFd must stay open for the removals below.
            const int listFd = ::dup(dirFd.get());
            DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
            if (dir == nullptr) {
                if (listFd >= 0)
                    ::close(listFd);
                return false;
            }
            while (const dirent* entry = ::readdir(dir)) {
                const std::string entryName = entry->d_name;
                if (entryName != "." && entryName != "..")
                    names.push_back(entryName);
            }
            ::closedir(dir);
        }
        for (const std::string& entryName : names)
            ok = removeEntry(dirFd.get(), entryName.c_str()) && ok;
    }
    // The folder itself is removed last, which fails if anything inside it remained.
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

} // namespace

TempTree::TempTree()
{
    // Always /tmp, never $TMPDIR: the tree must be traversable by every user, which a private
    // temporary folder (or anything under /root) is not. A test that runs this program and may kill it
    // names a folder of its own there (kParentVariable), so that it can remove what the run left.
    std::string pattern = "/tmp/qm-test-XXXXXX";
    const QByteArray parent = qgetenv(kParentVariable);
    // A value that is not an absolute path is ignored, and /tmp is used.
    if (parent.startsWith('/'))
        pattern = parent.toStdString() + "/qm-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        fail(errno, "mkdtemp", pattern);
    // mkdtemp has replaced the X's in place, so this is the folder's real name.
    m_top = pattern.c_str();
    m_root = m_top;
    // mkdtemp creates the folder with mode 0700; this widens it to 0755.
    if (::chmod(m_root.c_str(), 0755) != 0)
        fail(errno, "chmod", m_root);
}

TempTree::TempTree(const fs::path& rootName) : TempTree()
{
    // The root lies one level below the top, and removal still starts at the top, so both go. If
    // this body throws, the destructor runs, because the delegated constructor had already
    // finished.
    m_root = m_top / rootName;
    // A plain mkdir, so a rootName whose parent is missing fails.
    if (::mkdir(m_root.c_str(), 0755) != 0)
        fail(errno, "mkdir", m_root);
    if (::chmod(m_root.c_str(), 0755) != 0)
        fail(errno, "chmod", m_root);
}

TempTree::~TempTree()
{
    // The destructor prints rather than throws when something could not be removed.
    if (!removeEntry(AT_FDCWD, m_top.c_str()))
        std::fprintf(stderr, "TempTree: could not remove %s completely\n", m_top.c_str());
}

fs::path TempTree::path(const fs::path& relativeOrAbsolute) const
{
    // Absolute paths come back unchanged, so every helper also accepts paths outside the tree.
    return relativeOrAbsolute.is_absolute() ? relativeOrAbsolute : m_root / relativeOrAbsolute;
}

fs::path TempTree::file(const fs::path& relative, qint64 size, char fill)
{
    const fs::path full = path(relative);
    Fd fd(createRegular(full));
    // Writes in 64 KiB chunks: a size of 100000 writes 65536 bytes and then 34464. A size of zero
    // or less leaves an empty file.
    const std::string chunk(64 * 1024, fill);
    for (qint64 left = size; left > 0;) {
        const size_t now = static_cast<size_t>(std::min<qint64>(left, static_cast<qint64>(chunk.size())));
        writeAll(fd.get(), chunk.data(), now, full);
        left -= static_cast<qint64>(now);
    }
    return full;
}

fs::path TempTree::fileWithContent(const fs::path& relative, QByteArrayView content)
{
    const fs::path full = path(relative);
    Fd fd(createRegular(full));
    writeAll(fd.get(), content.data(), static_cast<size_t>(content.size()), full);
    return full;
}

fs::path TempTree::fileWithMtime(const fs::path& relative, const QDateTime& mtime, qint64 size)
{
    const fs::path full = file(relative, size);
    // Set after writing, because writing the content would update the time.
    setMtime(full, mtime);
    return full;
}

void TempTree::setMtime(const fs::path& relative, const QDateTime& mtime)
{
    const fs::path full = path(relative);
    // Both the access time and the modification time are set to mtime.
    const timespec times[2] = {toTimespec(mtime), toTimespec(mtime)};
    // With AT_SYMLINK_NOFOLLOW, a link's own times change rather than its target's.
    if (::utimensat(AT_FDCWD, full.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        fail(errno, "utimensat", full);
}

void TempTree::setMtimeOfTree(const fs::path& relative, const QDateTime& mtime)
{
    const fs::path full = path(relative);
    // symlink_status keeps a link to a folder from being descended into. Entries below are set
    // first, then the entry itself.
    if (fs::is_directory(fs::symlink_status(full))) {
        for (const fs::directory_entry& entry : fs::directory_iterator(full))
            setMtimeOfTree(entry.path(), mtime);
    }
    setMtime(full, mtime);
}

fs::path TempTree::folder(const fs::path& relative)
{
    const fs::path full = path(relative);
    mkdirParents(full);
    return full;
}

fs::path TempTree::symlink(const fs::path& target, const fs::path& link)
{
    const fs::path full = path(link);
    mkdirParentsOf(full);
    // The target is stored exactly as given, without passing through path, so a relative target
    // resolves from the link's own folder.
    if (::symlink(target.c_str(), full.c_str()) != 0)
        fail(errno, "symlink", full);
    return full;
}

fs::path TempTree::hardLink(const fs::path& existing, const fs::path& link)
{
    const fs::path from = path(existing);
    const fs::path full = path(link);
    mkdirParentsOf(full);
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, full.c_str(), 0) != 0)
        fail(errno, "link", full);
    return full;
}

fs::path TempTree::sparseFile(const fs::path& relative, qint64 apparentSize)
{
    const fs::path full = path(relative);
    Fd fd(createRegular(full));
    // Extends the new file to apparentSize without writing any data.
    if (::ftruncate(fd.get(), static_cast<off_t>(apparentSize)) != 0)
        fail(errno, "ftruncate", full);
    return full;
}

fs::path TempTree::fifo(const fs::path& relative)
{
    const fs::path full = path(relative);
    mkdirParentsOf(full);
    if (::mkfifo(full.c_str(), 0644) != 0)
        fail(errno, "mkfifo", full);
    // mkfifo's mode is reduced by the umask, so chmod sets exactly 0644.
    if (::chmod(full.c_str(), 0644) != 0)
        fail(errno, "chmod", full);
    return full;
}

fs::path TempTree::nonUtf8Name()
{
    // The byte 0xFF never occurs in valid UTF-8, so this name is not valid UTF-8.
    return fs::path(std::string("a\xff"));
}

fs::path TempTree::nonUtf8File(const fs::path& parent, qint64 size)
{
    // parent may be relative or absolute; file then receives an absolute path and uses it
    // unchanged.
    return file(path(parent) / nonUtf8Name(), size);
}

fs::path TempTree::nonUtf8Folder(const fs::path& parent)
{
    return folder(path(parent) / nonUtf8Name());
}

void TempTree::chown(const fs::path& relative, uid_t uid, gid_t gid)
{
    const fs::path full = path(relative);
    // lchown changes a link's own owner, never its target's.
    if (::lchown(full.c_str(), uid, gid) != 0)
        fail(errno, "lchown", full);
}

void TempTree::chmod(const fs::path& relative, mode_t mode)
{
    const fs::path full = path(relative);
    struct stat st
    {
    };
    if (::lstat(full.c_str(), &st) != 0)
        fail(errno, "lstat", full);
    // chmod would follow a link and change its target, so a link is refused with ELOOP instead.
    if (S_ISLNK(st.st_mode))
        fail(ELOOP, "chmod (symbolic link)", full);
    if (::chmod(full.c_str(), mode) != 0)
        fail(errno, "chmod", full);
}

} // namespace qm::test
