#include "helper/ClientCheck.h"

#include "platform/BoundedReader.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <limits>
#include <map>
#include <memory>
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

// A file by its device and inode, as /proc/<pid>/maps lists it.
struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

// The fields of one line of /proc/<pid>/maps; nothing when the line cannot be read.
struct Mapping
{
    quint64 start = 0;
    quint64 offset = 0;
    std::string_view permissions;
    FileId file;
    std::string_view path; // as the kernel names it: any text a memfd's maker chose, or empty
};

std::optional<Mapping> parseMapping(std::string_view line)
{
    std::string_view rest = line;
    const std::string_view range = takeField(rest);
    Mapping mapping;
    mapping.permissions = takeField(rest);
    const std::string_view offset = takeField(rest);
    const std::string_view device = takeField(rest);
    const std::string_view inodeText = takeField(rest);
    mapping.path = rest;
    const std::size_t dash = range.find('-');
    const std::size_t colon = device.find(':');
    unsigned major = 0;
    unsigned minor = 0;
    if (mapping.permissions.size() != 4 || dash == std::string_view::npos ||
        !parseNumber(range.substr(0, dash), mapping.start, 16) || !parseNumber(offset, mapping.offset, 16) ||
        colon == std::string_view::npos || !parseNumber(device.substr(0, colon), major, 16) ||
        !parseNumber(device.substr(colon + 1), minor, 16) || !parseNumber(inodeText, mapping.file.inode, 10))
        return std::nullopt;
    mapping.file.device = makedev(major, minor);
    return mapping;
}

// What one line of /proc/<pid>/maps says of its process: why it refuses it, or, for code mapped from a
// memfd, which memfd (whose beginning decides), or nothing.
struct MappingVerdict
{
    std::optional<std::string> refusal;
    std::optional<FileId> memoryFile;
};

MappingVerdict verdictOn(std::string_view line, std::optional<dev_t> memoryDevice)
{
    std::string_view rest = line;
    const std::string_view range = takeField(rest);
    const std::string_view permissions = takeField(rest);
    const std::string_view offset = takeField(rest);
    const std::string_view device = takeField(rest);
    const std::string_view inodeText = takeField(rest);
    if (range.empty() || permissions.size() != 4 || offset.empty() || device.empty() || inodeText.empty())
        return {"an unreadable line in its memory map", std::nullopt};
    if (permissions[2] != 'x')
        return {};
    const std::optional<Mapping> mapping = parseMapping(line);
    if (!mapping)
        return {"an unreadable line in its memory map", std::nullopt};
    if (mapping->file.inode == 0)
        return {}; // anonymous: a JIT's code, the vDSO
    if (memoryDevice && mapping->file.device == *memoryDevice)
        return {std::nullopt, mapping->file}; // a memfd: memory, whatever name it was given
    const std::string path(mapping->path);
    if (path.empty() || path.front() != '/')
        return {"code mapped from a file without a path", std::nullopt};
    if (path.ends_with(" (deleted)"))
        return {"code mapped from a deleted file: " + path, std::nullopt};
    struct stat file;
    if (::stat(path.c_str(), &file) != 0 || file.st_dev != mapping->file.device ||
        file.st_ino != mapping->file.inode)
        return {"code mapped from a file no longer at its path: " + path, std::nullopt};
    if (!isRootsAndClosed(file))
        return {"code mapped from a file root does not own alone: " + path, std::nullopt};
    return {};
}

// The start of ELF files: the loader maps a library's first page, which holds it, with its first segment.
constexpr std::string_view kElfMagic = "\x7f"
                                       "ELF";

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

std::optional<std::string> foreignCodeIn(const QByteArray& maps, std::optional<dev_t> memoryDevice,
                                         const MemoryReader& memory)
{
    const std::string_view text(maps.constData(), std::size_t(maps.size()));
    // The memfds code is mapped from, and where the process maps each file's beginning.
    std::map<FileId, std::string> memoryFiles;
    std::map<FileId, quint64> beginnings;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start) {
            const std::string_view line = text.substr(start, end - start);
            MappingVerdict verdict = verdictOn(line, memoryDevice);
            if (verdict.refusal)
                return verdict.refusal;
            const std::optional<Mapping> mapping = parseMapping(line);
            if (verdict.memoryFile && mapping)
                memoryFiles.emplace(*verdict.memoryFile, std::string(mapping->path));
            if (mapping && mapping->offset == 0 && mapping->file.inode != 0)
                beginnings.emplace(mapping->file, mapping->start);
        }
        start = end + 1;
    }
    // A memfd that begins with an ELF header is a library the loader took from memory (LD_PRELOAD of a
    // /proc/self/fd/N): foreign code. Qt's JIT writes machine code alone.
    for (const auto& [file, name] : memoryFiles) {
        const auto beginning = beginnings.find(file);
        const std::optional<QByteArray> first =
            beginning == beginnings.end() ? std::nullopt : memory(beginning->second, kElfMagic.size());
        if (!first)
            return "code mapped from a memfd whose beginning could not be read: " + name;
        if (std::string_view(first->constData(), std::size_t(first->size())) == kElfMagic)
            return "a library mapped from a memfd: " + name;
    }
    return std::nullopt;
}

MemoryReader memoryOf(const Path& memoryFile)
{
    auto fd = std::make_shared<UniqueFd>();
    return [memoryFile, fd](quint64 address, std::size_t size) -> std::optional<QByteArray> {
        if (!*fd)
            fd->reset(::open(memoryFile.c_str(), O_RDONLY | O_CLOEXEC));
        if (!*fd || address > quint64(std::numeric_limits<off_t>::max()))
            return std::nullopt;
        QByteArray bytes(qsizetype(size), '\0');
        ssize_t read = -1;
        do {
            read = ::pread(fd->get(), bytes.data(), size, off_t(address));
        } while (read < 0 && errno == EINTR);
        if (read != ssize_t(size))
            return std::nullopt;
        return bytes;
    };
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
    return foreignCodeIn(*maps, memoryDevice, memoryOf(folder / "mem"));
}

bool admitsProcess(pid_t pid, const Path& trusted, std::optional<dev_t> memoryDevice, const Path& procRoot)
{
    return !refusalOf(pid, trusted, memoryDevice, procRoot);
}

} // namespace qm::ClientCheck
