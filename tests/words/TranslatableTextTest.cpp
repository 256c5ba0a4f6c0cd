// Every text Quillmere words itself goes through the catalogue: a string literal under src/app,
// src/core or src/platform is either inside a translation call (qsTr, tr, QCoreApplication::translate,
// the QT_TR*_NOOP marks …), or of a kind that is never shown as words of ours (object names, symbol
// names, keys, paths, log lines, identifiers, the module titles, browsers' own names …), or on the short
// list below of verbatim texts, each with its reason. The kinds are told by the literal's text and by
// where it stands (what call it is an argument of, what statement it is part of), never by its file.

#include "LiteralScanner.h"
#include "ShownTextKinds.h"
#include "SourceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Whether `text` equals one of `texts` exactly, not as a part: an entry "Not authorized" lets that
// literal through but not a longer one such as "Not authorized here".
bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Literals no kind names that are never shown as words of ours, or shown as they are: where they lie
// (a path under src/), their texts as shown (escapes decoded), and why.
struct Allowed
{
    // The path under src/ with its top folder ("platform/AdminPrompt.h"), the form checkedSources
    // gives each file, compared as a whole string.
    const char* file;
    // The literals' texts after decoding, each compared whole; one entry covers every listed text
    // of its file, so the entry counts as used when any one of them is met.
    std::vector<std::string> texts;
    // Shown in the failure when the entry no longer matches any literal.
    const char* why;
};

// Short on purpose: a literal of a kind neverShownKind could name is named there, not listed here.
const std::vector<Allowed>& allowList()
{
    // Built once, on the first call; the test indexes its allowUsed flags by each entry's position
    // in this vector.
    static const std::vector<Allowed> allowed{
        {"core/xdg/DesktopEntry.h", {"Desktop Entry"}, "a desktop entry's group, read from its file"},
        {"app/platform/GuiFolderPicker.cpp",
         {"import Quillmere.Shell\nFolderChooserWindow {}\n"},
         "the QML source of Quillmere's own folder chooser"},
        {"app/platform/PortalFolderChooser.cpp",
         {"Response"},
         "the desktop portal's signal, named to the bus"},
        {"platform/AdminPrompt.h",
         {"Error executing command as another user: Request dismissed", "Error getting authority",
          "Error initializing authority", "Error executing command as another user: Not authorized",
          "Error creating textual authentication agent", "pkexec must be setuid root"},
         "pkexec's own words when its prompt is dismissed or it cannot run the command, matched"},
        {"platform/linux/DaemonService.cpp",
         {"Not authorized", "does not exist", "not found", "No such file or directory",
          "System has not been booted with systemd", "Failed to connect to bus"},
         "what pkexec and systemctl write, matched to word the failure in a sentence of ours"},
        {"core/apps/PackageRemoval.cpp",
         {"sudo apt remove ", "flatpak uninstall ", "snap remove "},
         "commands the user may run, shown as they are typed"},
        {"core/junk/CleanupScanner.cpp",
         {"Yarn", "Gradle", "Maven", "Cargo", "Xorg", "Hugging Face", "Whisper", "JetBrains Toolbox"},
         "developer tools' and model libraries' own names, shown as they are"},
        {"platform/linux/Places.cpp",
         {"Desktop", "Downloads", "Templates", "Public", "Documents", "Music", "Pictures", "Videos"},
         "the user folders' names on disk where user-dirs names none"},
        {"platform/linux/PowerSources.cpp",
         {"AC Power", "Battery Power"},
         "the power source's state values, matched by the battery reading"},
        {"core/system/BatteryStats.cpp",
         {"Current Capacity", "Max Capacity"},
         "the power source's keys, in the table of capacity keys"},
        {"platform/linux/FileSystem.cpp",
         {"open "},
         "the system call's name before the path, as the C library words its own errors"},
        {"app/qml/screens/PerformanceView.qml",
         {"Login items"},
         "the user's launch domain by the name the model stores, matched"}};
    return allowed;
}

