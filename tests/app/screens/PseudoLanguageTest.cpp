// Every module page in the pseudo-language, before a scan and with results: each text the page shows
// went through the catalogue (it reads accented, between "⟦" and "⟧"), save what is never translated
// (the names of files, folders, applications and threats the page lists, the module titles, browsers'
// names, paths, numbers and byte counts, the ring's centre title); and at the window's first size,
// with every word half as long again as its English and unbroken, no text is cut where the design does
// not let it be (whatever its QML elides), no two texts overlap and no control leaves the window. Each
// case prints its counts.
#include "ModulePages.h"
#include "PseudoTextAudit.h"
#include "ScreenHarness.h"
#include "support/InstalledCatalogue.h"
#include "tools/catalogue/PseudoText.h"

#include <QHash>
#include <QQuickItem>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string_view>

namespace qm::test {
namespace {

// The module's part of the window at its first size: 1040 by 700, less the sidebar (228 wide) and the
// menu bar (28 high).
constexpr QSize kFirstPageSize(812, 672);

// Sets the page's window and host to `size`, as the user's resizing does.
void resize(QQuickWindow& window, QSize size)
{
    window.resize(size);
    for (QQuickItem* host : window.contentItem()->childItems())
        host->setSize(QSizeF(size));
}

QString lines(const QStringList& list)
{
    return QStringLiteral("\n  ") + list.join(QStringLiteral("\n  "));
}

class PseudoLanguageTest : public ::testing::TestWithParam<std::tuple<ModuleScreen, bool>>
{
};

TEST_P(PseudoLanguageTest, EveryTextIsTranslatedAndFitsAtTheFirstSize)
{
    const auto& [screen, withResults] = GetParam();
    const char* state = withResults ? "with results" : "before a scan";
    // The pseudo-language over the English catalogue, made before the page and its models.
    const InstalledCatalogue catalogue(QStringLiteral(QM_PSEUDO_CATALOGUE));
    ASSERT_TRUE(catalogue.loaded()) << "the pseudo-language's catalogue " << QM_PSEUDO_CATALOGUE
                                    << " could not be read";

    const ModulePage page = screen.open(withResults, kFirstPageSize);
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    ASSERT_NE(page.window, nullptr);
    ASSERT_TRUE(cameToRest(page.window)) << "the page never came to rest";
    const PseudoTextAudit first(*page.window, page.names);

    // Every text the page has in this state, without scrolling: what a list makes only when it is
    // scrolled to is made too.
    resize(*page.window, screen.wholePage);
    ASSERT_TRUE(cameToRest(page.window)) << "the page never came to rest at its whole size";
    const PseudoTextAudit whole(*page.window, page.names);
    QStringList untranslated = first.untranslated() + whole.untranslated();
    untranslated.removeDuplicates();
    untranslated.sort();

    std::cout << "[pseudo-language] " << screen.name << ", " << state << ": " << whole.texts() << " texts, "
              << untranslated.size() << " still English; " << first.texts() << " texts at the first size, "
              << first.cut().size() << " cut, " << first.overlapping().size() << " overlapping, "
              << first.outside().size() << " controls cut" << std::endl;
    EXPECT_TRUE(untranslated.isEmpty())
        << screen.name << ", " << state
        << ": texts that still read as English:" << lines(untranslated).toStdString();
    EXPECT_TRUE(first.cut().isEmpty())
        << screen.name << ", " << state
        << ": texts cut at the first size:" << lines(first.cut()).toStdString();
    EXPECT_TRUE(first.overlapping().isEmpty())
        << screen.name << ", " << state
        << ": texts that overlap at the first size:" << lines(first.overlapping()).toStdString();
    EXPECT_TRUE(first.outside().isEmpty())
        << screen.name << ", " << state
        << ": controls cut at the first size:" << lines(first.outside()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ModulePages, PseudoLanguageTest,
                         ::testing::Combine(::testing::ValuesIn(moduleScreens()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ModuleScreen, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WithResults" : "_BeforeAScan");
                         });

// What reads as the pseudo-language, over texts as pages show them.
TEST(PseudoLanguageRules, ATextReadsTranslatedOnlyWhenNothingEnglishIsLeftOutsideItsMarkers)
{
    const QStringList names{QStringLiteral("report.pdf"), QStringLiteral("Print Applet"),
                            QStringLiteral("com.example.alpha")};
    struct Case
    {
        const char* what;
        QString text;
        bool translated;
    };
    const Case cases[] = {
        {"a message", PseudoText::of(QStringLiteral("Scan for junk")), true},
        {"English", QStringLiteral("Scan for junk"), false},
        {"a message with a name filled in",
         PseudoText::of(QStringLiteral("Move %1 to the Trash?"))
             .replace(QStringLiteral("%1"), QStringLiteral("report.pdf")),
         true},
        {"a message beside English", PseudoText::of(QStringLiteral("Freed")) + QStringLiteral(" in Trash"),
         false},
        {"a message filled into another",
         PseudoText::of(QStringLiteral("Freed %1"))
             .replace(QStringLiteral("%1"), PseudoText::of(QStringLiteral("%n items"))),
         true},
        {"a name alone", QStringLiteral("Print Applet"), true},
        {"a name among English", QStringLiteral("Disable Print Applet"), false},
        {"a path that holds a name",
         QStringLiteral("/tmp/home/.local/share/applications/com.example.alpha.desktop"), true},
        {"byte counts and numbers", QStringLiteral("1.5 MB · 999 bytes · 1 byte · 87% · 12:05"), true},
        {"a module title, a browser's name and the product's",
         QStringLiteral("Space Lens · Google Chrome · Quillmere"), true},
        {"a word the pseudo-language leaves as it is", QStringLiteral("KB"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PseudoTextAudit::readsTranslated(c.text, names), c.translated)
            << c.what << ": " << c.text.toStdString();
}

// The audit over small documents: which texts it reads, where a text counts as cut (eliding is no
// leave: none of these texts is one the design lets a longer language cut), which texts overlap and
// which controls leave what shows them.
TEST(PseudoLanguageRules, ATextIsCutOnlyWhereTheDesignAllowsItAndNothingOverlapsOrLeaves)
{
    const QString pseudo = PseudoText::of(QStringLiteral("Scan for junk"));
    struct Case
    {
        const char* what;
        QString qml;
        int texts;
        int untranslated;
        int cut;
        int overlapping = 0;
        int outside = 0;
    };
    const Case cases[] = {
        {"English and the pseudo-language",
         QStringLiteral(R"(Text { text: "Scan for junk" }
             Text { text: "%1" })")
             .arg(pseudo),
         2, 1, 0},
        {"what is not read: a symbol glyph, a hidden text, a transparent one, an empty one",
         QStringLiteral(R"(Text { text: "x"; font.family: "Material Icons" }
             Text { text: "Hidden"; visible: false }
             Item { opacity: 0; Text { text: "Faded" } }
             Text { text: "  " })"),
         0, 0, 0},
        {"the ring's centre title", QStringLiteral(R"(Item {
             property string centerTitle: "Done"
             width: 60; height: 60
             Text { text: parent.centerTitle } })"),
         1, 0, 0},
        {"wider than its frame", QStringLiteral(R"(Text { width: 40; text: "%1" })").arg(pseudo), 1, 0, 1},
        {"wider than its frame, eliding",
         QStringLiteral(R"(Text { width: 40; elide: Text.ElideRight; text: "%1" })").arg(pseudo), 1, 0, 1},
        {"as wide as its frame, eliding",
         QStringLiteral(R"(Text { elide: Text.ElideRight; text: "%1" })").arg(pseudo), 1, 0, 0},
        {"taller than its frame, wrapping",
         QStringLiteral(R"(Text {
             width: 60; height: 14; wrapMode: Text.WordWrap; text: "%1" })")
             .arg(pseudo),
         1, 0, 1},
        {"taller than its frame, at most two lines",
         QStringLiteral(R"(Text {
             width: 60; height: 14; wrapMode: Text.WordWrap; maximumLineCount: 2; text: "%1" })")
             .arg(pseudo),
         1, 0, 1},
        {"cut by a clipping parent, eliding or not",
         QStringLiteral(R"(Item {
             width: 40; height: 40; clip: true
             Text { text: "%1" }
             Text { y: 20; width: 200; elide: Text.ElideRight; text: "%1" } })")
             .arg(pseudo),
         2, 0, 2},
        {"wholly outside a clipping parent: never seen", QStringLiteral(R"(Item {
             width: 40; height: 20; clip: true
             Text { y: 30; text: "Scan for junk" } })"),
         0, 0, 0},
        {"past a list's end along the way it scrolls, and across it",
         QStringLiteral(R"(Flickable {
             width: 200; height: 40; clip: true; contentHeight: 300
             Text { y: 30; text: "%1" }
             Text { y: 250; text: "%1" }
             Text { x: 120; y: 60; text: "%1" } })")
             .arg(pseudo),
         3, 0, 1},
        {"past the window's edge", QStringLiteral(R"(Text { x: 280; text: "%1" })").arg(pseudo), 1, 0, 1},
        {"two texts over each other, and side by side",
         QStringLiteral(R"(Item {
             width: 300; height: 40
             Text { text: "%1" }
             Text { x: 20; text: "%1" }
             Text { y: 20; text: "%2" }
             Text { y: 20; x: 120; text: "%2" } })")
             .arg(pseudo, PseudoText::of(QStringLiteral("Scan"))),
         4, 0, 0, 1},
        {"a badge wider than its column, under the name beside it",
         QStringLiteral(R"(Item {
             width: 300; height: 20
             Item { width: 40; height: 20
                 Rectangle { color: "red"; width: badge.implicitWidth + 14; height: 20
                     Text { id: badge; x: 7; text: "%1" } } }
             Text { x: badge.implicitWidth + 10; text: "%1" } })")
             .arg(PseudoText::of(QStringLiteral("Malware"))),
         2, 0, 0, 1},
        {"a text over a text in a popup: another layer",
         QStringLiteral(R"(Text {
             text: "%1"
             T.Popup { visible: true; width: 200; height: 30; contentItem: Text { text: "%1" } } })")
             .arg(pseudo),
         2, 0, 0},
        {"a control across the window's edge, one wholly past it, one inside, one past a list's end",
         QStringLiteral(R"(T.Button { x: 250; width: 100; height: 20 }
             T.Button { x: 320; width: 100; height: 20 }
             T.Button { width: 100; height: 20 }
             Flickable {
                 width: 200; height: 40; clip: true; contentHeight: 300
                 T.Button { y: 30; width: 100; height: 20 } })"),
         0, 0, 0, 0, 2},
        {"a button pushed past the card it is drawn in, and one inside its card", QStringLiteral(R"(Item {
             width: 100; height: 40
             Rectangle { anchors.fill: parent; color: "white" }
             T.Button { x: 80; width: 40; height: 20 }
             T.Button { width: 40; height: 20 } }
             Item {
             width: 100; height: 40
             Rectangle { anchors.fill: parent; color: "transparent"; border.width: 1 }
             T.Button { x: 60; width: 40; height: 20 } })"),
         0, 0, 0, 0, 1},
        {"a button on a card's padding, and one within it", QStringLiteral(R"(Item {
             width: 100; height: 40
             readonly property real padding: 8
             Rectangle { anchors.fill: parent; color: "white" }
             T.Button { x: 56; y: 8; width: 40; height: 20 }
             T.Button { x: 8; y: 8; width: 40; height: 20 } })"),
         0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray qml = QByteArray(R"(
import QtQuick
import QtQuick.Templates as T
Item {
    readonly property Item page: column
    Column {
        id: column
        )") + c.qml.toUtf8() + "\n    }\n}\n";
        ScreenHarness screen;
        ASSERT_TRUE(screen.open(qml.constData(), {}, QSize(300, 200)))
            << screen.errors().join('\n').toStdString();
        const PseudoTextAudit audit(*screen.window(), {});
        EXPECT_EQ(audit.texts(), c.texts);
        EXPECT_EQ(audit.untranslated().size(), c.untranslated) << lines(audit.untranslated()).toStdString();
        EXPECT_EQ(audit.cut().size(), c.cut) << lines(audit.cut()).toStdString();
        EXPECT_EQ(audit.overlapping().size(), c.overlapping) << lines(audit.overlapping()).toStdString();
        EXPECT_EQ(audit.outside().size(), c.outside) << lines(audit.outside()).toStdString();
    }
}

