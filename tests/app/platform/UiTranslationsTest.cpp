// Which catalogue the program reads its texts from: the English one always, under the first catalogue
// found for the user's languages in their order, a data folder's before the built-in one; and a message
// the chosen catalogue lacks reads as English.
#include "app/platform/UiTranslations.h"

#include "platform/Places.h"
#include "support/QtText.h"
#include "support/TempTree.h"
#include "tools/catalogue/PseudoText.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The converted message that proves the plural road, and a message only the partial catalogue has.
constexpr char kPluralContext[] = "Shared";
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
        m_tree.folder("qt");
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
    // Qt's own catalogues' folder.
    fs::path qtFolder() const { return m_tree.path("qt"); }
    UiTranslations::Sources sources(const QStringList& languages) const
    {
        return {languages,
                {m_tree.path("data0"), m_tree.path("data1")},
                QString::fromStdString(folder(kBuiltIn).string()),
                QString::fromStdString(qtFolder().string())};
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

// Qt's own words (a dialog's "Cancel") read in the chosen catalogue's language: Qt's catalogue for it is
// installed beneath Quillmere's, so Quillmere's own message wins where both have one; with English, or
// without a catalogue of Qt's for the language, Qt's words stay its English.
TEST(UiTranslationsTest, InstallsQtsCatalogueBeneathTheChosenOne)
{
    struct Row
    {
        const char* why;
        QStringList languages;
        std::vector<Placed> placed;
        // The Qt catalogue's file name in Qt's folder.
        const char* qtFile;
        // The Qt catalogue expected in use (a file name in Qt's folder), or "" for none.
        const char* loaded;
        const char* cancel;
        const char* scan;
    };
    const Row rows[] = {
        {"German chosen",
         {"de"},
         {{0, "de", Catalogue::partial}},
         "qt_de.qm",
         "qt_de.qm",
         "Abbrechen",
         "Durchsuchen"},
        {"a region's catalogue takes its language's Qt catalogue",
         {"de-DE"},
         {{0, "de_DE", Catalogue::partial}},
         "qt_de.qm",
         "qt_de.qm",
         "Abbrechen",
         "Durchsuchen"},
        {"a built-in catalogue too",
         {"de"},
         {{kBuiltIn, "de", Catalogue::partial}},
         "qt_de.qm",
         "qt_de.qm",
         "Abbrechen",
         "Durchsuchen"},
        {"no Qt catalogue for the language",
         {"de"},
         {{0, "de", Catalogue::partial}},
         "qt_fr.qm",
         "",
         "Cancel",
         "Durchsuchen"},
        {"English first",
         {"en-US", "en", "de"},
         {{0, "de", Catalogue::partial}},
         "qt_en.qm",
         "",
         "Cancel",
         "Scan"},
        {"no catalogue of Quillmere's for the language", {"de"}, {}, "qt_de.qm", "", "Cancel", "Scan"},
        {"the pseudo-language", {"qps"}, {{0, "qps", Catalogue::pseudo}}, "qt_de.qm", "", "Cancel", "Scan"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Folders folders;
        for (const Placed& p : row.placed)
            folders.place(p);
        folders.tree().fileWithContent(folders.qtFolder() / row.qtFile,
                                       contents(QString::fromUtf8(QM_QT_FIXTURE_CATALOGUE)));
        const UiTranslations translations(folders.sources(row.languages));
        EXPECT_EQ(utf8(translations.qtCatalogue()),
                  *row.loaded == '\0' ? std::string() : (folders.qtFolder() / row.loaded).string());
        EXPECT_EQ(utf8(QCoreApplication::translate("QPlatformTheme", "Cancel")), row.cancel);
        EXPECT_EQ(utf8(scan()), row.scan);
    }
    // Gone with the object.
    EXPECT_EQ(utf8(QCoreApplication::translate("QPlatformTheme", "Cancel")), "Cancel");
}

// Runs this program's test `UiTranslationsTest.<test>` alone in a child process with `env`, and expects it
// to run and pass there (a crash of the child fails the case, not this process).
void expectPassesInChild(const char* test, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UiTranslationsTest.") + QString::fromUtf8(test)});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

// The blocks of a compiled catalogue and the messages its hash table leads to, to damage it with.
class CompiledCatalogue
{
public:
    explicit CompiledCatalogue(QByteArray compiled) : bytes(std::move(compiled))
    {
        for (qsizetype at = 16; bytes.size() - at > 5;) {
            const auto tag = quint8(bytes[at]);
            const qsizetype length = read32(at + 1);
            blocks.push_back({tag, at, length});
            at += 5 + length;
        }
    }

    struct Block
    {
        quint8 tag;
        qsizetype header; // where its header starts
        qsizetype length;
        qsizetype start() const { return header + 5; }
    };

    const Block& block(quint8 tag) const
    {
        const auto found =
            std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.tag == tag; });
        EXPECT_NE(found, blocks.end()) << "no block " << int(tag);
        return *found;
    }
    const Block& hashes() const { return block(0x42); }
    const Block& messages() const { return block(0x69); }

    quint32 read32(qsizetype at) const { return qFromBigEndian<quint32>(bytes.constData() + at); }
    void write32(qsizetype at, quint32 value) { qToBigEndian(value, bytes.data() + at); }
    // Where the offset of hash-table entry `entry` lies in the file.
    qsizetype offsetAt(qsizetype entry) const { return hashes().start() + 8 * entry + 4; }
    qsizetype entries() const { return hashes().length / 8; }

    // Where the field `tag` of the message at `offset` (in the messages block) starts in the file.
    std::optional<qsizetype> field(quint32 offset, quint8 tag) const
    {
        const qsizetype end = messages().start() + messages().length;
        for (qsizetype at = messages().start() + offset; at < end;) {
            const auto found = quint8(bytes[at]);
            if (found == tag)
                return at;
            if (found == 1 || found == 5)
                return std::nullopt;
            at += 5 + read32(at + 1);
        }
        return std::nullopt;
    }
    // The text of the field `tag` of the message at `offset`.
    QByteArray text(quint32 offset, quint8 tag) const
    {
        const std::optional<qsizetype> at = field(offset, tag);
        return at ? bytes.mid(*at + 5, read32(*at + 1)) : QByteArray();
    }
    // The hash-table entry of the message `source` in `context`.
    qsizetype entryOf(const char* context, const char* source) const
    {
        for (qsizetype entry = 0; entry < entries(); ++entry) {
            const quint32 offset = read32(offsetAt(entry));
            if (text(offset, 6) == source && text(offset, 7) == context)
                return entry;
        }
        ADD_FAILURE() << "no message " << source;
        return 0;
    }

    QByteArray bytes;
    std::vector<Block> blocks;
};

QByteArray builtInEnglish()
{
    return contents(QStringLiteral(":/i18n/quillmere_en.qm"));
}

// The built-in English catalogue with three bytes deleted inside its messages block (the high bytes of
// the first message's source-text length, so that length becomes hundreds of megabytes) and the hash
// entry of the plural probe changed to lead to that message: Qt's reader loads it, and looking the probe
// up reads far past the catalogue.
QByteArray damagedEnglish()
{
    CompiledCatalogue catalogue(builtInEnglish());
    quint32 first = std::numeric_limits<quint32>::max();
    for (qsizetype entry = 0; entry < catalogue.entries(); ++entry)
        first = std::min(first, catalogue.read32(catalogue.offsetAt(entry)));
    const std::optional<qsizetype> source = catalogue.field(first, 6);
    EXPECT_TRUE(source && catalogue.read32(*source + 1) < 256);
    const qsizetype probe = catalogue.entryOf(kPluralContext, kPlural);
    catalogue.write32(catalogue.offsetAt(probe), first);
    catalogue.bytes.remove(*source + 1, 3);
    return catalogue.bytes;
}

bool qtLoads(const QByteArray& bytes)
{
    QTranslator translator;
    return translator.load(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size()));
}

