#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qm::test {

// Every entry below a folder as it stands: its type, permission bits, size and content digest (regular
// files), and link target (symbolic links), keyed by its path relative to the folder, raw bytes. Links
// are never followed; a folder's own size is not kept (file systems grow folders and do not shrink
// them). Read with plain POSIX calls, so it judges the engines rather than sharing their code.
class HomeSnapshot
{
public:
    struct Entry
    {
        char type = '?'; // 'f' file, 'd' folder, 'l' link, 'p' pipe, 's' socket, 'c'/'b' devices
        mode_t mode = 0; // permission bits only
        qint64 size = 0;
        QByteArray digest;  // SHA-256 of a regular file's content
        std::string target; // of a link
        bool operator==(const Entry&) const = default;
    };

    // Walks `root`, leaving out the subtrees whose paths relative to it `skip` lists.
    static HomeSnapshot of(const std::filesystem::path& root, const std::vector<std::string>& skip = {});

    const std::map<std::string, Entry>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    // The regular files and links (what a clean can take), not the folders.
    std::size_t leafCount() const;

    // One line per entry that is missing, new or changed in `after` (at most `limit` lines, then a count
    // of the rest); empty when both hold the same.
    static std::string differences(const HomeSnapshot& before, const HomeSnapshot& after,
                                   std::size_t limit = 40);

private:
    std::map<std::string, Entry> m_entries;
};

} // namespace qm::test