// German's words for the junk kinds (the first wider than a card's column) and for the units of a size
// (wider still), over the English catalogue.
class GermanKindTitles : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        // Sizes with their unit written out, wider than a card's column at the smallest window.
        if (qstrcmp(context, "Formatting") == 0) {
            static const QHash<QByteArray, QString> units{
                {"%1 KB", QStringLiteral("%1 Kilobyte belegter Speicherplatz")},
                {"%1 MB", QStringLiteral("%1 Megabyte belegter Speicherplatz")},
                {"%1 GB", QStringLiteral("%1 Gigabyte belegter Speicherplatz")}};
            return units.value(sourceText);
        }
        if (qstrcmp(context, "JunkKind") != 0)
            return {};
        static const QHash<QByteArray, QString> titles{
            {"User Caches", QStringLiteral("Zwischenspeicher des Benutzers")},
            {"Application Logs", QStringLiteral("Protokolldateien der Programme")},
            {"Saved App State", QStringLiteral("Gespeicherter Programmzustand")},
            {"Developer Caches", QStringLiteral("Zwischenspeicher der Entwicklungswerkzeuge")},
            {"App Leftovers", QStringLiteral("Überreste entfernter Programme")}};
        return titles.value(sourceText);
    }
    bool isEmpty() const override { return false; }
};