// A catalogue block of `tag` holding `data`.
QByteArray block(quint8 tag, const QByteArray& data)
{
    QByteArray header(5, '\0');
    header[0] = char(tag);
    qToBigEndian(quint32(data.size()), header.data() + 1);
    return header + data;
}

constexpr char kDamagedMarker[] = "QM_UI_TRANSLATIONS_DAMAGED";

// A damaged catalogue that Qt's reader loads, in the data home under the user's language, is passed over
// for the built-in English one, and the program goes on reading English. The look-up runs in a child
// process, since reading the damaged catalogue takes the process down.
TEST(UiTranslationsTest, ADamagedCatalogueThatQtLoadsIsPassedOver)
{
    const QByteArray damaged = damagedEnglish();
    ASSERT_TRUE(qtLoads(damaged)) << "the reproducer is one Qt's reader accepts";
    Folders folders;
    folders.tree().fileWithContent(folders.file(0, "en"), damaged);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromUtf8(kDamagedMarker), QString::fromStdString(folders.tree().root().string()));
    expectPassesInChild("InChildReadsPastADamagedCatalogue", env);
}

TEST(UiTranslationsTest, InChildReadsPastADamagedCatalogue)
{
    if (!qEnvironmentVariableIsSet(kDamagedMarker))
        GTEST_SKIP() << "runs in ADamagedCatalogueThatQtLoadsIsPassedOver's child process";
    const fs::path root = qEnvironmentVariable(kDamagedMarker).toStdString();
    const UiTranslations translations(
        {{"en"}, {root / "data0", root / "data1"}, QStringLiteral(":/i18n"), QString()});
    EXPECT_EQ(utf8(translations.catalogue()), ":/i18n/quillmere_en.qm");
    EXPECT_EQ(utf8(plural(2)), "Move 2 items to the Trash?");
}

