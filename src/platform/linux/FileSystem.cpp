/*
 * Implements the platform file-system operations on Linux, turning stat and statx answers into
 * FileStatus, FileBirth and FileIdentity values and doing descriptor-based opening, listing,
 * exclusive creation, no-replace moves and recursive removal. Every failing system call becomes a
 * posix Error that carries the errno and the path's display name, so callers get Result values
 * instead of raw errno. Most acting methods first call beforeAct with an FsStep and the path,
 * which runs the hook given to the constructor. The At variants that take a name work below an
 * already open folder descriptor and refuse any name that is empty, "." or "..", or has a parent
 * part. Removal walks the tree through descriptors in removeAt without following links or crossing
 * mounts.
 */
#include "platform/FileSystem.h"

#include "platform/MayExist.h"
#include "platform/UniqueFd.h"
#include "platform/linux/InspectedOpen.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qm {
namespace {

// Bounds removeAt's recursion: a folder found at this depth is not entered, and ELOOP is reported
// for it, so stack use stays bounded however deep the tree is.
constexpr int kMaxRemoveDepth = 4096;

// allocated comes from st_blocks, which stat counts in 512-byte units whatever the file system's
// block size; for example, 8 blocks give 4096 bytes. The identity is the pair of device and inode,
// and modified keeps its default here.
FileStatus fromStatWithoutTime(const struct stat& st)
{
    FileStatus s;
    s.id = FileId{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
    s.mode = st.st_mode;
    s.owner = st.st_uid;
    s.group = st.st_gid;
    s.links = static_cast<quint64>(st.st_nlink);
    s.size = static_cast<qint64>(st.st_size);
    s.allocated = static_cast<qint64>(st.st_blocks) * 512;
    return s;
}

FileStatus fromStat(const struct stat& st)
{
    FileStatus s = fromStatWithoutTime(st);
    // Sub-millisecond precision is truncated; for example, tv_sec 10 and tv_nsec 999'999'999 give
    // 10999 ms.
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
    s.modified = QDateTime::fromMSecsSinceEpoch(ms);
    return s;
}

// The name every error message of this file carries.
QString describe(const Path& path)
{
    return FileSystem::displayName(path);
}

// True when the folder open as `inner` lies on the same mount as the one open as `outer`. Bind mounts of
// one file system share a device number, so the mount id decides where the kernel reports one; without
// statx the device has to do.
bool sameMount(int outer, int inner)
{
    struct statx a;
    struct statx b;
    if (::statx(outer, "", AT_EMPTY_PATH, STATX_MNT_ID, &a) == 0 &&
        ::statx(inner, "", AT_EMPTY_PATH, STATX_MNT_ID, &b) == 0) {
        // A kernel that cannot give the mount id leaves STATX_MNT_ID out of stx_mask, so the
        // device numbers decide instead.
        if ((a.stx_mask & STATX_MNT_ID) && (b.stx_mask & STATX_MNT_ID))
            return a.stx_mnt_id == b.stx_mnt_id;
        return a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor;
    }
    // Reached when statx itself fails, for example on a kernel without it.
    struct stat outerSt;
    struct stat innerSt;
    return ::fstat(outer, &outerSt) == 0 && ::fstat(inner, &innerSt) == 0 && outerSt.st_dev == innerSt.st_dev;
}

// Removes the entry `name` inside the open folder `parent`, depth-first, never following links and
// never entering another mount (a folder mounted there, bind mounts included, fails with EXDEV and
// keeps what it holds).
int removeAt(int parent, const char* name, int depth)
{
    struct stat st;
    // The entry is examined without following it, so a symbolic link is unlinked as a link and
    // what it points to is left alone. The result is 0 or an errno, which the callers wrap.
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name, 0) == 0 ? 0 : errno;
    // The check comes after the non-folder case, so files at the limit depth are still removed;
    // only folders there are refused.
    if (depth >= kMaxRemoveDepth)
        return ELOOP;

    // Removal carries on past failures so as much as possible goes; the first errno met is the one
    // reported, even though the final rmdir then usually fails too.
    int firstError = 0;
    {
        // O_NOFOLLOW and O_DIRECTORY make the open fail if the entry was replaced by a link or a
        // non-folder after fstatat looked at it, rather than entering something else.
        UniqueFd dir(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!dir.valid())
            return errno;
        // Checked on the descriptor actually opened, so the test applies to the folder that would
        // be entered.
        if (!sameMount(parent, dir.get()))
            return EXDEV;
        // A folder of ours without write permission (a Go module cache makes every folder read-only)
        // would keep its entries: it is being removed with everything in it, so it may be written.
        // Root needs no such change and makes none.
        struct stat dirStatus;
        const uid_t self = ::geteuid();
        if (self != 0 && ::fstat(dir.get(), &dirStatus) == 0 && dirStatus.st_uid == self &&
            (dirStatus.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
            (void)::fchmod(dir.get(), (dirStatus.st_mode & 07777) | S_IWUSR | S_IXUSR);
        // Collect names first: removing while reading a directory stream may skip entries.
        std::vector<std::string> children;
        {
            // fdopendir takes the descriptor it is given, and closedir closes it, while `dir` must
            // stay open for the removals of the children below.
            const int listFd = ::dup(dir.get());
            if (listFd < 0)
                return errno;
            DIR* stream = ::fdopendir(listFd);
            if (!stream) {
                const int err = errno;
                ::close(listFd);
                return err;
            }
            // readdir returns null both at the end and on error; resetting errno first lets a
            // nonzero value afterwards mean a read error.
            errno = 0;
            while (const dirent* entry = ::readdir(stream)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    children.emplace_back(entry->d_name);
            }
            if (errno != 0)
                firstError = errno;
            ::closedir(stream);
        }
        for (const std::string& child : children) {
            const int err = removeAt(dir.get(), child.c_str(), depth + 1);
            if (err != 0 && firstError == 0)
                firstError = err;
        }
    }
    // Runs after `dir` has been closed; if a child could not be removed this fails, but its errno
    // is kept only when nothing failed before.
    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0 && firstError == 0)
        firstError = errno;
    return firstError;
}

// The type a directory entry gives.
FileSystem::EntryType entryType(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return FileSystem::EntryType::folder;
    case DT_REG:
        return FileSystem::EntryType::regularFile;
    case DT_LNK:
        return FileSystem::EntryType::symbolicLink;
    // File systems that do not fill d_type give DT_UNKNOWN, which is kept apart from the other
    // types.
    case DT_UNKNOWN:
        return FileSystem::EntryType::unknown;
    default:
        return FileSystem::EntryType::other;
    }
}

// Writes all of `contents` to `fd`; 0, or the errno of the write that failed.
int writeAll(int fd, const QByteArray& contents)
{
    qint64 written = 0;
    // Empty contents write nothing and give 0; a short write advances `written` and the loop
    // writes the rest.
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.constData() + written, size_t(contents.size() - written));
        if (n < 0) {
            // An interrupted write is retried with the same remaining range.
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += n;
    }
    return 0;
}

