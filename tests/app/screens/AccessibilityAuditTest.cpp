// Every module page offscreen with the platform's accessibility on, as a screen reader finds it before
// a scan and with results: each control a user can act on has a name, and controls a user must tell
// apart read apart; each check box says it is one, works the page's selection both ways a reader works
// it and says what its row shows; each text the page shows is read with what it shows; each dialog is
// named and read once. Each case prints its counts, so a change can be measured before and after.
#include "AccessibilityAudit.h"

#include "ModulePages.h"
#include "ScreenHarness.h"
#include "ScreenReaderSwitch.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace qm::test {
namespace {

// Joins `list` into one block with each entry on its own line indented by two spaces, for a
// failure message. An empty list still yields a line break and two spaces, so the message ends
// without entries.
QString lines(const QStringList& list)
{
    return QStringLiteral("\n  ") + list.join(QStringLiteral("\n  "));
}

// Parameterised on a module screen and whether it shows results. It holds no state of its own:
// each case reads both values through GetParam.
class AccessibilityAuditTest : public ::testing::TestWithParam<std::tuple<ModuleScreen, bool>>
{
};

// The object-name prefixes of the segmented switches the pages choose with, one group each: the Files
// page's tools, the Protection page's tabs, the Applications page's sort.
const QStringList kChoices{QStringLiteral("segment:"), QStringLiteral("tabSegment:"),
                           QStringLiteral("sortBy")};

// Switches the reader on, opens the page, waits for it to settle, then builds one audit and reads
// every list from it. `checkBoxes` comes after the reading calls because it works the page's boxes
// and changes the page while it runs. By the header, the other lists were gathered when the audit
// was made.
TEST_P(AccessibilityAuditTest, EveryControlIsNamedEveryCheckBoxWorksAndEveryTextIsRead)
{
    // The structured binding holds references into the tuple that gtest keeps for this case, so
    // nothing is copied.
    const auto& [screen, withResults] = GetParam();
    const char* state = withResults ? "with results" : "before a scan";
    // On before the page loads: controls name themselves as they are completed.
    const ScreenReaderSwitch reader;
    // Without accessibility on, the window's items carry no accessible interfaces, and every rule
    // below would read an empty tree. The case therefore stops here rather than report false
    // faults.
    ASSERT_TRUE(reader.isOn()) << "the platform's accessibility could not be switched on";

    // `page.failure` holds a reason when the page could not be opened. A null window is checked
    // separately before the audit dereferences it at the constructor call below.
    const ModulePage page = screen.open(withResults, screen.wholePage);
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    ASSERT_NE(page.window, nullptr);
    // The audit reads the tree once, when it is made, so the page must be settled before that
    // point.
    ASSERT_TRUE(cameToRest(page.window)) << "the page never came to rest";

    // `page` lives until the end of this case, so the window outlives the audit as the audit
    // requires.
    AccessibilityAudit audit(*page.window);
    const QStringList unnamed = audit.unnamedControls();
    const QStringList twins = audit.twins();
    const QStringList hidden = audit.hiddenTexts();
    const QStringList unstated = audit.unstatedChoices(kChoices);
    const QStringList dialogs = audit.dialogs();
    const QStringList silent = audit.silentStops();
    // `page.selection` returns a fingerprint of the model's selection, read before and after each
    // action. `page.selectors` lists the object-name prefixes of items that must carry a check
    // box.
    const QStringList checkBoxes = audit.checkBoxes(page.selection, page.selectors);
    // One line of counts per case, printed whether it passes or not. `checkBoxCount` is read after
    // `checkBoxes`, which fills the boxes it counts.
    std::cout << "[accessibility] " << screen.name << ", " << state << ": " << audit.controls()
              << " controls, " << unnamed.size() << " without a name, " << twins.size()
              << " groups read alike; " << audit.checkBoxCount() << " check boxes, " << checkBoxes.size()
              << " faults; " << audit.exposedTexts() << " texts read, " << hidden.size() << " not read; "
              << unstated.size() << " choices or values without their state; " << dialogs.size()
              << " dialog faults; " << silent.size() << " silent Tab stops" << std::endl;

    // EXPECT rather than ASSERT, so that one run reports every kind of fault on the page, not just
    // the first.
    EXPECT_TRUE(unnamed.isEmpty()) << screen.name << ", " << state
                                   << ": controls a screen reader cannot name:"
                                   << lines(unnamed).toStdString();
    EXPECT_TRUE(twins.isEmpty()) << screen.name << ", " << state
                                 << ": controls a screen reader cannot tell apart:"
                                 << lines(twins).toStdString();
    EXPECT_TRUE(checkBoxes.isEmpty())
        << screen.name << ", " << state
        << ": selections a screen reader cannot hear or change:" << lines(checkBoxes).toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << screen.name << ", " << state
                                  << ": texts a screen reader does not read:" << lines(hidden).toStdString();
    EXPECT_TRUE(unstated.isEmpty()) << screen.name << ", " << state
                                    << ": choices and values a screen reader cannot tell:"
                                    << lines(unstated).toStdString();
    EXPECT_TRUE(dialogs.isEmpty()) << screen.name << ", " << state
                                   << ": dialogs a screen reader misreads:" << lines(dialogs).toStdString();
    EXPECT_TRUE(silent.isEmpty()) << screen.name << ", " << state
                                  << ": Tab stops a screen reader says nothing at:"
                                  << lines(silent).toStdString();
}

// Runs the case for every module screen in both states. The name builder appends `_WithResults` or
// `_BeforeAScan` to the screen's name, so each instance is found and filtered by name.
INSTANTIATE_TEST_SUITE_P(ModulePages, AccessibilityAuditTest,
                         ::testing::Combine(::testing::ValuesIn(moduleScreens()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ModuleScreen, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WithResults" : "_BeforeAScan");
                         });

// A suite of its own with the same parameters, so the press cases can be run or filtered apart
// from the audit cases.
class AccessibilityPressTest : public ::testing::TestWithParam<std::tuple<ModuleScreen, bool>>
{
};

// Every push button a page shows clicks when a screen reader presses it (its accessible press action),
// not only under the pointer. Each button on a page of its own, opened anew, since a press changes it.
TEST_P(AccessibilityPressTest, EveryPushButtonClicksWhenAReaderPressesIt)
{
    // Same parameter unpacking as the audit case above.
    const auto& [screen, withResults] = GetParam();
    const char* state = withResults ? "with results" : "before a scan";
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn()) << "the platform's accessibility could not be switched on";
    // Collects every press fault across all openings of the page, so the case reports them
    // together.
    QStringList failures;
    // Holds the index of the last push button seen on the latest opening. It starts at 0 so the
    // first pass always runs.
    int buttons = 0;
    // Each pass reopens the page, since a press changes it, and presses only the button at
    // `place`. With three buttons: pass 0 sets `buttons` to 2 and presses the first; passes 1 and
    // 2 press the others; at place 3 the loop stops. With no buttons, `buttons` becomes −1 and
    // nothing is pressed. The bound of 100 caps the passes.
    for (int place = 0; place <= buttons && place < 100; ++place) {
        const ModulePage page = screen.open(withResults, screen.wholePage);
        ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
        ASSERT_TRUE(cameToRest(page.window)) << "the page never came to rest";
        // A fresh audit for each opening: the previous one's items belonged to a page that is
        // gone.
        const AccessibilityAudit audit(*page.window);
        const QList<QQuickItem*> shown = audit.pushButtons();
        // Recounted on every opening, so the loop's bound follows the page as it shows now.
        buttons = int(shown.size()) - 1;
        // A reopened page may show fewer buttons than the last one did. The check keeps `at`
        // within range.
        if (place < shown.size())
            if (const QString failure = AccessibilityAudit::press(shown.at(place)); !failure.isEmpty())
                failures.append(failure);
    }
    // Reports `buttons + 1`, the count from the last opening, which is the number of presses tried
    // when the count stayed the same.
    std::cout << "[press] " << screen.name << ", " << state << ": " << buttons + 1
              << " push buttons pressed, " << failures.size() << " faults" << std::endl;
    EXPECT_TRUE(failures.isEmpty()) << screen.name << ", " << state
                                    << ": push buttons a screen reader cannot press:"
                                    << lines(failures).toStdString();
}

// Same parameters and naming as the audit suite, so the two suites list their instances alike.
INSTANTIATE_TEST_SUITE_P(ModulePages, AccessibilityPressTest,
                         ::testing::Combine(::testing::ValuesIn(moduleScreens()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ModuleScreen, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WithResults" : "_BeforeAScan");
                         });

// A small document for a rule's case: `qml` inside a column of a host that keeps a selection.
QByteArray hostDocument(const char* qml)
{
    // Wraps `qml` in a root Item with a Column. `picked` is the selection the cases' boxes change,
    // `asked` counts requests the model ignores, and `page` points at the column. The text after
    // `qml` closes the Column and then the root.
    return QByteArray(R"(
import QtQuick
import QtQuick.Templates as T
import Quillmere.Design as Design
Item {
    id: host
    property int picked: 0
    // How often a box asked the model for a change it refused.
    property int asked: 0
    readonly property Item page: column
    Column {
        id: column
        )") +
           qml + "\n    }\n}\n";
}

// The audit's own rules over small documents, read as Qt 6.4 builds their tree: what each rule asks
// for, what it lets pass, and where Qt does not give what QML asks of it.
TEST(AccessibilityAuditRules, EachRuleFindsItsFaultAndPassesWhatAReaderHears)
{
    // The counts one document should give for each list. `twins`, `dialogs` and `silent` default
    // to zero, so most cases name only the first three.
    struct Case
    {
        const char* what;
        const char* qml;
        int unnamed;
        int checkBoxFaults;
        int hidden;
        int twins = 0;
        int dialogs = 0;
        int silent = 0;
    };
    // Each entry is a rule's fault and its passing form side by side. For example, a button with
    // neither text nor name expects one unnamed control. It also expects one hidden text, because
    // its label is read through the button, yet the button says nothing. A popup's unnamed dialog
    // around a named one expects two dialog faults: one without a name and one inside another.
    const Case cases[] = {
        {"a bare text", R"(Text { text: "Hello" })", 0, 0, 1},
        {"a text read as static text by its text", R"(Text {
             text: "Hello"; Accessible.role: Accessible.StaticText; Accessible.name: text })",
         0, 0, 0},
        {"a static text named otherwise", R"(Text {
             text: "Hello"; Accessible.role: Accessible.StaticText; Accessible.name: "Goodbye" })",
         0, 0, 1},
        {"markup read without its tags", R"(Text {
             textFormat: Text.StyledText; text: "<b>Hello</b> there"
             Accessible.role: Accessible.StaticText; Accessible.name: "Hello there" })",
         0, 0, 0},
        {"a symbol glyph", R"(Text { text: "x"; font.family: "Material Icons" })", 0, 0, 0},
        {"a button named by its text, its label inside it", R"(T.AbstractButton {
             width: 40; height: 20; text: "Go"; contentItem: Text { text: "Go" } })",
         0, 0, 0},
        {"a button without text or name, its label unread", R"(T.AbstractButton {
             width: 40; height: 20; contentItem: Text { text: "Go" } })",
         1, 0, 1},
        {"a slider without a name", R"(T.Slider { width: 100; height: 20 })", 1, 0, 0},
        {"a field that takes typing outside the tree", R"(TextInput { width: 100; height: 20 })", 1, 0, 0},
        {"ignored texts a named button covers", R"(Item {
             width: 200; height: 40
             T.AbstractButton { anchors.fill: parent; Accessible.name: "Disk: what fills it" }
             Column {
                 anchors.fill: parent
                 Text { text: "Disk"; Accessible.ignored: true }
                 Text { text: "what fills it"; Accessible.ignored: true }
             } })",
         0, 0, 0},
        {"an ignored text nothing covers", R"(Text { text: "Lost"; Accessible.ignored: true })", 0, 0, 1},
        {"a check box bound to the selection", R"(Item {
             objectName: "pick"; width: 16; height: 16
             Accessible.role: Accessible.CheckBox; Accessible.name: "Pick"
             Accessible.checked: host.picked === 1
             Accessible.onToggleAction: host.picked ^= 1
             Accessible.onPressAction: host.picked ^= 1 })",
         0, 0, 0},
        // Qt 6.4 gives a control its own role once accessibility is on, whatever QML set.
        {"a button given the check-box role", R"(T.AbstractButton {
             objectName: "pick"; width: 16; height: 16
             Accessible.role: Accessible.CheckBox; Accessible.name: "Pick"
             Accessible.checked: host.picked === 1
             onClicked: host.picked ^= 1 })",
         0, 1, 0},
        // Both actions turn the box's own checked state and never reach the model.
        {"a check box with a checked state of its own", R"(T.CheckBox {
             objectName: "pick"; width: 16; height: 16; text: "Pick"
             onToggled: host.picked ^= 1 })",
         0, 2, 0},
        {"a check box whose state does not follow the selection", R"(Item {
             objectName: "pick"; width: 16; height: 16
             Accessible.role: Accessible.CheckBox; Accessible.name: "Pick"; Accessible.checked: false
             Accessible.onToggleAction: host.picked ^= 1
             Accessible.onPressAction: host.picked ^= 1 })",
         0, 2, 0},
        {"a check box that is not checkable", R"(Item {
             objectName: "pick"; width: 16; height: 16
             Accessible.role: Accessible.CheckBox; Accessible.name: "Pick"; Accessible.checkable: false
             Accessible.checked: host.picked === 1
             Accessible.onToggleAction: host.picked ^= 1
             Accessible.onPressAction: host.picked ^= 1 })",
         0, 1, 0},
        {"the design's selection box, the model taking the change", R"(Design.SelectionCheck {
             objectName: "pick"; width: 16; height: 16; Accessible.name: "Pick"
             selected: host.picked === 1
             onClicked: host.picked ^= 1 })",
         0, 0, 0},
        // Asked by a reader and by a click alike, the model keeps the selection: no fault of the box.
        {"the design's selection box, the model refusing the change", R"(Design.SelectionCheck {
             objectName: "pick"; width: 16; height: 16; Accessible.name: "Pick"
             selected: host.picked === 1
             onClicked: ++host.asked })",
         0, 0, 0},
        {"a selection box a click turns but a reader's actions never reach", R"(T.CheckBox {
             objectName: "pick"; width: 16; height: 16; text: "Pick"
             checked: host.picked === 1
             nextCheckState: function() { return checkState }
             Accessible.onToggleAction: {}
             Accessible.onPressAction: {}
             onClicked: host.picked ^= 1 })",
         0, 2, 0},
        // Each change makes a new list, and the box with it.
        {"a row its own action makes anew", R"(Repeater {
             model: [{ picked: host.picked }]
             Design.SelectionCheck {
                 objectName: "pick"; width: 16; height: 16; Accessible.name: "Pick"
                 selected: host.picked === 1
                 onClicked: host.picked ^= 1 } })",
         0, 2, 0},
        // The box that selects all makes every row anew; the rows are worked as the page shows them then.
        {"rows another box's action makes anew", R"(Item {
             id: list
             width: 100; height: 60
             property int made: 0
             Design.SelectionCheck {
                 objectName: "pickAll"; width: 16; height: 16; Accessible.name: "All"
                 selected: host.picked === 3
                 onClicked: { host.picked = host.picked === 3 ? 0 : 3; ++list.made }
             }
             Column {
                 y: 20
                 Repeater {
                     model: [{ bit: 1, made: list.made }, { bit: 2, made: list.made }]
                     Design.SelectionCheck {
                         required property var modelData
                         objectName: "pick"; width: 16; height: 16; Accessible.name: "Pick " + modelData.bit
                         selected: (host.picked & modelData.bit) !== 0
                         onClicked: host.picked ^= modelData.bit
                     }
                 }
             } })",
         0, 0, 0},
        {"two check boxes a reader hears alike", R"(Repeater {
             model: 2
             Design.SelectionCheck {
                 objectName: "pick"; width: 16; height: 16; Accessible.name: "photos.zip" } })",
         0, 0, 0, 1},
        {"two check boxes of one name told apart by their descriptions", R"(Repeater {
             model: ["Downloads", "Backup"]
             Design.SelectionCheck {
                 required property string modelData
                 objectName: "pick"; width: 16; height: 16; Accessible.name: "photos.zip"
                 Accessible.description: modelData } })",
         0, 0, 0},
        {"a check box whose row shows a size it does not say", R"(Row {
             Design.SelectionCheck { objectName: "pick"; width: 16; height: 16; Accessible.name: "a.zip" }
             Design.TextLabel { text: "1.2 MB" } })",
         0, 0, 1},
        {"a check box that says the size its row shows", R"(Row {
             Design.SelectionCheck {
                 objectName: "pick"; width: 16; height: 16; Accessible.name: "a.zip"
                 Accessible.description: "1.2 MB" }
             Design.TextLabel { text: "1.2 MB" } })",
         0, 0, 0},
        {"a figure inside a button its name does not say", R"(T.AbstractButton {
             width: 80; height: 40; text: "Music"
             contentItem: Column { Text { text: "Music" } Text { text: "33 KB" } } })",
         0, 0, 1},
        {"a figure inside a button its description says", R"(T.AbstractButton {
             width: 80; height: 40; text: "Music"; Accessible.description: "33 KB, 28%"
             contentItem: Column { Text { text: "Music" } Text { text: "33 KB · 28%" } } })",
         0, 0, 0},
        {"a selectable text field without a role or name", R"(TextEdit {
             width: 200; height: 20; readOnly: true; text: "https://example.com/guide" })",
         0, 0, 1},
        {"a read-only line read as static text", R"(TextInput {
             width: 200; height: 20; readOnly: true; text: "/home/user/file"
             Accessible.role: Accessible.StaticText; Accessible.name: text })",
         0, 0, 0},
        {"a popup's own unnamed dialog around the named card", R"(T.Popup {
             visible: true; width: 100; height: 50
             contentItem: Item { Accessible.role: Accessible.Dialog; Accessible.name: "Title" } })",
         0, 0, 0, 0, 2},
        {"the design's alert, read once by its title", R"(Design.AlertPopup {
             title: "Title"; message: "What happened"; visible: true })",
         0, 0, 0},
        // A row read as the check box, its inner box ignored: Tab must not stop on the inner one too.
        {"an ignored box inside its row that still takes Tab", R"(Design.SelectionCheck {
             objectName: "pick"; width: 120; height: 20; Accessible.name: "Cookies"
             selected: host.picked === 1
             onClicked: host.picked ^= 1
             contentItem: Design.SelectionCheck {
                 selected: host.picked === 1; Accessible.ignored: true
                 onClicked: host.picked ^= 1 } })",
         0, 0, 0, 0, 0, 1},
        {"an ignored box inside its row that Tab passes", R"(Design.SelectionCheck {
             objectName: "pick"; width: 120; height: 20; Accessible.name: "Cookies"
             selected: host.picked === 1
             onClicked: host.picked ^= 1
             contentItem: Design.SelectionCheck {
                 selected: host.picked === 1; Accessible.ignored: true; focusPolicy: Qt.NoFocus
                 onClicked: host.picked ^= 1 } })",
         0, 0, 0},
    };
    // Switched on once, before any case's items are made, and kept on for every case in the loop.
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    // Each case gets a harness of its own with a 300 by 200 window, so no document's items or
    // selection carry over to the next.
    for (const Case& c : cases) {
        // Labels any failure below with the case's description.
        SCOPED_TRACE(c.what);
        // Kept in a named variable so that the pointer passed to `open` stays valid while the
        // harness reads it.
        const QByteArray qml = hostDocument(c.qml);
        ScreenHarness screen;
        ASSERT_TRUE(screen.open(qml.constData(), {}, QSize(300, 200)))
            << screen.errors().join('\n').toStdString();
        AccessibilityAudit audit(*screen.window());
        // The selection is read as the string form of `picked`. The prefix `pick` also matches
        // `pickAll`, so the select-all box must carry a check box as well. Per the header, the
        // other lists were gathered when the audit was made, so working the boxes first does not
        // change them.
        const QStringList boxes = audit.checkBoxes(
            [&] { return screen.host()->property("picked").toString(); }, {QStringLiteral("pick")});
        // Each mismatch prints the offending lines, so a failing case shows which items the rule
        // named.
        EXPECT_EQ(audit.unnamedControls().size(), c.unnamed) << lines(audit.unnamedControls()).toStdString();
        EXPECT_EQ(boxes.size(), c.checkBoxFaults) << lines(boxes).toStdString();
        EXPECT_EQ(audit.hiddenTexts().size(), c.hidden) << lines(audit.hiddenTexts()).toStdString();
        EXPECT_EQ(audit.twins().size(), c.twins) << lines(audit.twins()).toStdString();
        EXPECT_EQ(audit.dialogs().size(), c.dialogs) << lines(audit.dialogs()).toStdString();
        EXPECT_EQ(audit.silentStops().size(), c.silent) << lines(audit.silentStops()).toStdString();
    }
}

