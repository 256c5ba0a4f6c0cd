// Every module page offscreen with the platform's accessibility on, as a screen reader finds it before
// a scan and with results: each control a user can act on has a name, each check box says it is one and
// works the page's selection both ways a reader works it, and each text the page shows is read as static
// text with what it shows. Each case prints its counts, so a change can be measured before and after.
#include "AccessibilityAudit.h"

#include "ApplicationsScreenHarness.h"
#include "BatteryScreenFixture.h"
#include "CleanupScreenHarness.h"
#include "CloudScreenHarness.h"
#include "DiskScreenHarness.h"
#include "FilesScreenHarness.h"
#include "HealthScreenFixture.h"
#include "PerformanceScreenHarness.h"
#include "ProtectionScreenHarness.h"
#include "ScreenReaderSwitch.h"
#include "SmartScanScreenHarness.h"
#include "SpaceLensScreenHarness.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

namespace qm::test {
namespace {

constexpr qint64 kGB = 1'000'000'000;
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// A module page brought to the state a case audits.
struct AuditedPage
{
    // The harness or fixture that holds the page and its models.
    std::shared_ptr<void> fixture;
    QQuickWindow* window = nullptr;
    // What the page has selected, read from its model; empty where the page selects nothing.
    std::function<QString()> selection;
    // Object-name prefixes of the items the page selects with.
    QStringList selectors;
    // Why the state was not reached; empty when it was.
    QString failure;
};

AuditedPage failed(const QString& why)
{
    AuditedPage page;
    page.failure = why;
    return page;
}

QString loaded(QObject* loader)
{
    auto* item = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
    return item != nullptr ? item->objectName() : QString();
}

// Every shown item of `window` whose object name starts with `prefix`.
QList<QQuickItem*> named(QQuickWindow* window, const QString& prefix)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->objectName().startsWith(prefix))
            found.append(item);
        pending.append(item->childItems());
    }
    return found;
}

void collectAnimations(QObject* object, QList<QObject*>& out)
{
    for (QObject* child : object->children()) {
        // Items come through the item tree, where a page's delegates live too.
        if (qobject_cast<QQuickItem*>(child) != nullptr)
            continue;
        if (child->inherits("QQuickAbstractAnimation"))
            out.append(child);
        collectAnimations(child, out);
    }
}

// Whether an animation that ends (an appearance, an expansion; not a spinner) still runs in `window`.
bool animating(QQuickWindow* window)
{
    QList<QObject*> animations;
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        collectAnimations(item, animations);
        pending.append(item->childItems());
    }
    return std::any_of(animations.begin(), animations.end(), [](const QObject* animation) {
        return animation->property("running").toBool() && animation->property("loops").toInt() > 0;
    });
}

