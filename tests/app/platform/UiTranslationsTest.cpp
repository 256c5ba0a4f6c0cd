// Which catalogue the program reads its texts from: the English one always, under the first catalogue
// found for the user's languages in their order, a data folder's before the built-in one; and a message
// the chosen catalogue lacks reads as English.
#include "app/platform/UiTranslations.h"

#include "platform/Places.h"
#include "support/QtText.h"
#include "support/TempTree.h"
#include "tools/catalogue/PseudoText.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The converted message that proves the plural road, and a message only the partial catalogue has.
constexpr char kPluralContext[] = "qm::CleanupViewModel";
constexpr char kPlural[] = "Move %n item(s) to the Trash?";
constexpr char kScan[] = "Scan";

QString plural(int n)
{
    return QCoreApplication::translate(kPluralContext, kPlural, nullptr, n);
}

QString scan()
{
    return QCoreApplication::translate("UiTranslationsTest", kScan);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The catalogues a case lays out: the pseudo-language as built, the partial German one (only "Scan"),
// and the program's English one.
enum class Catalogue { pseudo, partial };

QByteArray bytesOf(Catalogue catalogue)
{
    return contents(
        QString::fromUtf8(catalogue == Catalogue::pseudo ? QM_PSEUDO_CATALOGUE : QM_PARTIAL_CATALOGUE));
}

// How each catalogue reads the two probes.
struct Reading
{
    QString two;
    QString one;
    QString scan;
};

Reading readingOf(std::optional<Catalogue> catalogue)
{
    if (catalogue == Catalogue::pseudo) {
        auto counted = [](const char* english, const char* n) {
            return PseudoText::of(QString::fromUtf8(english))
                .replace(QStringLiteral("%n"), QString::fromUtf8(n));
        };
        return {counted("Move %n items to the Trash?", "2"), counted("Move %n item to the Trash?", "1"),
                QStringLiteral("Scan")};
    }
    return {QStringLiteral("Move 2 items to the Trash?"), QStringLiteral("Move 1 item to the Trash?"),
            catalogue == Catalogue::partial ? QStringLiteral("Durchsuchen") : QStringLiteral("Scan")};
}

// Where a case puts a catalogue: data folder 0 (the data home), 1 (a data dir), or the built-in folder.
constexpr int kBuiltIn = -1;

struct Placed
{
    int where;
    const char* language;
    Catalogue catalogue;
};

struct Case
{
    const char* why;
    QStringList languages;
    std::vector<Placed> placed;
    // What is chosen: its language and where it lies (nothing: English alone).
    const char* language;
    int where;
    std::optional<Catalogue> reads;
};

// The folders of one case: two data folders and a built-in folder holding the English catalogue.
class Folders
{
public:
    Folders()
    {
        m_tree.fileWithContent("builtin/quillmere_en.qm", contents(QStringLiteral(":/i18n/quillmere_en.qm")));
        m_tree.folder("data0");
        m_tree.folder("data1");
    }
    fs::path folder(int where) const
    {
        return where == kBuiltIn
                   ? m_tree.path("builtin")
                   : m_tree.path(fs::path("data" + std::to_string(where)) / "quillmere/translations");
    }
    fs::path file(int where, const char* language) const
    {
        return folder(where) / (std::string("quillmere_") + language + ".qm");
    }
    void place(const Placed& p) { m_tree.fileWithContent(file(p.where, p.language), bytesOf(p.catalogue)); }
    TempTree& tree() { return m_tree; }
    UiTranslations::Sources sources(const QStringList& languages) const
    {
        return {languages,
                {m_tree.path("data0"), m_tree.path("data1")},
                QString::fromStdString(folder(kBuiltIn).string())};
    }

private:
    TempTree m_tree;
};

TEST(UiTranslationsTest, ChoosesTheFirstCatalogueOfTheUsersLanguages)
{
    // What QLocale::uiLanguages() gives for LANGUAGE=zz:qps, LANGUAGE=de:fr and LANG=en_US.
    const QStringList pseudoAfterUnknown{"zz", "C", "qps", "C"};
    const QStringList germanThenFrench{"de", "de-Latn-DE", "de-DE", "fr", "fr-Latn-FR", "fr-FR"};
    const QStringList american{"en-US", "en-Latn-US", "en"};
    const Case cases[] = {
        {"the pseudo-language after an unknown language",
         pseudoAfterUnknown,
         {{0, "qps", Catalogue::pseudo}},
         "qps",
         0,
         Catalogue::pseudo},
        {"an unknown language alone reads English",
         {"zz", "C"},
         {{0, "qps", Catalogue::pseudo}},
         "",
         0,
         std::nullopt},
        {"a partial catalogue's missing plurals read as English",
         {"xx"},
         {{0, "xx", Catalogue::partial}},
         "xx",
         0,
         Catalogue::partial},
        {"a built-in catalogue when no data folder has one",
         {"xx"},
         {{kBuiltIn, "xx", Catalogue::pseudo}},
         "xx",
         kBuiltIn,
         Catalogue::pseudo},
        {"a data folder's catalogue wins over the built-in one",
         {"xx"},
         {{kBuiltIn, "xx", Catalogue::pseudo}, {1, "xx", Catalogue::partial}},
         "xx",
         1,
         Catalogue::partial},
        {"the data home before the data dirs",
         {"xx"},
         {{0, "xx", Catalogue::partial}, {1, "xx", Catalogue::pseudo}},
         "xx",
         0,
         Catalogue::partial},
        {"the first language the user named",
         germanThenFrench,
         {{0, "fr", Catalogue::pseudo}, {1, "de", Catalogue::partial}},
         "de",
         1,
         Catalogue::partial},
        {"the next language when the first has none",
         germanThenFrench,
         {{1, "fr", Catalogue::pseudo}},
         "fr",
         1,
         Catalogue::pseudo},
        {"a region's catalogue before its language's",
         {"de-DE", "de-Latn-DE", "de"},
         {{0, "de", Catalogue::partial}, {1, "de_DE", Catalogue::pseudo}},
         "de_DE",
         1,
         Catalogue::pseudo},
        {"a region falls back to its language",
         {"de-DE", "fr"},
         {{0, "de", Catalogue::partial}, {0, "fr", Catalogue::pseudo}},
         "de",
         0,
         Catalogue::partial},
        {"English first keeps English",
         american + QStringList{"de"},
         {{0, "de", Catalogue::partial}},
         "en",
         kBuiltIn,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Folders folders;
        for (const Placed& p : c.placed)
            folders.place(p);
        const UiTranslations translations(folders.sources(c.languages));
        EXPECT_TRUE(translations.hasEnglish());
        EXPECT_EQ(utf8(translations.language()), c.language);
        EXPECT_EQ(utf8(translations.catalogue()),
                  *c.language == '\0' ? std::string() : folders.file(c.where, c.language).string());
        const Reading expected = readingOf(c.reads);
        EXPECT_EQ(utf8(plural(2)), utf8(expected.two));
        EXPECT_EQ(utf8(plural(1)), utf8(expected.one));
        EXPECT_EQ(utf8(scan()), utf8(expected.scan));
    }
    // Gone with the object: English again (the test program's own English catalogue).
    EXPECT_EQ(utf8(plural(0)), "Move 0 items to the Trash?");
}

TEST(UiTranslationsTest, PassesOverWhatIsNotACatalogue)
{
    Folders folders;
    // A FIFO would block a reader that opens it; a file of text is no catalogue; a folder is neither.
    folders.tree().fifo(folders.file(0, "xx"));
    folders.tree().fileWithContent(folders.file(1, "xx"), "not a catalogue");
    folders.tree().folder(folders.file(kBuiltIn, "xx"));
    folders.tree().fileWithContent(folders.file(0, "yy"), bytesOf(Catalogue::partial));
    const UiTranslations translations(folders.sources({"xx", "yy"}));
    EXPECT_EQ(utf8(translations.language()), "yy");
    EXPECT_EQ(utf8(scan()), "Durchsuchen");
}

TEST(UiTranslationsTest, LanguageNamesAndTheirShorterForms)
{
    struct Row
    {
        QStringList uiLanguages;
        QStringList names;
    };
    const Row rows[] = {
        {{"de-DE", "fr"}, {"de_DE", "de", "fr"}},
        {{"de", "de-Latn-DE", "de-DE"}, {"de", "de_Latn_DE", "de_Latn", "de_DE"}},
        {{"zz", "C", "qps", "C"}, {"zz", "C", "qps"}},
        {{"sr@latin"}, {"sr@latin"}},
        // Parts of a file name only: no folder steps, separators, spaces or wildcards.
        {{"../../etc/x", "a/b", "x y", "*", "", ".", "de"}, {"de"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(utf8(UiTranslations::languageNames(row.uiLanguages)), utf8(row.names))
            << row.uiLanguages.join(u',').toStdString();
}

TEST(UiTranslationsTest, EnglishAloneWithoutLanguages)
{
    Folders folders;
    folders.place({0, "qps", Catalogue::pseudo});
    const UiTranslations translations(folders.sources({}));
    EXPECT_TRUE(translations.hasEnglish());
    EXPECT_TRUE(translations.language().isEmpty());
    EXPECT_EQ(utf8(plural(1)), "Move 1 item to the Trash?");
}

// The user's own road: LANGUAGE and XDG_DATA_HOME as the desktop sets them, read by a child process of
// this test program (the system locale is read once per process).
constexpr char kChildMarker[] = "QM_UI_TRANSLATIONS_CHILD";

TEST(UiTranslationsTest, LanguageVariableChoosesThePseudoLanguage)
{
    TempTree home;
    home.fileWithContent(fs::path("data/quillmere/translations") / ("quillmere_" QM_PSEUDO_LANGUAGE ".qm"),
                         bytesOf(Catalogue::pseudo));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromUtf8(kChildMarker), QStringLiteral("1"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zz:" QM_PSEUDO_LANGUAGE));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.root().string()));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.path("data").string()));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), QString::fromStdString(home.path("none").string()));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UiTranslationsTest.InChildReadsTheUsersChoice")});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

TEST(UiTranslationsTest, InChildReadsTheUsersChoice)
{
    if (!qEnvironmentVariableIsSet(kChildMarker))
        GTEST_SKIP() << "runs in LanguageVariableChoosesThePseudoLanguage's child process";
    const UiTranslations translations(UiTranslations::forUser(Places::current()));
    EXPECT_EQ(utf8(translations.language()), QM_PSEUDO_LANGUAGE);
    EXPECT_EQ(utf8(plural(2)), utf8(readingOf(Catalogue::pseudo).two));
}

} // namespace
} // namespace qm::test