// Smart Scan's cards with German-length titles and sizes, at the window's first size and at its smallest:
// each title shows whole inside its card, and each card's select box stays inside its card's padding,
// where a click reaches it, however long the size under it. Prints each card's layout.
TEST(PseudoLanguageRules, ACardHoldsItsTitleAndItsSelectBoxInALongerLanguage)
{
    GermanKindTitles german;
    QCoreApplication::installTranslator(&german);
    const auto removeGerman = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    const auto& screens = moduleScreens();
    const auto smartScan = std::find_if(screens.begin(), screens.end(), [](const ModuleScreen& screen) {
        return std::string_view(screen.name) == "SmartScan";
    });
    ASSERT_NE(smartScan, screens.end());
    // The page at the window's first size, and at its smallest (1000 by 660).
    for (const QSize size : {kFirstPageSize, QSize(772, 632)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const ModulePage page = smartScan->open(true, size);
        ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
        ASSERT_TRUE(cameToRest(page.window));
        const PseudoTextAudit audit(*page.window, page.names);
        int cards = 0;
        QList<QQuickItem*> items;
        for (QList<QQuickItem*> pending{page.window->contentItem()}; !pending.isEmpty();) {
            QQuickItem* each = pending.takeFirst();
            items.append(each);
            pending.append(each->childItems());
        }
        for (const QQuickItem* card : items) {
            if (!card->objectName().startsWith(QLatin1String("categoryCard:")) || !card->isVisible())
                continue;
            ++cards;
            const auto* title = card->property("titleText").value<QQuickItem*>();
            const auto* box = card->property("toggleButton").value<QQuickItem*>();
            ASSERT_NE(title, nullptr);
            ASSERT_NE(box, nullptr);
            const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            const QRectF titleRect = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
            const QRectF boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
            std::cout << "[german cards] " << size.width() << "x" << size.height() << " "
                      << card->objectName().toStdString() << ": card " << cardRect.width() << " x "
                      << cardRect.height() << " at " << cardRect.x() << "; title \""
                      << title->property("text").toString().toStdString() << "\" " << titleRect.width()
                      << " wide in " << title->property("lineCount").toInt() << " line(s); box at "
                      << boxRect.x() << ".." << boxRect.right() << std::endl;
            EXPECT_TRUE(cardRect.contains(titleRect)) << card->objectName().toStdString();
            EXPECT_FALSE(title->property("truncated").toBool()) << card->objectName().toStdString();
        }
        EXPECT_GE(cards, 2) << "the fixture shows too few cards";
        EXPECT_TRUE(audit.outside().isEmpty()) << lines(audit.outside()).toStdString();
        EXPECT_TRUE(audit.overlapping().isEmpty()) << lines(audit.overlapping()).toStdString();
    }
}

// Large & Old's search settings and Scan button in a page too narrow for them side by side, as a longer
// language makes them: they wrap onto further lines, and no control leaves the window.
TEST(PseudoLanguageRules, ARowOfControlsWrapsRatherThanLeaveTheWindow)
{
    const PseudoCatalogue catalogue;
    ASSERT_TRUE(catalogue.loaded());
    const auto& screens = moduleScreens();
    const auto largeFiles = std::find_if(screens.begin(), screens.end(), [](const ModuleScreen& screen) {
        return std::string_view(screen.name) == "LargeAndOld";
    });
    ASSERT_NE(largeFiles, screens.end());
    const ModulePage page = largeFiles->open(false, QSize(680, 672));
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    ASSERT_TRUE(cameToRest(page.window));
    const PseudoTextAudit audit(*page.window, page.names);
    EXPECT_TRUE(audit.outside().isEmpty()) << lines(audit.outside()).toStdString();
}

// A confirmation's buttons in a language longer than English: German's wording of a clean's button and
// the pseudo-language's of the longest English one show whole, the card growing as they wrap; what a
// destructive button does is never cut.
TEST(PseudoLanguageRules, AConfirmationShowsItsButtonsWhole)
{
    const QString texts[] = {QStringLiteral("133.7 MB in den Papierkorb verschieben"),
                             PseudoText::of(QStringLiteral("Uninstall (asks for password)"))};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray qml = QStringLiteral(R"(
import QtQuick
import Quillmere.Design
Item {
    readonly property Item page: holder
    Item {
        id: holder
        readonly property ConfirmationDialog dialog: dialog
        anchors.fill: parent
        ConfirmationDialog {
            id: dialog
            shown: true
            title: "%1"
            message: "%1"
            destructiveText: "%2"
        }
    }
}
)")
                                   .arg(PseudoText::of(QStringLiteral("Move %n items to the Trash?")), text)
                                   .toUtf8();
        ScreenHarness screen;
        ASSERT_TRUE(screen.open(qml.constData(), {}, kFirstPageSize))
            << screen.errors().join('\n').toStdString();
        QObject* dialog = screen.pageObject("dialog");
        ASSERT_TRUE(screen.settle([&] { return dialog->property("opened").toBool(); }));
        ASSERT_TRUE(cameToRest(screen.window()));
        const PseudoTextAudit audit(*screen.window(), {});
        EXPECT_EQ(audit.texts(), 4);
        EXPECT_TRUE(audit.cut().isEmpty()) << lines(audit.cut()).toStdString();
        EXPECT_TRUE(audit.overlapping().isEmpty()) << lines(audit.overlapping()).toStdString();
        EXPECT_TRUE(audit.outside().isEmpty()) << lines(audit.outside()).toStdString();
    }
}

} // namespace
} // namespace qm::test