// Runs the event loop until what appears has appeared, or 30 s pass (a generous bound, never a
// measurement). A page may hold a scan on purpose, so the pool is not waited for.
bool cameToRest(QQuickWindow* window)
{
    QElapsedTimer bound;
    bound.start();
    while (animating(window) && bound.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !animating(window) && QQuickTest::qWaitForPolish(window);
}

QString count(int items, qint64 bytes)
{
    return QStringLiteral("%1 selected, %2 bytes").arg(QString::number(items), QString::number(bytes));
}

QString count(int items, const QString& size)
{
    return QStringLiteral("%1 selected, %2").arg(QString::number(items), size);
}

// Junk in each of Cleanup's and Smart Scan's kinds that preselect and one that does not.
void junk(FixtureHome& home)
{
    home.file(".cache/big.bin", 90'000);
    home.file(".cache/com.example.cache/data.bin", 30'000);
    home.file(".npm/_logs/run.log", 9'000);
    home.file(".npm/_cacache/index-v5/entry", 20'000);
}

AuditedPage cleanup(bool withResults)
{
    auto h = std::make_shared<CleanupScreenHarness>();
    if (withResults)
        junk(h->home());
    if (!h->open(QSize(820, 1500)))
        return failed(h->errors().join(QLatin1Char('\n')));
    CleanupViewModel& model = h->model();
    AuditedPage page{h,
                     h->window(),
                     [&model] { return count(model.selectedCount(), model.selectedBytes()); },
                     {QStringLiteral("categoryCheckbox"), QStringLiteral("itemCheckbox")},
                     {}};
    if (withResults) {
        model.scan(false);
        if (!h->settle([&] {
                return model.phase() == CleanupViewModel::Phase::results &&
                       loaded(h->pageObject("content")) == QStringLiteral("resultsState");
            }))
            return failed(QStringLiteral("the scan never showed its results"));
        // Every category open, so its rows show.
        for (QQuickItem* section : named(h->window(), QStringLiteral("section:")))
            section->setProperty("expanded", true);
    }
    return page;
}

AuditedPage smartScan(bool withResults)
{
    auto h = std::make_shared<SmartScanScreenHarness>();
    if (withResults)
        junk(h->home());
    else
        h->scanGate().arm(FsStep::List);
    if (!h->open(QSize(1040, 1700)))
        return failed(h->screen().errors().join(QLatin1Char('\n')));
    SmartScanViewModel& model = h->model();
    AuditedPage page{h,
                     h->screen().window(),
                     [&model] { return count(model.selectedCount(), model.selectedBytes()); },
                     {QStringLiteral("categoryCard:")},
                     {}};
    // The page scans as it opens: held at its first listing, or run to its results.
    const bool reached = withResults ? h->settle([&] {
        return model.phase() == SmartScanViewModel::Phase::results && h->health().hasResult();
    })
                                     : h->settle([&] { return h->scanGate().holding(); });
    return reached ? page : failed(QStringLiteral("the first scan never reached the state"));
}

AuditedPage privacy(bool withResults)
{
    auto h = std::make_shared<ProtectionScreenHarness>();
    if (withResults) {
        h->cacheFolder("google-chrome", 30'000);
        h->chromiumProfile("google-chrome", "Default", 40'000, 20'000);
    }
    if (!h->open(QSize(820, 1100)))
        return failed(h->screen().errors().join(QLatin1Char('\n')));
    if (withResults && !h->scanPrivacy())
        return failed(QStringLiteral("the privacy scan never ended"));
    PrivacyViewModel& model = h->privacy();
    return {h,
            h->screen().window(),
            [&model] { return count(model.selectedCount(), model.formattedSelected()); },
            {QStringLiteral("selectButton")},
            {}};
}

AuditedPage malware(bool withResults)
{
    auto h = std::make_shared<ProtectionScreenHarness>();
    MalwareScreenHarness& fixture = h->malwareFixture();
    if (!h->open(QSize(820, 1100)))
        return failed(h->screen().errors().join(QLatin1Char('\n')));
    h->screen().click(h->screen().find(QStringLiteral("tabSegment:Malware")));
    if (!h->screen().settle(
            [&] { return loaded(h->screen().pageObject("content")) == QStringLiteral("malwareScanner"); }))
        return failed(QStringLiteral("the Malware tab never showed"));
    if (withResults) {
        // One finding of the user's own, which the page selects, and one of the system's, which the
        // helper removes.
        fixture.setHelperInstalled(true);
        ThreatFinding own;
        own.threat = QStringLiteral("Adware.Example");
        own.url = fixture.home().file(fixture.home().dataHome() / "example" / "payload", 5'000).parent_path();
        own.removable = true;
        own.bytes = 8'192;
        own.methods = {DetectionMethod::persistenceHeuristic};
        ThreatFinding system;
        system.threat = QStringLiteral("Daemon.Example");
        system.severity = ThreatSignature::Severity::malware;
        system.url = fixture.system().file("etc/systemd/system/com.example.daemon.service", 300);
        system.bytes = 300;
        system.methods = {DetectionMethod::persistenceHeuristic};
        if (!fixture.scanWith({own, system}))
            return failed(QStringLiteral("the malware scan never ended"));
    }
    MalwareViewModel& model = h->malware();
    return {h,
            h->screen().window(),
            [&model] { return count(model.removableSelectedCount(), model.formattedSelected()); },
            {QStringLiteral("selectButton")},
            {}};
}

AuditedPage performance(bool withResults)
{
    auto h = std::make_shared<PerformanceScreenHarness>();
    if (withResults) {
        h->addJob(h->userDir(), "notes.desktop", "Notes");
        h->addUserUnit("sync.service");
        h->addJob(h->agentsDir(), "print.desktop", "Print Applet", "/usr/bin/print-applet");
        h->addDaemon("com.example.daemon.service");
    }
    if (!h->open(QSize(820, 1400)))
        return failed(h->errors().join(QLatin1Char('\n')));
    if (!h->settleScan())
        return failed(QStringLiteral("the launch items were never listed"));
    h->settleHelper();
    if (withResults) {
        SystemSnapshot s = SystemSnapshot::empty();
        s.cores = 8;
        s.totalRAM = 16 * kGiB;
        s.usedRAM = 4 * kGiB;
        s.cpuUsage = 0.5;
        s.load1 = 1.5;
        s.diskFree = 250 * kGB;
        s.diskTotal = 1000 * kGB;
        s.diskUsed = 750 * kGB;
        s.uptime = 7200;
        h->model().stats()->setSnapshot(s);
        h->daemon().setStatus(DaemonService::Status::enabled);
        h->helper().refreshStatus();
        h->settleHelper();
        h->page()->setProperty("showSystemAgents", true);
    }
    QQuickItem* page = h->page();
    // The page selects nothing; its one switch shows the system's jobs.
    return {h, h->window(), [page] { return page->property("showSystemAgents").toString(); }, {}, {}};
}

// With results, the sheet of one application is open over the list, with its leftovers.
AuditedPage applications(bool withResults)
{
    auto h = std::make_shared<ApplicationsScreenHarness>();
    h->homeApp("Alpha", "Alpha", "com.example.alpha");
    h->homeApp("Beta", "Beta", "com.example.beta");
    h->home().file(".cache/com.example.alpha/blob", 5'000);
    h->home().file(".config/com.example.alpha/data", 30'000);
    if (!withResults)
        h->holdListings(true);
    if (!h->open(QSize(820, 700)))
        return failed(h->errors().join(QLatin1Char('\n')));
    ApplicationsViewModel& model = h->model();
    AuditedPage page{h,
                     h->window(),
                     [&model] { return QString::number(model.selectedLeftoverBytes()); },
                     {QStringLiteral("leftover:")},
                     {}};
    if (!withResults)
        return page;
    if (!h->settleInventory())
        return failed(QStringLiteral("the inventory was never listed"));
    h->click(h->find(QStringLiteral("app:Alpha")));
    QObject* sheet = h->pageObject("sheet");
    if (sheet == nullptr ||
        !h->settle([&] { return sheet->property("opened").toBool() && !model.findingLeftovers(); }))
        return failed(QStringLiteral("the sheet never showed its leftovers"));
    return page;
}

AuditedPage largeFiles(bool withResults)
{
    auto h = std::make_shared<FilesScreenHarness>();
    h->file("report.pdf", 1'400'000, 'a');
    h->file("movie.mov", 1'300'000, 'b');
    if (!h->open(QSize(900, 760)))
        return failed(h->errors().join(QLatin1Char('\n')));
    LargeFilesViewModel& model = h->largeFiles();
    if (withResults) {
        model.setMinMB(1);
        model.scan();
        if (!h->settle([&] { return h->toolContentName() == QStringLiteral("resultsState"); }))
            return failed(QStringLiteral("the search never showed its results"));
    }
    return {h,
            h->window(),
            [&model] { return count(model.selectedCount(), model.formattedSelected()); },
            {QStringLiteral("checkMark")},
            {}};
}

AuditedPage duplicates(bool withResults)
{
    auto h = std::make_shared<FilesScreenHarness>();
    h->file("a1", 1'100'000, 'a');
    h->file("a2", 1'100'000, 'a');
    h->file("b1", 2'200'000, 'b');
    h->file("b2", 2'200'000, 'b');
    if (!h->open(QSize(900, 760)))
        return failed(h->errors().join(QLatin1Char('\n')));
    if (!h->switchTo(QStringLiteral("Duplicates")))
        return failed(QStringLiteral("the Duplicates tool never showed"));
    DuplicatesViewModel& model = h->duplicates();
    if (withResults) {
        model.scan();
        if (!h->settle([&] { return h->toolContentName() == QStringLiteral("resultsState"); }))
            return failed(QStringLiteral("the search never showed its results"));
    }
    return {h,
            h->window(),
            [&model] { return count(model.selectedCount(), model.formattedSelected()); },
            {QStringLiteral("checkMark")},
            {}};
}

AuditedPage spaceLens(bool withResults)
{
    constexpr qint64 kBlock = 4096;
    auto h = std::make_shared<SpaceLensScreenHarness>();
    h->home().file("Projects/app.bin", 20 * kBlock);
    h->home().file("Music/song.ogg", 8 * kBlock);
    h->home().file("notes.txt", kBlock);
    if (!withResults)
        h->holdSizing(true);
    if (!h->open(QSize(820, 700)))
        return failed(h->errors().join(QLatin1Char('\n')));
    const bool reached =
        withResults ? h->settlePass()
                    : h->settle([&] { return h->contentName() == QStringLiteral("measuringState"); });
    if (!reached)
        return failed(QStringLiteral("the home was never measured"));
    SpaceLensViewModel& model = h->model();
    return {h,
            h->window(),
            [&model] { return count(model.selectedCount(), model.formattedSelected()); },
            {QStringLiteral("selectButton")},
            {}};
}

// Before a scan this machine has no cloud drive; with results a drive holds uploaded files.
AuditedPage cloud(bool withResults)
{
    auto h = std::make_shared<CloudScreenHarness>(withResults);
    if (withResults) {
        h->uploaded("Movie.mov", 64'000);
        h->uploaded("Projects/a.bin", 12'000);
    }
    if (!h->open(QSize(820, 900)))
        return failed(h->errors().join(QLatin1Char('\n')));
    const QString state = withResults ? QStringLiteral("resultsState") : QStringLiteral("unavailableState");
    if (!h->settle([&] { return h->contentName() == state; }))
        return failed(QStringLiteral("the page never showed its ") + state);
    CloudCleanupViewModel& model = h->model();
    return {h,
            h->window(),
            [&model] { return count(model.selectedCount(), model.selectedIds().join(QLatin1Char(' '))); },
            {QStringLiteral("selectButton")},
            {}};
}

AuditedPage disk(bool withResults)
{
    auto h = std::make_shared<DiskScreenHarness>();
    h->tree().file(h->home() / "Documents/report", 3'000'000);
    h->tree().file(h->home() / "Music/song", 80'000);
    h->tree().file(h->home() / "Downloads/setup.bin", 400'000);
    h->setVolume(VolumeSpace{10 * kGB, 4 * kGB, 4 * kGB});
    if (!withResults)
        h->holdScans(true);
    if (!h->open(QSize(900, 900)))
        return failed(h->errors().join(QLatin1Char('\n')));
    const bool reached = withResults ? h->settleScan() : h->settle([&] { return h->holding(); });
    return reached ? AuditedPage{h, h->window(), {}, {}, {}}
                   : failed(QStringLiteral("the scan never got there"));
}

// Before a scan the first check is held; with results it found something to recommend.
AuditedPage health(bool withResults)
{
    auto f = std::make_shared<HealthScreenFixture>();
    if (withResults) {
        f->set([](HealthScreenFixture::Facts& facts) {
            facts.volume = MacHealth{950 * kGB, 1000 * kGB, 50 * kGB};
            facts.sample = HealthScreenFixture::sampleUp(14);
            facts.loginItems = 9;
        });
    } else {
        f->gate().arm();
    }
    if (!f->open(QSize(900, 900)))
        return failed(f->screen().errors().join(QLatin1Char('\n')));
    const bool reached = withResults ? f->settled() : f->screen().settle([&] { return f->gate().holding(); });
    return reached ? AuditedPage{f, f->screen().window(), {}, {}, {}}
                   : failed(QStringLiteral("the check never got there"));
}

// Before a reading there is no battery (this machine's case); with results a charging one.
AuditedPage battery(bool withResults)
{
    auto f = std::make_shared<BatteryScreenFixture>();
    if (withResults) {
        f->addBattery({{"status", "Charging"},
                       {"capacity", "87"},
                       {"charge_full_design", "5000000"},
                       {"charge_full", "4600000"},
                       {"charge_now", "4000000"},
                       {"cycle_count", "312"},
                       {"temp", "307"},
                       {"time_to_full_now", "5700"}},
                      true);
    }
    if (!f->open(QSize(900, 820)))
        return failed(f->screen().errors().join(QLatin1Char('\n')));
    return f->readingShown() ? AuditedPage{f, f->screen().window(), {}, {}, {}}
                             : failed(QStringLiteral("no reading was shown"));
}

struct Screen
{
    const char* name;
    AuditedPage (*open)(bool withResults);
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

const Screen kScreens[] = {
    {"SmartScan", smartScan},
    {"Cleanup", cleanup},
    {"Malware", malware},
    {"Privacy", privacy},
    {"Performance", performance},
    {"Applications", applications},
    {"LargeAndOld", largeFiles},
    {"Duplicates", duplicates},
    {"SpaceLens", spaceLens},
    {"CloudCleanup", cloud},
    {"Disk", disk},
    {"SystemHealth", health},
    {"Battery", battery},
};

QString lines(const QStringList& list)
{
    return QStringLiteral("\n  ") + list.join(QStringLiteral("\n  "));
}

class AccessibilityAuditTest : public ::testing::TestWithParam<std::tuple<Screen, bool>>
{
};

TEST_P(AccessibilityAuditTest, EveryControlIsNamedEveryCheckBoxWorksAndEveryTextIsRead)
{
    const auto& [screen, withResults] = GetParam();
    const char* state = withResults ? "with results" : "before a scan";
    // On before the page loads: controls name themselves as they are completed.
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn()) << "the platform's accessibility could not be switched on";

    const AuditedPage page = screen.open(withResults);
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    ASSERT_NE(page.window, nullptr);
    ASSERT_TRUE(cameToRest(page.window)) << "the page never came to rest";

    AccessibilityAudit audit(*page.window);
    const QStringList unnamed = audit.unnamedControls();
    const QStringList hidden = audit.hiddenTexts();
    const QStringList checkBoxes = audit.checkBoxes(page.selection, page.selectors);
    std::cout << "[accessibility] " << screen.name << ", " << state << ": " << audit.controls()
              << " controls, " << unnamed.size() << " without a name; " << audit.checkBoxCount()
              << " check boxes, " << checkBoxes.size() << " faults; " << audit.exposedTexts()
              << " texts read, " << hidden.size() << " not read" << std::endl;

    EXPECT_TRUE(unnamed.isEmpty()) << screen.name << ", " << state
                                   << ": controls a screen reader cannot name:"
                                   << lines(unnamed).toStdString();
    EXPECT_TRUE(checkBoxes.isEmpty())
        << screen.name << ", " << state
        << ": selections a screen reader cannot hear or change:" << lines(checkBoxes).toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << screen.name << ", " << state
                                  << ": texts a screen reader does not read:" << lines(hidden).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ModulePages, AccessibilityAuditTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WithResults" : "_BeforeAScan");
                         });

// The audit's own rules over small documents, read as Qt 6.4 builds their tree: what each rule asks
// for, what it lets pass, and where Qt does not give what QML asks of it.
TEST(AccessibilityAuditRules, EachRuleFindsItsFaultAndPassesWhatAReaderHears)
{
    struct Case
    {
        const char* what;
        const char* qml;
        int unnamed;
        int checkBoxFaults;
        int hidden;
    };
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
                         objectName: "pick"; width: 16; height: 16; Accessible.name: "Pick"
                         selected: (host.picked & modelData.bit) !== 0
                         onClicked: host.picked ^= modelData.bit
                     }
                 }
             } })",
         0, 0, 0},
    };
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray qml = QByteArray(R"(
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
        )") + c.qml + "\n    }\n}\n";
        ScreenHarness screen;
        ASSERT_TRUE(screen.open(qml.constData(), {}, QSize(300, 200)))
            << screen.errors().join('\n').toStdString();
        AccessibilityAudit audit(*screen.window());
        const QStringList boxes = audit.checkBoxes(
            [&] { return screen.host()->property("picked").toString(); }, {QStringLiteral("pick")});
        EXPECT_EQ(audit.unnamedControls().size(), c.unnamed) << lines(audit.unnamedControls()).toStdString();
        EXPECT_EQ(boxes.size(), c.checkBoxFaults) << lines(boxes).toStdString();
        EXPECT_EQ(audit.hiddenTexts().size(), c.hidden) << lines(audit.hiddenTexts()).toStdString();
    }
}

} // namespace
} // namespace qm::test
