#include "helper/ClientCheck.h"

#include "platform/BoundedReader.h"
#include "platform/UniqueFd.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <string_view>

namespace qm::ClientCheck {

namespace {

bool isRootsAndClosed(const struct stat& file)
{
    return S_ISREG(file.st_mode) && file.st_uid == 0 && (file.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

template <typename Number> bool parseNumber(std::string_view text, Number& value, int base)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The next field of `line` up to a space, leaving `line` at the text after the spaces that follow it.
std::string_view takeField(std::string_view& line)
{
    const std::size_t end = line.find(' ');
    const std::string_view field = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end);
    const std::size_t next = line.find_first_not_of(' ');
    line = next == std::string_view::npos ? std::string_view() : line.substr(next);
    return field;
}

// Why one line of /proc/<pid>/maps refuses its process, or nothing.
std::optional<std::string> refusalOfMapping(std::string_view line, std::optional<dev_t> memoryDevice)
{
    std::string_view rest = line;
    const std::string_view range = takeField(rest);
    const std::string_view permissions = takeField(rest);
    const std::string_view offset = takeField(rest);
    const std::string_view device = takeField(rest);
    const std::string_view inodeText = takeField(rest);
    if (range.empty() || permissions.size() != 4 || offset.empty() || device.empty() || inodeText.empty())
        return "an unreadable line in its memory map";
    if (permissions[2] != 'x')
        return std::nullopt;
    ino_t inode = 0;
    if (!parseNumber(inodeText, inode, 10))
        return "an unreadable line in its memory map";
    if (inode == 0)
        return std::nullopt; // anonymous: a JIT's code, the vDSO
    const std::string path(rest);
    const std::size_t colon = device.find(':');
    unsigned major = 0;
    unsigned minor = 0;
    if (colon == std::string_view::npos || !parseNumber(device.substr(0, colon), major, 16) ||
        !parseNumber(device.substr(colon + 1), minor, 16))
        return "an unreadable line in its memory map";
    if (memoryDevice && makedev(major, minor) == *memoryDevice)
        return std::nullopt; // a memfd: memory, whatever name it was given
    if (path.empty() || path.front() != '/')
        return "code mapped from a file without a path";
    if (path.ends_with(" (deleted)"))
        return "code mapped from a deleted file: " + path;
    struct stat file;
    if (::stat(path.c_str(), &file) != 0 || file.st_dev != makedev(major, minor) || file.st_ino != inode)
        return "code mapped from a file no longer at its path: " + path;
    if (!isRootsAndClosed(file))
        return "code mapped from a file root does not own alone: " + path;
    return std::nullopt;
}

// The value of the "TracerPid:" line of a process's status, or nothing when there is none to read.
std::optional<long> tracerOf(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("TracerPid:"))
            continue;
        const QByteArray value = line.mid(int(qstrlen("TracerPid:"))).trimmed();
        long tracer = 0;
        if (!parseNumber(std::string_view(value.constData(), std::size_t(value.size())), tracer, 10))
            return std::nullopt;
        return tracer;
    }
    return std::nullopt;
}

} // namespace

bool admitsExecutable(const Path& runningExecutable, const Path& trusted)
{
    // The link text carries " (deleted)" once the file was replaced, which never matches.
    char target[PATH_MAX];
    const ssize_t length = ::readlink(runningExecutable.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return false;
    if (std::string(target, static_cast<std::size_t>(length)) != trusted.native())
        return false;

    struct stat running;
    struct stat installed;
    if (::stat(runningExecutable.c_str(), &running) != 0 || ::lstat(trusted.c_str(), &installed) != 0)
        return false;
    return running.st_dev == installed.st_dev && running.st_ino == installed.st_ino &&
           isRootsAndClosed(installed);
}

std::optional<dev_t> memoryFileDevice()
{
    // Asked for without exec rights where the kernel knows that flag (6.3 and later, whose
    // vm.memfd_noexec may refuse any other memfd); an older kernel refuses the flag and gets the plain
    // request.
    constexpr unsigned kNoExecSeal = 0x0008U; // MFD_NOEXEC_SEAL
    const char* const name = "quillmere-helper-device-probe";
    UniqueFd memory(::memfd_create(name, MFD_CLOEXEC | kNoExecSeal));
    if (!memory && errno == EINVAL)
        memory.reset(::memfd_create(name, MFD_CLOEXEC));
    struct stat file;
    if (!memory || ::fstat(memory.get(), &file) != 0)
        return std::nullopt;
    return file.st_dev;
}

std::optional<std::string> foreignCodeIn(const QByteArray& maps, std::optional<dev_t> memoryDevice)
{
    const std::string_view text(maps.constData(), std::size_t(maps.size()));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start) {
            if (std::optional<std::string> refusal =
                    refusalOfMapping(text.substr(start, end - start), memoryDevice))
                return refusal;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> refusalOf(pid_t pid, const Path& trusted, std::optional<dev_t> memoryDevice,
                                     const Path& procRoot)
{
    if (pid <= 0)
        return "no process";
    const Path folder = procRoot / std::to_string(pid);
    if (!admitsExecutable(folder / "exe", trusted))
        return "it does not run " + trusted.native();
    const Result<QByteArray> status = readBounded(folder / "status", kMaxStatusBytes);
    const std::optional<long> tracer = status ? tracerOf(*status) : std::nullopt;
    if (!tracer)
        return "its status could not be read";
    if (*tracer != 0)
        return "it is being traced by process " + std::to_string(*tracer);
    const Result<QByteArray> maps = readBounded(folder / "maps", kMaxMapsBytes);
    if (!maps)
        return "its memory map could not be read";
    return foreignCodeIn(*maps, memoryDevice);
}

bool admitsProcess(pid_t pid, const Path& trusted, std::optional<dev_t> memoryDevice, const Path& procRoot)
{
    return !refusalOf(pid, trusted, memoryDevice, procRoot);
}

} // namespace qm::ClientCheck