// A single name component, so the At methods stay directly inside the folder they are given.
bool isPlainName(const Path& name)
{
    return !name.empty() && !name.has_parent_path() && name != "." && name != "..";
}

// The entries of the folder `fd` (open for reading) from its first one; the stream takes the descriptor.
Result<FileSystem::Listing> listAndClose(int fd, const Path& folder, std::size_t maxEntries)
{
    DIR* stream = ::fdopendir(fd);
    if (!stream) {
        // fdopendir did not take the descriptor when it failed, so it is closed here.
        const int err = errno;
        ::close(fd);
        return Error::posix(err, describe(folder));
    }
    FileSystem::Listing listing;
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The cap is checked before an entry is added, so at most maxEntries names are kept and
        // `truncated` is set only when a further entry exists; maxEntries 0 on a non-empty folder
        // gives an empty, truncated listing.
        if (listing.names.size() >= maxEntries) {
            listing.truncated = true;
            break;
        }
        listing.names.emplace_back(entry->d_name);
        // types runs in step with names, one entry per index.
        listing.types.push_back(entryType(entry->d_type));
    }
    const int err = errno;
    ::closedir(stream);
    // A listing cut short at the cap is returned as it is, without treating errno as a read error.
    if (err != 0 && !listing.truncated)
        return Error::posix(err, describe(folder));
    return listing;
}

} // namespace

QString FileId::toText() const
{
    // Gives "device:inode", for example "2049:131".
    return QString::number(device) + QLatin1Char(':') + QString::number(inode);
}

bool FileStatus::isDirectory() const
{
    return S_ISDIR(mode);
}

bool FileStatus::isSymlink() const
{
    return S_ISLNK(mode);
}

bool FileStatus::isRegular() const
{
    return S_ISREG(mode);
}

