// Every text Quillmere ships speaks of this platform: no string literal in the sources of the
// application, the engines, the helper or the seams, and no line of the packaging, names the other
// platform ("Mac", "macOS", "Finder", "iCloud", "XProtect", "System Settings", "Full Disk Access",
// "App Store", "Xcode", and its mechanics' "launch agent", "launch daemon", "launch item", "Library
// folder", "sandbox container", "DerivedData", "app-support"), except the few literals listed below that
// are file paths, identifiers, third-party products' own names or the malware findings' own labels. Comments,
// identifiers and include paths are not shown text.

#include "LiteralScanner.h"
#include "SourceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qm::test::decoded;
using qm::test::Language;
using qm::test::Literal;
using qm::test::literalsOf;
using qm::test::readAll;
using qm::test::SourceFile;

// The literal as a reader sees its words: every escape sequence (\n, \u2014, \") is a space.
std::string wordsOf(const std::string& literal)
{
    static const std::regex escape(R"(\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]+|.))");
    return std::regex_replace(literal, escape, " ");
}

// The other platform's words, each as a whole word.
struct Forbidden
{
    const char* name;
    std::regex pattern;
};

const std::vector<Forbidden>& forbiddenWords()
{
    using std::regex;
    static const std::vector<Forbidden> words{
        {"Mac", regex(R"(\bMacs?\b)")},
        {"macOS", regex(R"(\bmac\s?os\b)", regex::icase)},
        {"Finder", regex(R"(\bFinder\b)")},
        {"iCloud", regex(R"(\biCloud\b)")},
        {"XProtect", regex(R"(\bXProtect\b)")},
        {"System Settings", regex(R"(\bSystem\s+Settings\b)", regex::icase)},
        {"Full Disk Access", regex(R"(\bFull\s+Disk\s+Access\b)", regex::icase)},
        {"App Store", regex(R"(\bApp\s+Store\b)", regex::icase)},
        {"Xcode", regex(R"(\bXcode\b)", regex::icase)},
        // The other platform's mechanics, as whole phrases: this platform's "Flatpak sandbox" stays.
        {"launch agent", regex(R"(\blaunch\s+agents?\b)", regex::icase)},
        {"launch daemon", regex(R"(\blaunch\s+daemons?\b)", regex::icase)},
        {"Library folder", regex(R"(\bLibrary\s+folders?\b)", regex::icase)},
        {"sandbox container", regex(R"(\bsandbox\s+containers?\b)", regex::icase)},
        {"launch item", regex(R"(\blaunch\s+items?\b)", regex::icase)},
        {"DerivedData", regex(R"(\bDerived\s?Data\b)")},
        {"app-support", regex(R"(\bapp-support\b)", regex::icase)},
    };
    return words;
}

// The forbidden words `literal` contains, comma-separated; empty when none.
std::string forbiddenIn(const std::string& literal)
{
    const std::string words = wordsOf(literal);
    std::string found;
    for (const Forbidden& word : forbiddenWords()) {
        if (std::regex_search(words, word.pattern))
            found += (found.empty() ? "" : ", ") + std::string(word.name);
    }
    return found;
}

// A literal that may keep one of the words: where it lies (path under src/) and a part of its text.
struct Allowed
{
    const char* file;
    const char* text;
    const char* why;
};

// Short on purpose: only file paths, identifiers, other makers' own names and the labels the malware
// findings carry wherever they are shown.
const std::vector<Allowed>& allowList()
{
    static const std::vector<Allowed> allowed{
        {"core/apps/AppMatch.cpp", "macos", "a part of a reverse-DNS identifier, matched, never shown"},
        {"core/malware/ThreatSignatures.cpp", "Advanced Mac Cleaner", "an adware product's own name"},
        {"core/malware/ThreatSignatures.cpp", "Mac Auto Fixer", "an adware product's own name"},
        {"app/navigation/QuillmereModule.cpp", "Mac Health", "the health module's id, never shown"},
        {"app/qml/shell/RootView.qml", "Mac Health",
         "the health module's id in the screen table, never shown"},
        {"core/malware/MalwareScanner.cpp", "Unsigned launch item", "a malware finding's own title"},
        {"core/malware/MalwareScanner.cpp", "Changed packaged launch item", "a malware finding's own title"},
        {"core/malware/ThreatFindings.cpp", "Launch item", "a malware finding's own location label"},
    };
    return allowed;
}

bool isAllowed(const std::string& file, const std::string& literal)
{
    return std::any_of(allowList().begin(), allowList().end(), [&](const Allowed& entry) {
        return file == entry.file && literal.find(entry.text) != std::string::npos;
    });
}