// The rule for choices and values over small documents: segments read as push buttons, a pair of the
// design's segments, a group with none checked, and sliders with and without their range and unit.
TEST(AccessibilityAuditRules, ChoicesAndValuesSayTheirState)
{
    // Each document with the number of faults `unstatedChoices` should report for the `segment:`
    // group.
    struct Case
    {
        const char* what;
        const char* qml;
        int faults;
    };
    // Two segments read as push buttons give three faults: one for each segment that is neither a
    // radio button nor a page tab, and one for the group having no segment checked. A slider
    // passed over without its range and description gives two. The last slider supplies
    // `minimumValue`, `maximumValue` and a description, and gives none.
    const Case cases[] = {
        {"segments read as push buttons", R"(Row {
             T.AbstractButton { objectName: "segment:A"; width: 20; height: 20; text: "A" }
             T.AbstractButton { objectName: "segment:B"; width: 20; height: 20; text: "B" } })",
         3},
        {"the design's segments, one chosen", R"(Row {
             Design.SegmentChoice { objectName: "segment:A"; text: "A"; chosen: true }
             Design.SegmentChoice { objectName: "segment:B"; text: "B" } })",
         0},
        {"the design's segments, none chosen", R"(Row {
             Design.SegmentChoice { objectName: "segment:A"; text: "A" }
             Design.SegmentChoice { objectName: "segment:B"; text: "B" } })",
         1},
        {"a slider as Qt 6.4 hands it over", R"(T.Slider {
             width: 100; height: 20; from: 10; to: 2000; value: 100; Accessible.name: "Min size" })",
         2},
        {"a slider with its range and unit", R"(T.Slider {
             width: 100; height: 20; from: 10; to: 2000; value: 100; Accessible.name: "Min size"
             Accessible.description: "100 MB"
             readonly property real minimumValue: from
             readonly property real maximumValue: to })",
         0},
    };
    // On before any case's items are made, as the audit requires.
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness per case, so no segment or slider from an earlier document remains in
        // the window.
        ScreenHarness screen;
        // The QByteArray returned by `hostDocument` lives until the end of the full expression, so
        // its data stays valid through `open`.
        ASSERT_TRUE(screen.open(hostDocument(c.qml).constData(), {}, QSize(300, 200)))
            << screen.errors().join('\n').toStdString();
        AccessibilityAudit audit(*screen.window());
        // Only the `segment:` prefix is audited, matching the object names these documents use.
        // Sliders are checked regardless of prefix.
        const QStringList faults = audit.unstatedChoices({QStringLiteral("segment:")});
        EXPECT_EQ(faults.size(), c.faults) << lines(faults).toStdString();
    }
}

} // namespace
} // namespace qm::test
