/*
 * Reads the process table under a given root, where each numeric entry name is a process id.
 * `list` walks that directory and hands each id to `describe`, which `process` also uses for a
 * single id. `describe` keeps an entry only when its owner matches and its "exe" link reads, then
 * takes a Flatpak id from the sandbox's info file through `flatpakIdFromInfo`. Listings are sorted
 * by pid, and `instancesOf` filters one with a `ProgramIdentity`. Nothing is kept between calls.
 */
#include "core/apps/RunningApps.h"

#include "core/text/PlainText.h"
#include "platform/BoundedReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

namespace qm::RunningApps {
namespace {

struct DirCloser
{
    // Lets the `unique_ptr` in `list` close the directory stream on every return path, including
    // the early ones.
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The target of the link at `link` without following it; nothing when it cannot be read or is longer
// than a path may be.
std::optional<std::string> readLink(const std::string& link)
{
    std::array<char, 4096> buffer{};
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink neither terminates nor reports the full length, so a result that fills the buffer
    // may be cut off and is refused. For example, a return of 4096 is rejected, while 4095 is
    // kept. A return of -1 (error) or 0 gives nothing as well.
    if (n <= 0 || std::size_t(n) >= buffer.size())
        return std::nullopt;
    return std::string(buffer.data(), std::size_t(n));
}

std::optional<qint64> pidOf(std::string_view name)
{
    qint64 pid = 0;
    // The whole name must parse. "123" gives 123; "123a" stops early and is refused; "self", "."
    // and ".." fail to parse; "0" is refused by the sign check; an out-of-range value comes back
    // as an error.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

bool isFlatpakId(std::string_view id)
{
    // For example, "org.example.App" passes, while "app" (no dot), "a..b" (empty part) and ".a" or
    // "a." (empty edge part) are refused before the character check.
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.' ||
        id.find("..") != std::string_view::npos || id.find('.') == std::string_view::npos)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// The process whose table entry is `entry` below `procRoot` (`entryPath` is "<procRoot>/<pid>"),
// when it is `owner`'s and its executable can be read.
std::optional<RunningApplication> describe(qint64 pid, const std::string& entryPath, uid_t owner)
{
    struct stat st;
    // The owner of the "<procRoot>/<pid>" directory is the test. A process that vanished since the
    // listing fails the stat here.
    if (::stat(entryPath.c_str(), &st) != 0 || st.st_uid != owner)
        return std::nullopt;
    auto target = readLink(entryPath + "/exe");
    if (!target)
        return std::nullopt;
    RunningApplication process;
    process.pid = pid;
    process.executable = Path(std::move(*target));
    // Outside a sandbox this names the host's "/.flatpak-info", which does not exist.
    if (const auto info = readBounded(Path(entryPath + "/root/.flatpak-info"), kMaxFlatpakInfoBytes))
        process.flatpakId = flatpakIdFromInfo(*info);
    return process;
}

} // namespace

QString flatpakIdFromInfo(const QByteArray& info)
{
    const std::string_view text(info.constData(), std::size_t(info.size()));
    bool inApplication = false;
    std::size_t start = 0;
    // `<=` lets the final line run even without a trailing newline. When the text ends in "\n",
    // one last empty line is read with start == size, then start passes size and the loop ends.
    // Empty input likewise reads one empty line and returns empty.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = PlainText::trimmedBlankBytes(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            // Any other header ends the group, and a later "[Application]" header starts matching
            // again.
            inApplication = line == "[Application]";
            continue;
        }
        if (!inApplication)
            continue;
        const std::size_t equals = line.find('=');
        // The key is trimmed before comparing, so "name = x" matches while "names=x" and a line
        // without "=" are skipped.
        if (equals == std::string_view::npos ||
            PlainText::trimmedBlankBytes(line.substr(0, equals)) != "name")
            continue;
        const std::string_view id = PlainText::trimmedBlankBytes(line.substr(equals + 1));
        // The first "name" of the group holds, well-formed or not.
        return isFlatpakId(id) ? QString::fromLatin1(id.data(), qsizetype(id.size())) : QString();
    }
    return QString();
}

std::optional<RunningApplication> process(qint64 pid, const Path& procRoot, uid_t owner)
{
    if (pid <= 0)
        return std::nullopt;
    return describe(pid, (procRoot / std::to_string(pid)).native(), owner);
}

std::vector<RunningApplication> list(const Path& procRoot, uid_t owner)
{
    std::vector<RunningApplication> out;
    // A root that cannot be opened gives an empty listing rather than an error.
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(procRoot.c_str()));
    if (!dir)
        return out;
    // One buffer holds "<procRoot>/"; each entry's name replaces the tail past `base`, so the
    // prefix is not rebuilt per process.
    std::string entryPath = procRoot.native() + "/";
    const std::size_t base = entryPath.size();
    std::size_t seen = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        // `seen` counts every directory entry, including ".", ".." and non-numeric names. The cap
        // therefore bounds how much is read, not how many processes are returned.
        if (++seen > kMaxProcesses)
            break;
        const std::string_view name(entry->d_name);
        const auto pid = pidOf(name);
        if (!pid)
            continue;
        entryPath.resize(base);
        entryPath.append(name);
        auto found = describe(*pid, entryPath, owner);
        if (!found)
            continue;
        out.push_back(std::move(*found));
    }
    // readdir order is unspecified, so sorting by pid gives a stable order for callers.
    std::sort(out.begin(), out.end(),
              [](const RunningApplication& a, const RunningApplication& b) { return a.pid < b.pid; });
    return out;
}

std::vector<RunningApplication> instancesOf(const std::vector<RunningApplication>& running,
                                            const ProgramIdentity& program)
{
    std::vector<RunningApplication> out;
    // copy_if keeps the order of `running`, so a sorted listing stays sorted.
    std::copy_if(running.begin(), running.end(), std::back_inserter(out),
                 [&](const RunningApplication& app) { return program.recognises(app); });
    return out;
}

} // namespace qm::RunningApps
