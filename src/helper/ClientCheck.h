#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// The process half of the helper's caller check: only a process that runs the installed application's
// executable, is not being traced and runs no code from a file a user could have written, nor a library
// from a memfd, is admitted. Alone this is weaker than a code signature (a process can connect and then
// exec the application, any user may run it, code copied into anonymous memory or into a memfd without
// an ELF header is not told from a JIT's, and a tracer that attaches after the check is not seen), so
// the helper also has polkit authorise every caller's bus name, and a removal asks an administrator
// every time (see HelperService).
namespace qm::ClientCheck {

// The most of /proc/<pid>/status and /proc/<pid>/maps read (bytes); a longer file refuses the caller.
inline constexpr qint64 kMaxStatusBytes = 64 * 1024;
inline constexpr qint64 kMaxMapsBytes = 8 * 1024 * 1024;

// True when `runningExecutable` (a process's /proc/<pid>/exe link) names exactly `trusted`, resolves to
// the same file (device and inode), and that file is a regular file owned by root and not writable by
// group or others. Any failure to read one of these facts refuses.
bool admitsExecutable(const Path& runningExecutable, const Path& trusted);

// The device of the kernel's own shared-memory mount, where every memfd lives (and System V shared
// memory): learnt from a memfd made and closed here, as nothing names that mount. Nothing when no memfd
// can be made. A file on it is memory, reachable by no path: code mapped from it (Qt Quick's JIT maps
// its code from a memfd) is code in memory, as an anonymous mapping's is.
std::optional<dev_t> memoryFileDevice();

// Reads `size` bytes of a process's memory at `address`; nothing when they cannot all be read.
using MemoryReader = std::function<std::optional<QByteArray>(quint64 address, std::size_t size)>;

// A MemoryReader over `memoryFile` (/proc/<pid>/mem), opened at its first read. Reading another user's
// process needs only CAP_SYS_PTRACE, which the helper's unit keeps (its /proc/<pid>/map_files does not
// open with that alone).
MemoryReader memoryOf(const Path& memoryFile);

// Why the executable mappings listed in `maps` (the text of /proc/<pid>/maps) refuse their process, or
// nothing when they do not: each mapping with execute permission and an inode must name, by an absolute
// path, a regular file whose device and inode are the ones listed (a file renamed or replaced since it
// was mapped, or deleted, refuses), owned by root and not writable by group or others. Anonymous
// executable mappings (no inode: a JIT's code, the vDSO) are normal and pass, and so does code mapped
// from a memfd (on `memoryDevice`, memoryFileDevice(), told by the device the kernel lists, never by
// its name, which any code may choose) unless that memfd begins with an ELF header: then it is a
// library the loader mapped from memory (an LD_PRELOAD of /proc/self/fd/N), foreign code. The memfd's
// first bytes are read through `memory` where the process maps the same device and inode at offset 0
// (with a separate code segment a library's code sits at 0x1000 and its header in the read-only
// mapping before it); a memfd whose beginning is not mapped or cannot be read refuses. A deleted file
// on any other file system refuses. A line that cannot be read refuses.
//
// What stays open: code copied into anonymous memory, or into a memfd without an ELF header, runs
// unseen (Qt's JIT does both legitimately); so does code of a tracer that attaches after the check.
// The administrator's prompt stays the boundary for removals.
std::optional<std::string> foreignCodeIn(const QByteArray& maps, std::optional<dev_t> memoryDevice,
                                         const MemoryReader& memory);

// Why the process `pid` is refused, or nothing when it is admitted: a pid of 0 or below, an executable
// that `admitsExecutable` refuses, a tracer (TracerPid in its status), or foreign code (`foreignCodeIn`
// on its maps, with `memoryDevice`, its memory read through its mem file). `procRoot` is where the processes'
// folders are (/proc; a fixture tree in tests). A status or maps file that cannot be read within its bound
// refuses.
std::optional<std::string> refusalOf(pid_t pid, const Path& trusted, std::optional<dev_t> memoryDevice,
                                     const Path& procRoot = Path("/proc"));

// `refusalOf` says nothing.
bool admitsProcess(pid_t pid, const Path& trusted, std::optional<dev_t> memoryDevice,
                   const Path& procRoot = Path("/proc"));

} // namespace qm::ClientCheck