std::vector<SourceFile> shippedSources()
{
    return qm::test::sourceFilesUnder(QM_SOURCE_DIR);
}

TEST(ShownWords, NoShippedTextNamesTheOtherPlatform)
{
    const std::vector<SourceFile> files = shippedSources();
    ASSERT_GT(files.size(), 100u) << "the sources under " << QM_SOURCE_DIR << " were not found";

    std::vector<bool> allowUsed(allowList().size(), false);
    for (const SourceFile& file : files) {
        const std::string source = readAll(fs::path(QM_SOURCE_DIR) / file.relative);
        for (const Literal& literal : literalsOf(source, file.language)) {
            const std::string found = forbiddenIn(literal.text);
            if (found.empty())
                continue;
            for (std::size_t i = 0; i < allowList().size(); ++i) {
                if (file.relative == allowList()[i].file &&
                    literal.text.find(allowList()[i].text) != std::string::npos)
                    allowUsed[i] = true;
            }
            EXPECT_TRUE(isAllowed(file.relative, literal.text))
                << "src/" << file.relative << ":" << literal.line << " says " << found << ": \""
                << literal.text << "\"";
        }
    }
    for (std::size_t i = 0; i < allowList().size(); ++i) {
        EXPECT_TRUE(allowUsed[i]) << "the allow-list entry \"" << allowList()[i].text << "\" in "
                                  << allowList()[i].file << " matches nothing any more: drop it";
    }
}

// What the desktop shows of the packaging (the menu entry, the software centre's page, the polkit
// prompts) is shipped text too: every line of those files counts.
TEST(ShownWords, NoPackagingTextNamesTheOtherPlatform)
{
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(QM_PACKAGING_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "CMakeLists.txt" || entry.path().extension() == ".svg")
            continue;
        ++files;
        std::istringstream lines(readAll(entry.path()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            EXPECT_EQ(forbiddenIn(line), "") << "packaging/" << name << ":" << number << ": " << line;
        }
    }
    EXPECT_GE(files, 4) << "the packaging files under " << QM_PACKAGING_DIR << " were not found";
}

// The scanner sees what a reader of the screens would see, and only that.
TEST(ShownWords, ScannerFindsTheWordsInLiteralsOnly)
{
    struct Case
    {
        const char* what;
        Language language;
        const char* source;
        const char* expected; // the forbidden words found, joined over every literal with " | "
    };
    const Case cases[] = {
        {"a word in a C++ literal", Language::cpp, R"(auto t = QStringLiteral("Your Mac is tidy");)", "Mac"},
        {"a word after an escape", Language::cpp, R"(auto t = u"Reset\u2014macOS";)", "macOS"},
        {"adjacent C++ pieces join", Language::cpp,
         "auto t = QStringLiteral(\"Grant Full Disk \"\n  \"Access\");", "Full Disk Access"},
        {"a raw string", Language::cpp, "auto t = R\"x(in \"Finder\")x\";", "Finder"},
        {"comments, identifiers and includes are not text", Language::cpp,
         "#include \"core/malware/XProtectStatus.h\"\n// the Mac's Finder\n/* iCloud */ LeftoverFinder f; "
         "int n = 3'888'000; char q = '\"'; auto t = \"Machine · Macintosh-free\";",
         ""},
        {"a character literal does not open a string", Language::cpp, "char q = '\"'; auto t = \"iCloud\";",
         "iCloud"},
        {"QML strings in both quotes and template text", Language::qml,
         "Text { text: \"Open in Finder\"; other: 'System Settings'; t: `on this Mac` }",
         "Finder | System Settings | Mac"},
        {"a QML regular expression is not a string", Language::qml,
         "function f(t) { return t.replace(/\"/g, \"'\").replace(/\\*\\*(.+?)\\*\\*/g, \"<b>$1</b>\") }\n"
         "property string s: \"App Store\"",
         "App Store"},
        {"a QML division is not a regular expression", Language::qml,
         "x: (a) / 2 + b / \"Full disk access\".length", "Full Disk Access"},
        {"QML imports and comments are not text", Language::qml, "import \"Finder\"\n// your Mac\nItem {}",
         ""},
        {"the other platform's mechanics, whole phrases in any letter case", Language::qml,
         "Text { a: \"Its Launch Agent file\"; b: \"in its Flatpak sandbox\"; c: \"launch daemons\"; "
         "d: \"Some Library folders\"; e: \"the app's sandbox container\"; f: \"a launcher agent\"; "
         "g: \"Scans Launch Items\"; h: \"a launcher item\" }",
         "launch agent | launch daemon | Library folder | sandbox container | launch item"},
        {"a developer tool's words, not their look-alikes", Language::qml,
         "Text { a: \"xcode DerivedData\"; b: \"app-support files\"; c: \"derived data\"; "
         "d: \"app-supported\"; e: \"Xcoder\" }",
         "Xcode, DerivedData | app-support"},
    };
    for (const Case& c : cases) {
        std::string found;
        for (const Literal& literal : literalsOf(c.source, c.language)) {
            const std::string words = forbiddenIn(literal.text);
            if (!words.empty())
                found += (found.empty() ? "" : " | ") + words;
        }
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

// One row of the README's words table: the other platform's texts and this platform's, each as
// quoted there.
struct WordsRow
{
    int line = 0;
    std::vector<std::string> other;
    std::vector<std::string> here;
};

std::vector<std::string> quotedIn(const std::string& cell)
{
    static const std::regex quoted("\"([^\"]+)\"");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), quoted); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

// The rows of the table under "## Words of this platform", header and rule lines left out.
std::vector<WordsRow> wordsTable(const std::string& readme)
{
    std::vector<WordsRow> rows;
    std::istringstream lines(readme);
    std::string line;
    bool inSection = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Words of this platform";
            continue;
        }
        if (!inSection || line.rfind("| ", 0) != 0 || line.rfind("| the other platform", 0) == 0)
            continue;
        const std::size_t middle = line.find(" | ");
        if (middle == std::string::npos)
            continue;
        rows.push_back({number, quotedIn(line.substr(0, middle)), quotedIn(line.substr(middle + 3))});
    }
    return rows;
}