// An empty Hook is allowed; beforeAct then does nothing.
FileSystem::FileSystem(Hook beforeAct) : m_hook(std::make_shared<const Hook>(std::move(beforeAct))) {}

void FileSystem::beforeAct(FsStep step, const Path& path) const
{
    // Both the pointer and the function held inside it are checked before the call.
    if (m_hook && *m_hook)
        (*m_hook)(step, path);
}

Path FileSystem::homeDirectory()
{
    // HOME is used only when it is an absolute path; otherwise the password entry of the effective
    // user, and "/" when neither gives one.
    const char* env = std::getenv("HOME");
    if (env && env[0] == '/')
        return Path(env);
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return Path(pw->pw_dir);
    return Path("/");
}

QString FileSystem::displayName(const Path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Works on the text alone without consulting links, so "/a/link/.." becomes "/a" wherever link
// points. Examples: "/a/./b/../c" gives "/a/c", "/.." gives "/", "../x/.." gives "..", and ""
// gives ".".
Path FileSystem::standardize(const Path& path)
{
    const bool absolute = path.is_absolute();
    std::vector<Path> parts;
    for (const Path& part : path) {
        const std::string& s = part.native();
        if (s.empty() || s == "/" || s == ".")
            continue;
        if (s == "..") {
            // A ".." that cannot cancel a real component is kept only in a relative path, so
            // "../.." keeps both while an absolute path stops at the root.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.emplace_back("..");
            continue;
        }
        parts.push_back(part);
    }
    Path out = absolute ? Path("/") : Path();
    for (const Path& part : parts)
        out /= part;
    if (out.empty())
        out = absolute ? Path("/") : Path(".");
    return out;
}

// Like realpath, but also for paths whose tail does not exist: with /tmp/link pointing at /data
// and no /data/new, "/tmp/link/new/file" fails, then "/tmp/link/new" fails, then "/tmp/link" gives
// "/data", and the result is "/data/new/file".
Path FileSystem::resolveLinks(const Path& path)
{
    const Path clean = standardize(path);
    // Find the longest prefix that resolves; what lies below it does not exist (or cannot be
    // reached) and stays as written.
    Path prefix = clean;
    std::vector<Path> rest;
    while (true) {
        char buffer[PATH_MAX];
        // realpath requires a buffer of PATH_MAX bytes when one is passed.
        if (::realpath(prefix.c_str(), buffer)) {
            Path out(buffer);
            for (auto it = rest.rbegin(); it != rest.rend(); ++it)
                out /= *it;
            return out;
        }
        // No prefix resolved, down to the root or an empty path, so the standardised path is
        // returned unresolved.
        if (!prefix.has_relative_path())
            return clean;
        rest.push_back(prefix.filename());
        prefix = prefix.parent_path();
    }
}

Result<FileStatus> FileSystem::status(const Path& path) const
{
    struct stat st;
    // lstat, so a symbolic link reports itself rather than its target.
    if (::lstat(path.c_str(), &st) != 0)
        return Error::posix(errno, describe(path));
    return fromStat(st);
}

Result<FileStatus> FileSystem::statusWithoutTime(const Path& path) const
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return Error::posix(errno, describe(path));
    return fromStatWithoutTime(st);
}

Result<FileStatus> FileSystem::statusFollowingLinks(const Path& path) const
{
    struct stat st;
    // Follows links, so a dangling link fails with ENOENT.
    if (::stat(path.c_str(), &st) != 0)
        return Error::posix(errno, describe(path));
    return fromStat(st);
}

bool FileBirth::matches(const FileBirth& now) const
{
    // A mark that is zero on this side matches anything; for example, bornAtNanoseconds 0 with
    // generation 7 matches any birth time as long as `now` has generation 7. A zero on the `now`
    // side only matches a zero here.
    return (!bornAtNanoseconds || bornAtNanoseconds == now.bornAtNanoseconds) &&
           (!generation || generation == now.generation);
}