// Catalogues whose bytes would lead Qt's reader outside them, or that are empty or name other catalogues,
// are passed over for the next data folder's; a sound one is read. `qtLoads` tells which of them Qt's
// reader would have loaded.
TEST(UiTranslationsTest, PassesOverAnUnsoundCatalogue)
{
    Folders folders;
    const fs::path next = folders.file(1, "de");
    folders.tree().fileWithContent(next, bytesOf(Catalogue::partial));
    const QByteArray english = builtInEnglish();
    const CompiledCatalogue built(english);
    const auto changed = [&](const std::function<void(CompiledCatalogue&)>& change) {
        CompiledCatalogue catalogue(english);
        change(catalogue);
        return catalogue.bytes;
    };
    QByteArray dependency;
    {
        QDataStream stream(&dependency, QIODevice::WriteOnly);
        stream << QString::fromStdString(next.string());
    }
    // One bucket, whose chain starts at 2 + 2 + 2 * 1: "UiTranslationsTest", then its end.
    QByteArray contexts = QByteArray::fromHex("0001"
                                              "0001"
                                              "0000");
    contexts += char(18) + QByteArray("UiTranslationsTest") + '\0';

    const struct
    {
        const char* why;
        QByteArray bytes;
        bool qtLoads;
        bool passedOver;
    } rows[] = {
        {"a block cut short", english.left(built.messages().start() + 100), false, true},
        {"a block's length past the end", changed([](CompiledCatalogue& c) {
             c.write32(c.messages().header + 1, quint32(c.messages().length + 64));
         }),
         false, true},
        {"a hash offset past the messages", changed([](CompiledCatalogue& c) {
             c.write32(c.offsetAt(c.entries() / 2), quint32(c.messages().length + 8));
         }),
         true, true},
        {"a message's source text past the block", changed([](CompiledCatalogue& c) {
             quint32 last = 0;
             for (qsizetype entry = 0; entry < c.entries(); ++entry)
                 last = std::max(last, c.read32(c.offsetAt(entry)));
             c.write32(*c.field(last, 6) + 1, 0x0100'0000);
         }),
         true, true},
        {"a translation of a negative length", changed([](CompiledCatalogue& c) {
             c.write32(*c.field(c.read32(c.offsetAt(0)), 3) + 1, 0xffff'fff0);
         }),
         true, true},
        {"a hash table with half an entry", changed([](CompiledCatalogue& c) {
             const qsizetype end = c.hashes().start() + c.hashes().length;
             c.write32(c.hashes().header + 1, quint32(c.hashes().length + 4));
             c.bytes.insert(end, QByteArray(4, '\0'));
         }),
         true, true},
        {"only a header", english.left(16) + QByteArray(4, '\0'), true, true},
        {"the header alone", english.left(16), true, true},
        {"a dependencies block", english + block(0x96, dependency), true, true},
        {"a context table of no buckets", english + block(0x2f, QByteArray(2, '\0')), true, true},
        {"a context chain past its block", english + block(0x2f, contexts.left(contexts.size() - 4)), true,
         true},
        {"a sound context table", bytesOf(Catalogue::partial) + block(0x2f, contexts), true, false},
        {"a sound catalogue", bytesOf(Catalogue::partial), true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(qtLoads(row.bytes), row.qtLoads);
        folders.tree().fileWithContent(folders.file(0, "de"), row.bytes);
        {
            const UiTranslations translations(folders.sources({"de"}));
            EXPECT_EQ(utf8(translations.catalogue()), folders.file(row.passedOver ? 1 : 0, "de").string());
            EXPECT_EQ(utf8(scan()), "Durchsuchen");
        }
        fs::remove(folders.file(0, "de"));
    }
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
    expectPassesInChild("InChildReadsTheUsersChoice", env);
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