// Lists app, core and platform one by one and puts each folder's name before its files' paths, so
// they read like the allow-list's; a file under any other folder of src/, or directly in src/, is
// never checked. The order is app, then core, then platform, each sorted by path.
std::vector<SourceFile> checkedSources()
{
    std::vector<SourceFile> files;
    for (const char* folder : {"app", "core", "platform"}) {
        for (SourceFile file : sourceFilesUnder(fs::path(QM_SOURCE_DIR) / folder)) {
            // sourceFilesUnder gives paths under the folder itself ("linux/Places.cpp"), so the
            // folder and "/" go in front ("platform/linux/Places.cpp").
            file.relative = std::string(folder) + "/" + file.relative;
            files.push_back(std::move(file));
        }
    }
    return files;
}

TEST(TranslatableText, EveryShownLiteralIsAMessage)
{
    // The ASSERT stops the test before any literal is read when QM_SOURCE_DIR does not lead to the
    // sources: 100 files or fewer is taken as not found.
    const std::vector<SourceFile> files = checkedSources();
    ASSERT_GT(files.size(), 100u) << "the sources under " << QM_SOURCE_DIR << " were not found";

    // One flag per allow-list entry, by index, set when the entry excuses a literal and checked
    // after the scan, so an entry that no literal needs any more fails the test.
    std::vector<bool> allowUsed(allowList().size(), false);
    // Failures per file; a std::map so the summary lists files sorted by path.
    std::map<std::string, int> perFile;
    // Every literal scanned, excused or not, for the summary line.
    int literals = 0;
    for (const SourceFile& file : files) {
        const std::string source = readAll(fs::path(QM_SOURCE_DIR) / file.relative);
        for (const Literal& literal : literalsOf(source, file.language)) {
            ++literals;
            // A kind is asked first, and a literal it names never reaches the allow-list: an entry
            // for such a literal stays unused and fails at the end, which keeps the list to what
            // no kind names.
            if (!neverShownKind(literal, source, file.language).empty())
                continue;
            // The allow-list holds texts as shown, so the literal is compared decoded: the "\n"
            // written in GuiFolderPicker.cpp's literal becomes the newline its entry holds.
            const std::string text = decoded(literal.text);
            bool allowed = false;
            // No break: each entry that matches is marked used, even when an earlier one already
            // allowed the literal.
            for (std::size_t i = 0; i < allowList().size(); ++i) {
                if (file.relative == allowList()[i].file && contains(allowList()[i].texts, text)) {
                    allowUsed[i] = true;
                    allowed = true;
                }
            }
            if (allowed)
                continue;
            ++perFile[file.relative];
            // ADD_FAILURE is not fatal, so the scan goes on and every literal left over is
            // reported with its file and line, printed as written in the source (escapes not
            // decoded) so it can be searched for.
            ADD_FAILURE() << "src/" << file.relative << ":" << literal.line
                          << ": a text a reader may see, not a message: \"" << literal.text << "\"";
        }
    }
    // The summary goes to standard output whether or not the test passes: one line per file with
    // failures, its count first, and the total summed from them.
    std::ostringstream summary;
    int total = 0;
    for (const auto& [file, count] : perFile) {
        summary << "\n  " << count << "  src/" << file;
        total += count;
    }
    // With 900 literals scanned and failures of 2 and 1 in two files, it reads "[translatable] 900
    // literals, 3 texts not yet messages in 2 files", followed by the two files' lines.
    std::cout << "[translatable] " << literals << " literals, " << total << " texts not yet messages in "
              << perFile.size() << " files" << summary.str() << std::endl;
    // Runs after the whole scan, since an entry is unused only once no file has matched it.
    for (std::size_t i = 0; i < allowList().size(); ++i) {
        EXPECT_TRUE(allowUsed[i]) << "the allow-list entry for " << allowList()[i].file << " ("
                                  << allowList()[i].why << ") matches nothing any more: drop it";
    }
}