// The pieces of a quoted text between its ellipses (an ellipsis stands for words left out).
std::vector<std::string> piecesOf(const std::string& text)
{
    static const std::string ellipsis = "\u2026";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(ellipsis, start)) != std::string::npos; start = at + ellipsis.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    pieces.erase(
        std::remove_if(pieces.begin(), pieces.end(),
                       [](const std::string& p) { return p.find_first_not_of(' ') == std::string::npos; }),
        pieces.end());
    return pieces;
}

// Whether `literal` holds `piece` as whole words (a letter or digit at either end of the piece is
// not part of a longer word in the literal).
bool holdsPhrase(const std::string& literal, const std::string& piece)
{
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = literal.find(piece); at != std::string::npos; at = literal.find(piece, at + 1)) {
        const std::size_t end = at + piece.size();
        const bool startsClean = !word(piece.front()) || at == 0 || !word(literal[at - 1]);
        const bool endsClean = !word(piece.back()) || end == literal.size() || !word(literal[end]);
        if (startsClean && endsClean)
            return true;
    }
    return false;
}

// One table explains every text that departs from the other platform's: each text a row shows for
// this platform is a literal under src/ (or a piece of one, where an ellipsis leaves words out), and
// no literal under src/ still holds a text a row names as the other platform's (the allow-list's
// file paths, identifiers and product names aside).
TEST(ShownWords, TheWordsTableMatchesTheSources)
{
    const std::vector<WordsRow> rows = wordsTable(readAll(fs::path(QM_SOURCE_DIR) / ".." / "README.md"));
    ASSERT_GT(rows.size(), 10u) << "the README's words table was not found";

    struct Shown
    {
        std::string file;
        int line;
        std::string raw;
        std::string text;
    };
    std::vector<Shown> literals;
    for (const SourceFile& file : shippedSources()) {
        const std::string source = readAll(fs::path(QM_SOURCE_DIR) / file.relative);
        for (const Literal& literal : literalsOf(source, file.language))
            literals.push_back({file.relative, literal.line, literal.text, decoded(literal.text)});
    }

    for (const WordsRow& row : rows) {
        EXPECT_FALSE(row.other.empty() && row.here.empty()) << "README.md:" << row.line << " quotes nothing";
        for (const std::string& text : row.here) {
            for (const std::string& piece : piecesOf(text)) {
                const bool found = std::any_of(literals.begin(), literals.end(), [&](const Shown& shown) {
                    return shown.text.find(piece) != std::string::npos;
                });
                EXPECT_TRUE(found) << "README.md:" << row.line << ": \"" << piece
                                   << "\" is shown here, but no literal under src/ holds it";
            }
        }
        for (const std::string& text : row.other) {
            const std::vector<std::string> pieces = piecesOf(text);
            for (const Shown& shown : literals) {
                const bool holds =
                    !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) {
                        return holdsPhrase(shown.text, p);
                    });
                EXPECT_FALSE(holds && !isAllowed(shown.file, shown.raw))
                    << "src/" << shown.file << ":" << shown.line << " still says the other platform's \""
                    << text << "\" (README.md:" << row.line << ")";
            }
        }
    }
}

} // namespace
