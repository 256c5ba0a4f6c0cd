/*
 * Records a folder tree into a map from relative path to Entry, and compares two such records. of
 * starts walk at the root. walk lists each folder, lstats each entry, hashes regular files with
 * SHA-256, reads link targets and recurses into subfolders, leaving out the paths listed in skip.
 * differences goes through both maps to report missing, changed and new paths, using describe to
 * turn each entry into a short text.
 */
#include "support/HomeSnapshot.h"

#include <QCryptographicHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <sstream>

namespace qm::test {

namespace {

// Maps the file-type bits of an st_mode to the letter Entry uses. Any unknown type gives '?'.
char typeOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return 'f';
    case S_IFDIR:
        return 'd';
    case S_IFLNK:
        return 'l';
    case S_IFIFO:
        return 'p';
    case S_IFSOCK:
        return 's';
    case S_IFCHR:
        return 'c';
    case S_IFBLK:
        return 'b';
    default:
        return '?';
    }
}

QByteArray digestOf(const std::string& path)
{
    // O_NOFOLLOW refuses a link that appeared in place of the file after lstat. O_NONBLOCK keeps
    // the open from waiting if a FIFO took its place. A failed open yields the marker
    // "<unreadable>" instead of a digest, and that marker compares like any other digest.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QByteArrayLiteral("<unreadable>");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A read error ends the loop just as end of file does, so the digest covers only what was
        // read.
        if (got <= 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), got));
    }
    ::close(fd);
    // The 32-byte SHA-256 result as 64 lowercase hex characters.
    return hash.result().toHex();
}

std::string describe(const HomeSnapshot::Entry& entry)
{
    std::ostringstream text;
    // The mode is printed in octal. For example, a 5-byte file with mode 0644 reads "f mode 644 5
    // bytes " followed by the first 12 hex digits of its digest.
    text << entry.type << " mode " << std::oct << entry.mode << std::dec;
    if (entry.type == 'f')
        text << " " << entry.size << " bytes " << entry.digest.left(12).toStdString();
    if (entry.type == 'l')
        text << " -> " << entry.target;
    return text.str();
}

void walk(const std::string& root, const std::string& relative, const std::vector<std::string>& skip,
          std::map<std::string, HomeSnapshot::Entry>& out)
{
    // An empty relative path stands for the root itself.
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = ::opendir(folder.c_str());
    // An unreadable folder contributes nothing below it, although the caller has already recorded
    // the folder itself.
    if (!dir)
        return;
    // All names are gathered and the stream is closed before recursing, so no directory stream
    // stays open during the descent.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = relative.empty() ? name : relative + "/" + name;
        // Matches the whole relative path exactly, such as "a/b". A skipped folder is never
        // entered, which drops its entire subtree.
        if (std::find(skip.begin(), skip.end(), path) != skip.end())
            continue;
        const std::string full = root + "/" + path;
        struct stat st
        {
        };
        // An entry that vanished between listing and lstat is left out without error.
        if (::lstat(full.c_str(), &st) != 0)
            continue;
        HomeSnapshot::Entry entry;
        entry.type = typeOf(st.st_mode);
        // Keeps the permission, setuid, setgid and sticky bits; the type is stored separately.
        entry.mode = st.st_mode & 07777;
        if (entry.type == 'f') {
            entry.size = st.st_size;
            entry.digest = digestOf(full);
        } else if (entry.type == 'l') {
            std::array<char, 4096> target{};
            // readlink does not add a terminator, so the returned length bounds the text. A failed
            // read gives an empty target.
            const ssize_t length = ::readlink(full.c_str(), target.data(), target.size());
            entry.size = st.st_size;
            entry.target = length > 0 ? std::string(target.data(), static_cast<std::size_t>(length)) : "";
        }
        // Folders keep size 0 and an empty digest, so only their type and mode take part in
        // comparisons.
        out[path] = entry;
        if (entry.type == 'd')
            walk(root, path, skip, out);
    }
}

} // namespace

HomeSnapshot HomeSnapshot::of(const std::filesystem::path& root, const std::vector<std::string>& skip)
{
    HomeSnapshot snapshot;
    walk(root.native(), {}, skip, snapshot.m_entries);
    return snapshot;
}

std::size_t HomeSnapshot::leafCount() const
{
    // Counts every entry whose type is not 'd', so pipes, sockets, devices and '?' entries are
    // counted as well.
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [](const auto& pair) { return pair.second.type != 'd'; }));
}

std::string HomeSnapshot::differences(const HomeSnapshot& before, const HomeSnapshot& after,
                                      std::size_t limit)
{
    std::vector<std::string> lines;
    // Both maps are ordered by path. The result therefore lists missing and changed paths in path
    // order first, then new ones.
    for (const auto& [path, entry] : before.m_entries) {
        const auto found = after.m_entries.find(path);
        if (found == after.m_entries.end())
            lines.push_back("missing: " + path + " (" + describe(entry) + ")");
        else if (!(found->second == entry))
            lines.push_back("changed: " + path + " (" + describe(entry) + " -> " + describe(found->second) +
                            ")");
    }
    for (const auto& [path, entry] : after.m_entries) {
        if (!before.m_entries.contains(path))
            lines.push_back("new: " + path + " (" + describe(entry) + ")");
    }
    std::string text;
    // With 45 lines and a limit of 40, the first 40 lines are followed by "... and 5 more". With a
    // limit of 0, only that count line appears.
    for (std::size_t i = 0; i < lines.size() && i < limit; ++i)
        text += lines[i] + "\n";
    if (lines.size() > limit)
        text += "... and " + std::to_string(lines.size() - limit) + " more\n";
    return text;
}

} // namespace qm::test