namespace {

// The birth marks of the entry open (O_PATH, no link followed) as `entry`, whose statx answer is `sx`.
FileBirth birthOf(const UniqueFd& entry, const struct statx& sx)
{
    FileBirth birth;
    // Only where the file system reports a birth time; for example, tv_sec 2 and tv_nsec 5 give
    // 2000000005.
    if ((sx.stx_mask & STATX_BTIME) != 0)
        birth.bornAtNanoseconds = qint64(sx.stx_btime.tv_sec) * 1'000'000'000 + qint64(sx.stx_btime.tv_nsec);
    // Only regular files and folders are reopened for the generation ioctl, so a device or FIFO is
    // never opened; the O_PATH descriptor itself cannot serve an ioctl.
    if (S_ISREG(sx.stx_mode) || S_ISDIR(sx.stx_mode)) {
        struct stat inspected
        {
        };
        if (::fstat(entry.get(), &inspected) == 0) {
            const UniqueFd opened = InspectedOpen::reopen(entry, inspected);
            // The kernel writes an int whatever the request's declared size.
            int generation = 0;
            if (opened.valid() && ::ioctl(opened.get(), FS_IOC_GETVERSION, &generation) == 0)
                birth.generation = quint32(generation);
        }
    }
    return birth;
}

} // namespace

Result<FileBirth> FileSystem::birth(const Path& path) const
{
    // O_PATH with O_NOFOLLOW: a symbolic link gets marks of its own and nothing is opened for
    // reading. A failure reports the errno of the open or of statx.
    const UniqueFd entry(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct statx sx
    {
    };
    if (!entry.valid() ||
        ::statx(entry.get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &sx) != 0)
        return Error::posix(errno, describe(path));
    return birthOf(entry, sx);
}

Result<FileIdentity> FileSystem::identity(const Path& path) const
{
    // The id and the birth marks both come from one descriptor, so they describe the same entry
    // even if the path is replaced between the calls.
    beforeAct(FsStep::Identify, path);
    const UniqueFd entry(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct statx sx
    {
    };
    struct stat st
    {
    };
    // The device as lstat gives it, from the same descriptor.
    if (!entry.valid() || ::fstat(entry.get(), &st) != 0 ||
        ::statx(entry.get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &sx) != 0)
        return Error::posix(errno, describe(path));
    return FileIdentity{fromStatWithoutTime(st).id, birthOf(entry, sx)};
}

bool FileSystem::exists(const Path& path) const
{
    struct stat st;
    // lstat, so a dangling symbolic link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

bool mayExist(const FileSystem& fileSystem, const Path& path)
{
    const Result<FileStatus> found = fileSystem.statusFollowingLinks(path);
    if (found)
        return true;
    const Error& error = found.error();
    // Only errors showing the path is surely absent give false; others, such as EACCES, leave it
    // possibly present. A dangling link gives ENOENT and so false.
    return !(error.isPosix(ENOENT) || error.isPosix(ENOTDIR) || error.isPosix(ELOOP));
}

Result<UniqueFd> FileSystem::openForReading(const Path& path) const
{
    beforeAct(FsStep::Open, path);
    // O_NONBLOCK keeps a FIFO from blocking the open while it waits for a writer, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_NOFOLLOW makes a symbolic link fail with
    // ELOOP.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        // errno is saved before the message is built, since building it may change errno.
        const int err = errno;
        return Error::posix(err, QStringLiteral("open ") + describe(path));
    }
    return fd;
}

Result<UniqueFd> FileSystem::openFolderForReading(const Path& folder) const
{
    beforeAct(FsStep::Open, folder);
    // Without O_NOFOLLOW a link to a folder is followed; O_DIRECTORY refuses anything else with
    // ENOTDIR.
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        const int err = errno;
        return Error::posix(err, QStringLiteral("open ") + describe(folder));
    }
    return fd;
}

Result<UniqueFd> FileSystem::openFollowingLinks(const Path& path) const
{
    beforeAct(FsStep::Open, path);
    // Found first without opening it, so a device or FIFO a link names is never opened (opening a
    // device runs its driver: a tape rewinds, a serial line rises); only a regular file is opened, and
    // only while it is still the file that was checked.
    const UniqueFd found(::open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat st;
    if (!found.valid() || ::fstat(found.get(), &st) != 0)
        return Error::posix(errno, QStringLiteral("open ") + describe(path));
    // Anything but a regular file, folders included, is refused with EINVAL.
    if (!S_ISREG(st.st_mode))
        return Error::posix(EINVAL, QStringLiteral("open ") + describe(path));
    UniqueFd fd = InspectedOpen::reopen(found, st);
    if (!fd.valid())
        return Error::posix(errno, QStringLiteral("open ") + describe(path));
    return fd;
}

Result<FileSystem::Listing> FileSystem::list(const Path& folder, std::size_t maxEntries) const
{
    beforeAct(FsStep::List, folder);
    // O_NOFOLLOW: a link to a folder is not listed but fails. listAndClose closes the descriptor
    // on every path.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Error::posix(errno, describe(folder));
    return listAndClose(fd, folder, maxEntries);
}

Result<UniqueFd> FileSystem::openFolderAt(int parent, const Path& name, const Path& shownAs) const
{
    if (!isPlainName(name))
        return Error::posix(EINVAL, describe(shownAs));
    // The hook gets shownAs because the bare name does not say where it lies.
    beforeAct(FsStep::List, shownAs);
    UniqueFd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid())
        return Error::posix(errno, describe(shownAs));
    return fd;
}

Result<FileSystem::Listing> FileSystem::listOpened(int folder, const Path& shownAs,
                                                   std::size_t maxEntries) const
{
    // A descriptor of its own, read from the start: the caller's keeps its place and stays open.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Error::posix(errno, describe(shownAs));
    return listAndClose(fd, shownAs, maxEntries);
}

Result<void> FileSystem::createDirectories(const Path& path) const
{
    std::error_code ec;
    // Folders that already exist are not an error; the error code's value is passed on as the
    // posix number.
    std::filesystem::create_directories(path, ec);
    if (ec)
        return Error::posix(ec.value(), describe(path));
    return {};
}

Result<void> FileSystem::createExclusive(const Path& path, const QByteArray& contents, mode_t mode) const
{
    beforeAct(FsStep::CreateExclusive, path);
    // O_EXCL with O_CREAT fails with EEXIST when anything is already there, a dangling link
    // included; `mode` is still reduced by the umask.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.valid())
        return Error::posix(errno, describe(path));
    if (const int err = writeAll(fd.get(), contents); err != 0) {
        ::unlink(path.c_str());
        return Error::posix(err, describe(path));
    }
    return {};
}

Result<void> FileSystem::createExclusiveAt(int folder, const Path& name, const QByteArray& contents,
                                           mode_t mode, const Path& shownAs) const
{
    if (!isPlainName(name))
        return Error::posix(EINVAL, describe(shownAs));
    beforeAct(FsStep::CreateExclusive, shownAs);
    UniqueFd fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.valid())
        return Error::posix(errno, describe(shownAs));
    if (const int err = writeAll(fd.get(), contents); err != 0) {
        ::unlinkat(folder, name.c_str(), 0);
        return Error::posix(err, describe(shownAs));
    }
    return {};
}

