// The Performance page offscreen over the real Performance model, launch folder scanner and helper
// client (with a fake service manager and administrator prompt): the statistics card over fixed
// samples, the maintenance card in each helper state and while an action runs, the login items and
// system jobs in their states, the disable confirmation and the refresh on activation.
#include "PerformanceScreenHarness.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <functional>

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using State = AppActivity::State;

// Page size for most tests. One test opens a taller window so the expanded system list fits inside
// it.
const QSize kPageSize(820, 900);
// Binary gibibyte, so totalRAM = 16 * kGiB is what the memory bar reports as "16 GB".
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// Reads an item's text. A missing item yields a marker string, so a failed lookup shows up in the
// expectation's message instead of dereferencing null.
QString text(const QQuickItem* item)
{
    return item != nullptr ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Reads an item's color. A missing item yields an invalid QColor, which compares unequal to every
// real color.
QColor color(const QQuickItem* item)
{
    return item != nullptr ? item->property("color").value<QColor>() : QColor();
}

// Baseline every case starts from, with each value under its warning threshold: CPU 0.5, memory 4
// of 16 GiB = 0.25, disk 750 of 1000 GB = 0.75. A case then changes only the field it tests.
SystemSnapshot sample()
{
    SystemSnapshot s = SystemSnapshot::empty();
    s.cores = 8;
    s.totalRAM = 16 * kGiB;
    s.usedRAM = 4 * kGiB;
    s.cpuUsage = 0.5;
    s.load1 = 1.5;
    s.diskFree = 250'000'000'000;
    s.diskTotal = 1'000'000'000'000;
    s.diskUsed = 750'000'000'000;
    s.uptime = 7200;
    return s;
}

// Owns the Performance screen harness. Each test opens the page, drives the model, fakes and
// clicks, then checks QML items found by objectName.
class PerformanceViewTest : public ::testing::Test
{
protected:
    // Opens the page and waits for the first launch-folder scan and for the helper's pending
    // status read, so checks start from settled state. The harness's QML errors are printed when
    // loading fails.
    void open()
    {
        ASSERT_TRUE(h.open(kPageSize)) << h.errors().join('\n').toStdString();
        ASSERT_TRUE(h.settleScan()) << "the first scan never landed";
        h.settleHelper();
    }
    // Bars and tiles carry objectNames of a fixed prefix plus their visible label.
    QQuickItem* bar(const char* label) const { return h.find(QStringLiteral("statBar:") + label); }
    QQuickItem* tile(const QString& label) const { return h.find(QStringLiteral("statTile:") + label); }
    // Collects the labels of the visible statistic tiles in one row, in child order. Hidden tiles,
    // such as battery tiles with no battery, are skipped. A missing row returns a single marker
    // entry so the list comparison fails readably.
    QStringList tileLabels(int row) const
    {
        QStringList labels;
        QQuickItem* rowItem = h.find(QStringLiteral("tileRow:") + QString::number(row));
        if (rowItem == nullptr)
            return {QStringLiteral("<no row>")};
        for (QQuickItem* child : rowItem->childItems())
            if (child->isVisible() && child->objectName().startsWith(QStringLiteral("statTile:")))
                labels.append(child->property("label").toString());
        return labels;
    }
    QQuickItem* maintenance() const { return h.part("maintenance"); }
    // Row objectNames hold the path's raw bytes percent-encoded. Paths whose names display the
    // same but differ in bytes therefore still map to distinct rows.
    QQuickItem* row(const fs::path& file) const
    {
        const QByteArray bytes(file.native().data(), qsizetype(file.native().size()));
        return h.find(QStringLiteral("agentRow:") + QString::fromLatin1(bytes.toPercentEncoding()));
    }
    // Changes the fake service manager's answer, makes the helper client read it again and waits
    // for that read to settle before the card is inspected.
    void setStatus(DaemonService::Status status)
    {
        h.daemon().setStatus(status);
        h.helper().refreshStatus();
        h.settleHelper();
    }

    PerformanceScreenHarness h;
};

// Warning color appears only above each threshold: CPU and memory above 0.85, disk above 0.9. An
// unknown value hides the fill, a known zero draws a 4 px sliver, and a value at or beyond its
// total fills the whole track.
TEST_F(PerformanceViewTest, TheStatisticsBarsFollowTheirThresholdsAndKnownFlags)
{
    open();
    // The CPU fill at the baseline 0.5 gives the accent color that every non-warning case compares
    // with.
    const QColor accent = color(bar("CPU")->property("fill").value<QQuickItem*>());
    struct Case
    {
        const char* what;
        std::function<void(SystemSnapshot&)> change;
        const char* bar;
        bool known;
        bool warning;
        // -1: the sliver (4 px); 1: the whole track; otherwise not checked.
        int width;
    };
    // Memory cases derive usedRAM from the 16 GiB total: 0.86 * 17179869184 ≈ 14774687498 bytes,
    // truncated to qint64. Disk cases use the 1 TB total, so 910 GB gives 0.91.
    const Case cases[] = {
        {"CPU at 0.85", [](SystemSnapshot& s) { s.cpuUsage = 0.85; }, "CPU", true, false, 0},
        {"CPU at 0.86", [](SystemSnapshot& s) { s.cpuUsage = 0.86; }, "CPU", true, true, 0},
        {"memory at 0.85", [](SystemSnapshot& s) { s.usedRAM = qint64(0.85 * double(16 * kGiB)); }, "Memory",
         true, false, 0},
        {"memory at 0.86", [](SystemSnapshot& s) { s.usedRAM = qint64(0.86 * double(16 * kGiB)); }, "Memory",
         true, true, 0},
        {"disk at 0.9", [](SystemSnapshot& s) { s.diskUsed = 900'000'000'000; }, "Disk", true, false, 0},
        {"disk at 0.91", [](SystemSnapshot& s) { s.diskUsed = 910'000'000'000; }, "Disk", true, true, 0},
        {"a known CPU of 0", [](SystemSnapshot& s) { s.cpuUsage = 0.0; }, "CPU", true, false, -1},
        {"an unknown CPU", [](SystemSnapshot& s) { s.cpuUsage.reset(); }, "CPU", false, false, 0},
        {"memory in use unknown", [](SystemSnapshot& s) { s.usedRAM.reset(); }, "Memory", false, false, 0},
        {"a full disk", [](SystemSnapshot& s) { s.diskUsed = s.diskTotal; }, "Disk", true, true, 1},
        {"more memory in use than there is", [](SystemSnapshot& s) { s.usedRAM = 20 * kGiB; }, "Memory", true,
         true, 1},
    };
    // Each case starts again from the baseline, so a change made by an earlier case does not carry
    // over.
    for (const Case& c : cases) {
        SystemSnapshot s = sample();
        c.change(s);
        // The bar's properties are read straight after setSnapshot, with no wait in between.
        h.model().stats()->setSnapshot(s);
        QQuickItem* item = bar(c.bar);
        ASSERT_NE(item, nullptr) << c.what;
        auto* fill = item->property("fill").value<QQuickItem*>();
        auto* track = item->property("track").value<QQuickItem*>();
        // An unknown value hides the fill rather than drawing it at zero width.
        EXPECT_EQ(fill->isVisible(), c.known) << c.what;
        if (c.known) {
            EXPECT_EQ(color(fill),
                      c.warning ? QColor::fromRgbF(232 / 255.0, 168 / 255.0, 76 / 255.0) : accent)
                << c.what;
        }
        if (c.width == -1) {
            EXPECT_DOUBLE_EQ(fill->width(), 4) << c.what;
        }
        // Both the full disk (1.0) and 20 GiB used of 16 GiB (1.25) must give a fill exactly as
        // wide as its track.
        if (c.width == 1) {
            EXPECT_DOUBLE_EQ(fill->width(), track->width()) << c.what;
        }
    }
    // Without this, an accent equal to the warning color would let every non-warning expectation
    // pass unnoticed.
    EXPECT_NE(accent, QColor::fromRgbF(232 / 255.0, 168 / 255.0, 76 / 255.0));
}

// Before any sample the card is a placeholder and the tiles show an em dash. With a sample,
// unknown memory shows a dash in place of the number and zero free disk reads "0 KB". Battery
// tiles appear only once a battery is present.
TEST_F(PerformanceViewTest, TheStatisticsCardShowsItsTextsRowsAndPlaceholder)
{
    open();
    QQuickItem* card = h.part("systemCard");
    // open() sets no snapshot, so the card still waits for its first sample.
    EXPECT_TRUE(card->property("placeholder").toBool()) << "no sample yet";
    EXPECT_EQ(text(tile("Thermal")->property("valueText").value<QQuickItem*>()), QStringLiteral("\u2014"));

    SystemSnapshot s = sample();
    s.usedRAM.reset();
    s.diskFree = 0;
    s.load1 = 0.125;
    h.model().stats()->setSnapshot(s);
    EXPECT_FALSE(card->property("placeholder").toBool());
    EXPECT_EQ(bar("Memory")->property("value").toString(), QStringLiteral("\u2014 of 16 GB used"));
    EXPECT_EQ(bar("Disk")->property("value").toString(), QStringLiteral("0 KB free of 1 TB"));
    EXPECT_EQ(tile("Free")->property("value").toString(), QStringLiteral("\u2014"));
    // A load of 0.125 is shown with two decimals, as "0.12".
    EXPECT_EQ(tile("Load")->property("value").toString(), QStringLiteral("0.12"));
    // Without a battery, row 2 holds only Thermal and Uptime.
    EXPECT_EQ(tileLabels(2), (QStringList{"Thermal", "Uptime"})) << "no battery";

    // Starting from an unavailable battery and marking it present adds two tiles in front of
    // Thermal. Charging adds the bolt mark to the first label.
    BatteryInfo battery = BatteryInfo::unavailable();
    battery.isPresent = true;
    battery.isCharging = true;
    battery.chargePercent = 80;
    battery.temperatureC = 30.5;
    h.model().stats()->setBattery(battery);
    EXPECT_EQ(tileLabels(2),
              (QStringList{QStringLiteral("Battery \u26A1\uFE0E"), "Battery temp", "Thermal", "Uptime"}));
    // A temperature of 30.5 is shown as "30°C", without a decimal.
    EXPECT_EQ(tile(QStringLiteral("Battery temp"))->property("value").toString(), QStringLiteral("30°C"));
    // Row 0 holds the download and upload tiles, each labelled with its arrow.
    EXPECT_EQ(tileLabels(0),
              (QStringList{QStringLiteral("\u2193 Download"), QStringLiteral("\u2191 Upload")}));
}

// For each helper status the badge, footer and buttons change. Only the enabled status offers
// Remove, and every other status offers Install.
TEST_F(PerformanceViewTest, TheMaintenanceCardFollowsTheHelperState)
{
    open();
    struct Case
    {
        DaemonService::Status status;
        const char* badge;
        const char* footer;
        bool remove;
        bool install;
    };
    const Case cases[] = {
        {DaemonService::Status::notRegistered, "Not installed",
         "Actions ask for your password each time. Installing the background helper lets them run silently.",
         false, true},
        {DaemonService::Status::requiresApproval, "Needs approval",
         "Actions will ask for your password until Quillmere's background helper is approved.", false, true},
        {DaemonService::Status::enabled, "Helper installed",
         "These run as root. Quillmere's background helper runs them silently for the installed Quillmere "
         "when polkit allows it; otherwise the system will ask for your password.",
         true, false},
        {DaemonService::Status::unknown, "Unavailable",
         "Actions will ask for your password each time. The silent background helper needs systemd and an "
         "installed Quillmere. Quillmere couldn't tell whether systemd has it enabled.",
         false, true},
    };
    // All cases run one after another on the same page, so each one also checks the change from
    // the previous state.
    for (const Case& c : cases) {
        setStatus(c.status);
        const QString what = QString::fromUtf8(c.badge);
        EXPECT_EQ(text(h.find("helperBadge")), what);
        EXPECT_EQ(text(h.find("helperFooter")), QString::fromUtf8(c.footer)) << c.badge;
        EXPECT_EQ(h.find("removeHelperButton") != nullptr, c.remove) << c.badge;
        EXPECT_EQ(h.find("installHelperButton") != nullptr, c.install) << c.badge;
        // There is no Login Items pane to approve the helper in here, so no button offers one.
        EXPECT_EQ(h.find("openLoginItemsButton"), nullptr) << c.badge;
    }
}

// Without systemd the footer says what the helper needs once and why it can't have it once, and no
// button offers an install that cannot work. Where the service manager answers but the install fails,
// the button stays and pressing it ends in a footer that names the failed install.
TEST_F(PerformanceViewTest, WithoutSystemdTheFooterGivesTheReasonOnceAndNoInstallIsOffered)
{
    // The service manager's own answer on a system where systemd does not run: no program is started.
    const DaemonService realService(QStringLiteral("com.vellora.helper.service"), nullptr,
                                    h.tree().root() / "no-systemd-here");
    // Status read from a real service rooted at a folder with no service manager fails. Its error
    // is then handed to the fake, so the page sees the same error the real service gives there.
    const Result<DaemonService::Status> answer = realService.status();
    ASSERT_FALSE(answer);
    const Error noSystemd = answer.error();
    // The error is set before opening, so the read on appearance already fails.
    h.daemon().setStatusError(noSystemd);
    open();
    h.helper().refreshStatus();
    h.settleHelper();

    const QString lead = QStringLiteral("Actions will ask for your password each time. The silent background "
                                        "helper needs systemd and an installed Quillmere. ");
    // The footer is the lead followed by the reason. The count check makes sure the reason does
    // not repeat the lead's "needs systemd".
    const QString before = text(h.find("helperFooter"));
    EXPECT_EQ(before, lead + QStringLiteral("systemd isn't running on this system."));
    EXPECT_EQ(before.count(QStringLiteral("needs systemd")), 1) << before.toStdString();
    EXPECT_EQ(h.find("installHelperButton"), nullptr) << "an install that cannot work is offered";

    // systemd answers, but the install itself fails: the button stays, and its press shows the failure.
    const Error polkitGone(ErrorDomain::Posix, EIO, QStringLiteral("polkit can't be reached."));
    // Only the next registration fails. Setting the status to notRegistered brings the Install
    // button back for the press.
    h.daemon().failRegistrations(1, polkitGone);
    setStatus(DaemonService::Status::notRegistered);
    ASSERT_NE(h.find("installHelperButton"), nullptr);
    h.click(h.find("installHelperButton"));
    h.settleHelper();
    // The press reached the service manager exactly once.
    EXPECT_EQ(h.daemon().count(QStringLiteral("register")), 1);
    // After a failed install the badge reads Unavailable. The footer keeps the lead and appends a
    // fixed sentence followed by the error's own message.
    EXPECT_EQ(text(h.find("helperBadge")), QStringLiteral("Unavailable"));
    EXPECT_EQ(text(h.find("helperFooter")),
              lead + QStringLiteral("The background helper couldn't be installed. polkit can't be reached."));
    EXPECT_NE(h.find("installHelperButton"), nullptr) << "an install that may work again stays offered";
}

TEST_F(PerformanceViewTest, AnActionDisablesEveryRowWhileItRunsThenShowsItsResultLine)
{
    open();
    // The fake prompt answers at once, so the result line reads "✓ <action name> — <result>".
    h.click(h.find("action:flushDNS"));
    ASSERT_TRUE(h.settle([&] { return h.find("helperMessage") != nullptr; }));
    EXPECT_EQ(text(h.find("helperMessage")),
              QStringLiteral("\u2713 Flush DNS cache \u2014 DNS cache flushed"));

    // Holding the prompt keeps the memory action running, so the mid-run state can be inspected.
    h.holdPrompt(true);
    h.click(h.find("action:freeMemory"));
    ASSERT_TRUE(h.settle([&] { return h.held(); }));
    EXPECT_EQ(h.find("helperMessage"), nullptr) << "the previous line goes when an action starts";
    // Every row is disabled while one action runs, not only the running one.
    for (const char* id : {"action:freeMemory", "action:flushDNS"}) {
        QQuickItem* button = h.find(QString::fromLatin1(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->isEnabled()) << id;
    }
    // A single spinner exists, and it sits inside the running row.
    const auto spinners = h.findAll("actionProgress", maintenance());
    ASSERT_EQ(spinners.size(), 1);
    EXPECT_TRUE(h.find("action:freeMemory")->isAncestorOf(spinners.first()));
    // The prompt's command count is recorded so the click on a disabled row can be shown to add
    // none.
    const size_t commands = h.prompt().commands().size();
    h.click(h.find("action:flushDNS"));
    h.settleHelper();
    EXPECT_EQ(h.prompt().commands().size(), commands) << "a disabled row starts nothing";

    // Releasing the prompt lets the action finish: its result line appears, the rows are enabled
    // again and the spinner goes.
    h.holdPrompt(false);
    ASSERT_TRUE(h.settle([&] { return h.find("helperMessage") != nullptr; }));
    EXPECT_EQ(text(h.find("helperMessage")),
              QStringLiteral("\u2713 Free up memory \u2014 Page cache dropped"));
    EXPECT_TRUE(h.find("action:flushDNS")->isEnabled());
    EXPECT_TRUE(h.findAll("actionProgress", maintenance()).isEmpty());

    // The next command exits with 1. Only the "✕" prefix and the row name are checked, since the
    // rest comes from the error text.
    h.prompt().answerExit(1, "resolvectl: failed");
    h.click(h.find("action:flushDNS"));
    ASSERT_TRUE(h.settle([&] { return h.find("helperMessage") != nullptr; }));
    EXPECT_TRUE(text(h.find("helperMessage")).startsWith(QStringLiteral("\u2715 Flush DNS cache \u2014 ")))
        << text(h.find("helperMessage")).toStdString();
}

TEST_F(PerformanceViewTest, WithoutTheMaintenanceToolTheCardListsTwoRowsAndOneDivider)
{
    open();
    // Setting actions to two ids mirrors a system without the maintenance tool. The test waits for
    // polish so the list is laid out again before items are looked up.
    maintenance()->setProperty("actions",
                               QStringList{QStringLiteral("freeMemory"), QStringLiteral("flushDNS")});
    QQuickTest::qWaitForPolish(h.window());
    QQuickItem* list = h.find("actionList");
    EXPECT_NE(h.find("action:freeMemory", list), nullptr);
    EXPECT_NE(h.find("action:flushDNS", list), nullptr);
    EXPECT_EQ(h.find("action:runMaintenance", list), nullptr);
    // Two rows give one divider, and it lies above the second row in scene coordinates.
    const auto dividers = h.findAll("actionDivider", list);
    ASSERT_EQ(dividers.size(), 1) << "a divider between the rows, none after the last";
    EXPECT_LT(dividers.first()->mapToScene({0, 0}).y(),
              h.find("action:flushDNS", list)->mapToScene({0, 0}).y());
}

TEST_F(PerformanceViewTest, TheLoginItemsBlockInEachState)
{
    open();

    // Readable and empty.
    EXPECT_EQ(text(h.find("loginItemsTitle")), QStringLiteral("Login items (0)"));
    EXPECT_EQ(text(h.find("loginItemsEmpty")), QStringLiteral("Nothing extra launches at login."));
    EXPECT_EQ(h.find("loginItemsWarning"), nullptr);
    // The system block stays out while there are no system jobs and every system folder can be
    // read.
    EXPECT_EQ(h.find("systemBlock"), nullptr) << "no system jobs and every system folder readable";

    // Empty because the folder could not be read in full: an entry that is no desktop entry.
    h.tree().fileWithContent(h.userDir() / "broken.desktop", "not a desktop entry");
    // The first checks see the loading state that load() leaves before the scan lands: a title
    // without a count, the progress indicator and no warning.
    h.model().load();
    // Loading: no count, no warning, the progress indicator.
    EXPECT_EQ(text(h.find("loginItemsTitle")), QStringLiteral("Login items"));
    EXPECT_EQ(h.find("loginItemsWarning"), nullptr) << "no warning while loading";
    EXPECT_NE(h.find("loginItemsProgress"), nullptr);
    // Once the scan lands, the warning and its text replace the empty message, so the page does
    // not claim that nothing launches.
    ASSERT_TRUE(h.settleScan());
    EXPECT_EQ(text(h.find("loginItemsUnreadableText")),
              QStringLiteral(
                  "Couldn't fully check login items \u2014 check their folders' permissions and try again."));
    EXPECT_NE(h.find("loginItemsWarning"), nullptr);
    EXPECT_EQ(h.find("loginItemsEmpty"), nullptr);
}

TEST_F(PerformanceViewTest, TheSystemBlockIsPresentOnlyWithJobsOrAGapAndStartsCollapsed)
{
    // A "*.wants" that is no folder cannot be read.
    h.tree().fileWithContent(h.daemonsDir() / "broken.target.wants", "not a folder");
    open();
    // A gap alone is enough to show the block, even with zero jobs.
    ASSERT_NE(h.find("systemBlock"), nullptr) << "an unreadable system folder shows the block";
    EXPECT_EQ(text(h.find("systemTitle")), QStringLiteral("System agents & daemons (0)"));
    EXPECT_NE(h.find("systemWarning"), nullptr);
    // The block starts collapsed. The toggle flips the chevron and reveals the unreadable-location
    // line.
    EXPECT_EQ(h.find("systemChevron")->property("name").toString(), QStringLiteral("chevron.down"));
    EXPECT_EQ(h.find("systemUnreadable"), nullptr) << "collapsed";
    h.click(h.find("systemToggle"));
    EXPECT_EQ(h.find("systemChevron")->property("name").toString(), QStringLiteral("chevron.up"));
    EXPECT_EQ(text(h.find("systemUnreadable")), QStringLiteral("Couldn't fully check this location."));

    // Removing the bad entry and adding one agent and one daemon, then rescanning, gives a count
    // of 2 and no warning.
    fs::remove(h.daemonsDir() / "broken.target.wants");
    h.addJob(h.agentsDir(), "com.example.sysagent.desktop", "com.example.sysagent");
    h.addDaemon("com.example.daemon.service");
    h.model().load();
    ASSERT_TRUE(h.settleScan());
    EXPECT_EQ(h.find("systemWarning"), nullptr);
    EXPECT_EQ(text(h.find("systemTitle")), QStringLiteral("System agents & daemons (2)"));
    QQuickItem* agent = row(h.agentsDir() / "com.example.sysagent.desktop");
    ASSERT_NE(agent, nullptr);
    // A system row shows the lock and the run-at-load bolt, and no Disable button.
    EXPECT_NE(h.find("systemLock", agent), nullptr) << "a system row shows the lock";
    EXPECT_EQ(h.find("disableButton", agent), nullptr);
    EXPECT_EQ(h.find("runAtLoadSymbol", agent)->property("name").toString(), QStringLiteral("bolt.fill"));
}

// The system's autostart entries and services are listed only: each row shows the lock, none Disable.
TEST_F(PerformanceViewTest, SystemRowsShowTheLockAndNoDisable)
{
    h.addJob(h.agentsDir(), "print.desktop", "Print Applet", "/usr/bin/print-applet");
    const fs::path daemonUnit = h.addDaemon("com.example.daemon.service");
    // Tall enough that the opened system list stands inside the window.
    ASSERT_TRUE(h.open(QSize(820, 1400))) << h.errors().join('\n').toStdString();
    ASSERT_TRUE(h.settleScan());
    h.settleHelper();
    h.click(h.find("systemToggle"));
    // Covers both an autostart entry and a service unit.
    for (const fs::path& file : {h.agentsDir() / "print.desktop", daemonUnit}) {
        SCOPED_TRACE(file.native());
        QQuickItem* system = row(file);
        ASSERT_NE(system, nullptr);
        EXPECT_NE(h.find("systemLock", system), nullptr);
        EXPECT_EQ(h.find("disableButton", system), nullptr);
    }
    // No user item was added, so no Disable button exists anywhere on the page.
    EXPECT_TRUE(h.findAll("disableButton").isEmpty());
}

// The confirmation says what moves: an autostart entry, or a unit's enable links.
TEST_F(PerformanceViewTest, TheConfirmationSaysWhatMoves)
{
    h.addJob(h.userDir(), "notes.desktop", "Notes");
    const fs::path unit = h.addUserUnit("sync.service");
    open();
    // The confirmation dialog is reached through the page's confirm property.
    auto* confirm = h.page()->property("confirm").value<QObject*>();
    const struct
    {
        fs::path file;
        const char* title;
        const char* message;
    } cases[] = {
        {h.userDir() / "notes.desktop", "Disable \u201CNotes\u201D?",
         "Its autostart entry moves to the Trash and can be restored. It won't start at next login."},
        {unit, "Disable \u201Csync.service\u201D?",
         "Its unit's enable links move to the Trash and can be restored. It won't start at next login."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.native());
        QQuickItem* target = row(c.file);
        ASSERT_NE(target, nullptr);
        h.click(h.find("disableButton", target));
        ASSERT_TRUE(h.settle([&] { return confirm->property("opened").toBool(); }));
        EXPECT_EQ(confirm->property("title").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(confirm->property("message").toString(), QString::fromUtf8(c.message));
        // Each case cancels and waits for showConfirm to clear, so the next case starts with the
        // dialog closed.
        h.click(confirm->property("cancelButton").value<QQuickItem*>());
        ASSERT_TRUE(h.settle([&] { return !h.model().showConfirm(); }));
    }
}

TEST_F(PerformanceViewTest, LabelsShowLiterallyAndCancelKeepsThePendingItem)
{
    // The Exec value keeps its markup, and "%%1" collapses to "%1" in the program line: the quoted
    // "/opt/<i>run</i> %%1" shows as /opt/<i>run</i> %1.
    h.addJob(h.userDir(), "com.example.markup.desktop", "<b>x</b>", "\"/opt/<i>run</i> %%1\"");
    h.addJob(h.userDir(), "com.example.percent.desktop", "%2");
    // An empty Name falls back to the file name without ".desktop": "com.example.unnamed".
    h.addJob(h.userDir(), "com.example.unnamed.desktop", "");
    open();
    EXPECT_EQ(text(h.find("loginItemsTitle")), QStringLiteral("Login items (3)"));

    QQuickItem* markup = row(h.userDir() / "com.example.markup.desktop");
    ASSERT_NE(markup, nullptr);
    QQuickItem* name = h.find("agentName", markup);
    EXPECT_EQ(text(name), QStringLiteral("<b>x</b>"));
    // Plain text format makes markup show as characters instead of being rendered.
    EXPECT_EQ(name->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(text(h.find("agentProgram", markup)), QStringLiteral("/opt/<i>run</i> %1"));
    EXPECT_EQ(h.find("agentProgram", markup)->property("textFormat").toInt(), int(Qt::PlainText));

    auto* confirm = h.page()->property("confirm").value<QObject*>();
    const struct
    {
        const char* file;
        const char* title;
    } cases[] = {
        {"com.example.markup.desktop", "Disable \u201C<b>x</b>\u201D?"},
        {"com.example.percent.desktop", "Disable \u201C%2\u201D?"},
        {"com.example.unnamed.desktop", "Disable \u201Ccom.example.unnamed\u201D?"},
    };
    for (const auto& c : cases) {
        QQuickItem* target = row(h.userDir() / c.file);
        ASSERT_NE(target, nullptr) << c.file;
        h.click(h.find("disableButton", target));
        ASSERT_TRUE(h.settle([&] { return confirm->property("opened").toBool(); })) << c.file;
        EXPECT_EQ(confirm->property("title").toString(), QString::fromUtf8(c.title)) << c.file;
        auto* title = confirm->property("titleText").value<QQuickItem*>();
        EXPECT_EQ(text(title), QString::fromUtf8(c.title)) << c.file;
        EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText)) << c.file;
        h.click(confirm->property("cancelButton").value<QQuickItem*>());
        ASSERT_TRUE(h.settle([&] { return !h.model().showConfirm(); })) << c.file;
        // Cancel closes the dialog but keeps pendingRemoval set to the same file.
        ASSERT_TRUE(h.model().pendingRemoval().has_value()) << "Cancel keeps the pending item: " << c.file;
        EXPECT_EQ(h.model().pendingRemoval()->url, h.userDir() / c.file);
    }
}

TEST_F(PerformanceViewTest, NamesThatReadAlikeAreTwoRowsWithOneDividerBetween)
{
    // Both read "a\uFFFD" on screen; only the bytes of their paths tell them apart.
    h.addJob(h.userDir(), "a\xff.desktop", "");
    h.addJob(h.userDir(), "a\xEF\xBF\xBD.desktop", "");
    open();
    QQuickItem* list = h.find("loginItemsList");
    ASSERT_NE(list, nullptr);
    // The two paths differ only in bytes. Only row()'s percent-encoded key tells them apart, yet
    // both rows exist.
    QQuickItem* first = row(h.userDir() / "a\xff.desktop");
    QQuickItem* second = row(h.userDir() / "a\xEF\xBF\xBD.desktop");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(text(h.find("agentName", first)), text(h.find("agentName", second)));
    // Two rows give exactly one divider between them.
    EXPECT_EQ(h.findAll("agentDivider", list).size(), 1);
}

TEST_F(PerformanceViewTest, DisableButtonsWaitForADisableThenTheUndoBarBringsItBack)
{
    h.addJob(h.userDir(), "com.example.alpha.desktop", "com.example.alpha");
    h.addJob(h.userDir(), "com.example.beta.desktop", "com.example.beta");
    // Holding the Trash keeps the disable in flight, so the disabled buttons can be seen.
    h.holdTrash(true);
    open();
    h.click(h.find("disableButton", row(h.userDir() / "com.example.alpha.desktop")));
    auto* confirm = h.page()->property("confirm").value<QObject*>();
    ASSERT_TRUE(h.settle([&] { return confirm->property("opened").toBool(); }));
    h.click(confirm->property("destructiveButton").value<QQuickItem*>());
    // While the disable is in flight, every Disable button in the list is off, not only the one
    // pressed.
    ASSERT_TRUE(h.settle([&] { return h.model().disableInFlight(); }));
    for (QQuickItem* button : h.findAll("disableButton", h.find("loginItemsList")))
        EXPECT_FALSE(button->isEnabled());

    h.holdTrash(false);
    ASSERT_TRUE(h.settle([&] { return !h.model().disableInFlight(); }));
    for (QQuickItem* button : h.findAll("disableButton", h.find("loginItemsList")))
        EXPECT_TRUE(button->isEnabled());
    // Once the disable finishes, the row is gone and the undo bar names the item with "Disabled"
    // and its Name.
    EXPECT_EQ(row(h.userDir() / "com.example.alpha.desktop"), nullptr);
    QQuickItem* undo = h.part("undoBar");
    ASSERT_TRUE(h.settle([&] { return undo->property("item").value<QQuickItem*>() != nullptr; }));
    auto* bar = undo->property("item").value<QQuickItem*>();
    EXPECT_EQ(bar->property("title").toString(), QStringLiteral("Disabled com.example.alpha"));
    EXPECT_EQ(bar->property("subtitle").toString(), QStringLiteral("Moved to Trash"));
    // Undo would be refused while the Trash is emptied, so it is off meanwhile.
    h.tracker().setEmptyingTrash(true);
    EXPECT_FALSE(h.find("undoButton")->isEnabled()) << "Undo is off while the Trash is emptied";
    h.tracker().setEmptyingTrash(false);
    EXPECT_TRUE(h.find("undoButton")->isEnabled());
    // The bar is cleared at once on the click. The row comes back only when the restore has
    // finished.
    h.click(h.find("undoButton"));
    EXPECT_EQ(undo->property("item").value<QQuickItem*>(), nullptr) << "the bar goes at once";
    ASSERT_TRUE(h.settle([&] { return row(h.userDir() / "com.example.alpha.desktop") != nullptr; }));
}

TEST_F(PerformanceViewTest, AFailedDisableShowsTheAlertUntilOK)
{
    open();
    // Setting the failure text alone opens the alert. The message is shown verbatim, markup
    // included, under a fixed title.
    h.model().setDisableFailureText(QStringLiteral("\u201C<b>x</b>\u201D couldn't be disabled."));
    QQuickItem* alert = h.part("failureAlert");
    auto* popup = alert->property("popup").value<QObject*>();
    ASSERT_TRUE(h.settle([&] { return popup->property("opened").toBool(); }));
    EXPECT_EQ(popup->property("title").toString(), QStringLiteral("Couldn't disable that item"));
    EXPECT_EQ(popup->property("message").toString(),
              QStringLiteral("\u201C<b>x</b>\u201D couldn't be disabled."));
    // OK clears the model's disableFailure, not only the popup.
    h.click(h.find("failureOkButton"));
    ASSERT_TRUE(h.settle([&] { return !h.model().disableFailure().has_value(); }));
}

TEST_F(PerformanceViewTest, AppearingLoadsOnlyWhenEmptyAndBecomingActiveRereadsAndRescans)
{
    open();
    // generation counts loads: appearing with an empty model loads once.
    EXPECT_EQ(h.model().generation(), 1) << "loadIfNeeded on appearance";
    EXPECT_GE(h.daemon().count("status"), 1) << "the helper's state is read on appearance";
    const int statusReads = h.daemon().count("status");

    // Going inactive changes nothing. Becoming active again reloads (generation 2) and reads the
    // helper's status exactly once more.
    h.activity().setState(State::Inactive);
    h.settleHelper();
    EXPECT_EQ(h.model().generation(), 1) << "resigning active does nothing";
    h.activity().setState(State::Active);
    h.settleHelper();
    EXPECT_EQ(h.model().generation(), 2);
    EXPECT_EQ(h.daemon().count("status"), statusReads + 1);
    // The rescan started by activation is allowed to land before teardown.
    ASSERT_TRUE(h.settleScan());
}

} // namespace
} // namespace qm::test