// The kinds over small sources: each case names the texts the check asks to be messages, joined with
// " | " in the order they are written.
TEST(TranslatableText, KindsTellShownWordsFromNamesKeysAndLines)
{
    // Each case's `flagged` lists the raw texts as written in the source, not decoded, joined with
    // " | "; an empty value means a kind excuses every literal of the source.
    struct Case
    {
        const char* what;
        Language language;
        const char* source;
        const char* flagged;
    };
    // The expected values trace the rules: `count + " items found"` flags the fragment with its
    // leading space, hence two spaces after "|"; "scanning" is flagged under ringSubtitle but not
    // under kind, so the property a literal is bound to decides; "Smart Scan" passes as a module
    // title while "Smart Scans" is flagged; "Cron job" is flagged only in title(), not as toRaw's
    // return value.
    const Case cases[] = {
        {"sentences, buttons' words and fragments joined with +", Language::qml,
         "Text { text: \"Scan for junk\" }\nButton { text: \"Cancel\" }\n"
         "Text { text: count + \" items found\" }",
         "Scan for junk | Cancel |  items found"},
        {"messages in every translation call", Language::qml,
         "Text { text: qsTr(\"Scan for junk\"); other: qsTr(\"%n item(s)\", \"\", n) }", ""},
        {"messages in C++", Language::cpp,
         "auto a = tr(\"Move to Trash\"); auto b = QCoreApplication::translate(\"Formatting\", \"Zero "
         "KB\");\n"
         "static const char* const kNames[] = {QT_TRANSLATE_NOOP(\"JunkKind\", \"User Caches\")};\n"
         "return MalwareViewModel::tr(\"%n item(s) changed\", \"\", n);",
         ""},
        {"a text handed to a call that is not a translation", Language::cpp,
         "dialog->setProperty(\"acceptLabel\", QStringLiteral(\"Scan\")); "
         "return Error(EIO, QStringLiteral(\"Couldn't reach the privileged helper.\"));",
         "Scan | Couldn't reach the privileged helper."},
        {"object names", Language::qml,
         "Item { objectName: \"exploreCard:Cloud Cleanup\" }\nItem { objectName: kind + \" row\" }", ""},
        {"object names in C++", Language::cpp,
         "item->setObjectName(QStringLiteral(\"Some Name\")); root->findChild<QQuickItem*>(\"Scan Button\");",
         ""},
        {"log lines", Language::cpp,
         "qWarning() << \"Couldn't read the definitions:\" << error; qCDebug(lcScan) << \"Walking the "
         "home\";",
         ""},
        {"log lines in JavaScript", Language::qml, "function f() { console.warn(\"Not ready yet\", x) }", ""},
        {"keys; the value stored under one is shown", Language::cpp,
         "map.insert(QStringLiteral(\"Current Capacity\"), 5); map.insert(QStringLiteral(\"title\"), "
         "QStringLiteral(\"Scan complete\")); string(ps, QStringLiteral(\"Power Source State\")); "
         "const QString psKey = QStringLiteral(\"Time to Empty\"); iniValue(QStringLiteral(\"Path\"), s);",
         "Scan complete"},
        {"a subscript's key, an array's sentences", Language::qml,
         "Item { property var a: model[\"Display Name\"]; property var tips: [\"Avoid heat\", \"Keep it "
         "cool\"] }",
         "Avoid heat | Keep it cool"},
        {"texts a tool writes, matched", Language::cpp,
         "if (status == \"Not charging\" || QLatin1String(\"Full\") == status || "
         "text.contains(QLatin1String(\"user canceled\"))) return; if (a.startsWith(\"Error getting\")) "
         "return;",
         ""},
        {"paths, commands and the program's names for the system", Language::cpp,
         "auto p = base / \"Quillmere\" / \"keychain\"; auto c = QStringLiteral(\"/bin/sync && echo 3\"); "
         "QSettings s(QStringLiteral(\"Vellora\"), QStringLiteral(\"Quillmere\")); auto o = \"cd -P -- \"; "
         "Path(\"Local State\");",
         ""},
        {"a sentence that names a path is a sentence", Language::qml,
         "Text { text: \"A unit may also lie in /etc/systemd/system \\u2014 remove that too.\" }",
         "A unit may also lie in /etc/systemd/system \\u2014 remove that too."},
        {"identifiers, symbols, colours, URLs, figures, patterns and texts without words", Language::qml,
         "Item { state: \"resultsState\"; name: \"trash.fill\"; color: \"white\"; u: \"https://example.org/a "
         "b\"; "
         "s: \"0 KB\"; t: \" \\u00b7 \"; f: \"%1 / %2\"; e: \"QM_SCAN_LIMIT\" }",
         ""},
        {"English's plural ending, the counted noun and a plain word a text shows", Language::qml,
         "Item { readonly property string countText: n + \" file\" + (n === 1 ? \"\" : \"s\")\n"
         "readonly property string other: DisplayText.countedNoun(n, \"item\")\n"
         "readonly property string ringSubtitle: busy ? \"scanning\" : \"\"\n"
         "readonly property string kind: busy ? \"scanning\" : \"\" }\n"
         "Text { text: \"used\" }\nItem { property var rec: ({ title: \"none\" }) }\n"
         "ApplicationWindow { palette { highlightedText: \"white\" } }",
         " file | s | item | scanning | used"},
        {"the module titles, browsers' names and the product's", Language::cpp,
         "auto a = QStringLiteral(\"Smart Scan\"); auto b = QStringLiteral(\"System Health\"); "
         "auto c = QStringLiteral(\"Google Chrome\"); auto d = QStringLiteral(\"Smart Scans\"); "
         "auto e = QStringLiteral(\"Quillmere\");",
         "Smart Scans"},
        {"what the compiler reads, a key file's lines, a byte string alone", Language::cpp,
         "#error \"QM_BUILD_NUMBER must name the build\"\n"
         "return \"[Trash Info]\\nPath=\" + path + \"\\nDeletionDate=\" + date;\n"
         "constexpr std::string_view kDeleted = \" (deleted)\";",
         ""},
        {"names in the program's tables of byte strings and of threats", Language::cpp,
         "static const std::vector<std::string> names{\"Desktop\", \"Documents\"};\n"
         "signature(\"Silver Sparrow\", Severity::malware, {\"silver sparrow\"}),",
         ""},
        {"an enum's raw value; a table's texts elsewhere", Language::cpp,
         "QString toRaw(DetectionMethod method)\n{\n    switch (method) {\n    case DetectionMethod::cron:\n"
         "        return QStringLiteral(\"Cron job\");\n    }\n}\nQString title(DetectionMethod method)\n{\n"
         "    return QStringLiteral(\"Cron job\");\n}",
         "Cron job"},
        {"what speaks to a developer", Language::cpp,
         "QML_UNCREATABLE(\"The view-model container owns it\") static_assert(ok, \"the table is sorted\");",
         ""},
    };
    // Runs only neverShownKind, without the allow-list, so each expectation shows what the kinds
    // alone excuse.
    for (const Case& c : cases) {
        // One std::string serves both literalsOf and neverShownKind, so the kinds read the very
        // source the literals came from.
        const std::string source = c.source;
        std::string flagged;
        // A flag rather than flagged.empty(): a flagged literal may be empty text, and testing the
        // string would then drop the separator before the next one.
        bool first = true;
        for (const Literal& literal : literalsOf(source, c.language)) {
            if (!neverShownKind(literal, source, c.language).empty())
                continue;
            flagged += (first ? "" : " | ") + literal.text;
            first = false;
        }
        // EXPECT_EQ is not fatal, so every case runs and a failure names its case by `what`.
        EXPECT_EQ(flagged, c.flagged) << c.what;
    }
}

} // namespace
} // namespace qm::test