Result<void> FileSystem::moveNoReplace(const Path& from, const Path& to) const
{
    beforeAct(FsStep::Move, to);
    // RENAME_NOREPLACE makes the kernel refuse with EEXIST in one step, leaving no gap between a
    // check for the target and the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return Error::posix(errno, describe(from));
    return {};
}

Result<void> FileSystem::moveNoReplaceAt(int fromFolder, const Path& fromName, int toFolder,
                                         const Path& toName, const Path& shownAs) const
{
    // Both names follow the same rules as isPlainName, so each side stays directly inside its
    // folder.
    for (const Path* name : {&fromName, &toName}) {
        if (name->empty() || name->has_parent_path() || *name == "." || *name == "..")
            return Error::posix(EINVAL, describe(shownAs));
    }
    beforeAct(FsStep::Move, shownAs);
    if (::renameat2(fromFolder, fromName.c_str(), toFolder, toName.c_str(), RENAME_NOREPLACE) != 0)
        return Error::posix(errno, describe(shownAs));
    return {};
}

Result<void> FileSystem::removeTree(const Path& path) const
{
    // Standardised first so a trailing ".." is resolved in the text; "/" has no relative part and
    // is refused.
    const Path clean = standardize(path);
    if (!clean.has_relative_path())
        return Error::posix(EINVAL, describe(path));
    beforeAct(FsStep::Remove, clean);
    const Path parent = clean.parent_path();
    // The parent is opened following links, while removeAt does not follow the last component, so
    // a link named by `path` is removed itself.
    UniqueFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return Error::posix(errno, describe(path));
    if (const int err = removeAt(parentFd.get(), clean.filename().c_str(), 0); err != 0)
        return Error::posix(err, describe(path));
    return {};
}

Result<void> FileSystem::removeTreeAt(int folder, const Path& name, const Path& shownAs) const
{
    // The same name rules as isPlainName.
    if (name.empty() || name.has_parent_path() || name == "." || name == "..")
        return Error::posix(EINVAL, describe(shownAs));
    beforeAct(FsStep::Remove, shownAs);
    if (const int err = removeAt(folder, name.c_str(), 0); err != 0)
        return Error::posix(err, describe(shownAs));
    return {};
}

} // namespace qm
