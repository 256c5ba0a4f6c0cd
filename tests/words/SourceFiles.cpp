/*
 * Lists the program's C++ and QML sources and reads them whole, for the literal checks:
 * sourceFilesUnder picks files by extension and names each by its path under the listed root, and
 * readAll hands a file's bytes to the scanner.
 */
#include "SourceFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qm::test {

namespace fs = std::filesystem;

std::vector<SourceFile> sourceFilesUnder(const fs::path& root)
{
    std::vector<SourceFile> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string extension = entry.path().extension().string();
        Language language;
        if (extension == ".cpp" || extension == ".h")
            language = Language::cpp;
        else if (extension == ".qml" || extension == ".js")
            language = Language::qml;
        else
            continue;
        // generic_string puts "/" between the parts on every platform, so the path compares equal
        // to the allow-lists' entries.
        files.push_back({fs::relative(entry.path(), root).generic_string(), language});
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
    return files;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace qm::test
