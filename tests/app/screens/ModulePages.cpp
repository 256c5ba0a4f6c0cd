/*
 * Builds each module page in the state a screen test checks, and lists them in `moduleScreens`.
 * Each builder makes its harness or fixture in a shared pointer and, when `withResults` is set,
 * seeds its fixture home with files or facts; some builders, when it is not set, arm a hold that
 * keeps the first scan from finishing. The builder then opens the window, runs the event loop
 * until the wanted state shows, and returns a `ModulePage`. That page keeps the harness alive
 * beside its window and carries a selection reader, selector prefixes and the names the fixture
 * gave. A step that fails returns a page holding only `failure`, and the harness goes with it.
 */
#include "ModulePages.h"

#include "ApplicationsScreenHarness.h"
#include "BatteryScreenFixture.h"
#include "CleanupScreenHarness.h"
#include "CloudScreenHarness.h"
#include "DiskScreenHarness.h"
#include "FilesScreenHarness.h"
#include "HealthScreenFixture.h"
#include "PerformanceScreenHarness.h"
#include "ProtectionScreenHarness.h"
#include "SmartScanScreenHarness.h"
#include "SpaceLensScreenHarness.h"

#include <QQuickItem>

#include <algorithm>

namespace qm::test {
namespace {

// Decimal and binary units: `250 * kGB` is 250,000,000,000 bytes, while `4 * kGiB` is
// 4,294,967,296.
constexpr qint64 kGB = 1'000'000'000;
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// The returned page has no fixture, no window and no selection reader, so a caller must check
// `failure` before using any of them.
ModulePage failed(const QString& why)
{
    ModulePage page;
    page.failure = why;
    return page;
}

// Reads the `item` property of a loader object and returns the loaded item's object name; it
// returns an empty string when the loader is null or has nothing loaded, so comparisons against a
// state name simply fail until the item arrives.
QString loaded(QObject* loader)
{
    auto* item = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
    return item != nullptr ? item->objectName() : QString();
}

// Every shown item of `window` whose object name starts with `prefix`.
QList<QQuickItem*> named(QQuickWindow* window, const QString& prefix)
{
    // Breadth first: items are taken from the front and their children appended to the back, so
    // shallower matches come first.
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        // A hidden item is skipped together with its whole subtree, because its children are never
        // queued.
        if (!item->isVisible())
            continue;
        if (item->objectName().startsWith(prefix))
            found.append(item);
        pending.append(item->childItems());
    }
    return found;
}

// For example, `count(3, 149000)` gives "3 selected, 149000 bytes".
QString count(int items, qint64 bytes)
{
    return QStringLiteral("%1 selected, %2 bytes").arg(QString::number(items), QString::number(bytes));
}

// The overload for models that already format their size, so the text is whatever the model shows,
// for instance "2 selected, " followed by the model's formatted string.
QString count(int items, const QString& size)
{
    return QStringLiteral("%1 selected, %2").arg(QString::number(items), size);
}

// Junk in each of Cleanup's and Smart Scan's kinds that preselect and one that does not, and the names
// the pages show of it (the developer tool's among them).
const QStringList kJunkNames{QStringLiteral("big.bin"),  QStringLiteral("com.example.cache"),
                             QStringLiteral("data.bin"), QStringLiteral("run.log"),
                             QStringLiteral("entry"),    QStringLiteral("index-v5"),
                             QStringLiteral("npm")};

// Four files totalling 149,000 bytes (90,000 + 30,000 + 9,000 + 20,000), under `.cache` and under
// `.npm`'s log and cache folders; their names are the ones in `kJunkNames`.
void junk(FixtureHome& home)
{
    home.file(".cache/big.bin", 90'000);
    home.file(".cache/com.example.cache/data.bin", 30'000);
    home.file(".npm/_logs/run.log", 9'000);
    home.file(".npm/_cacache/index-v5/entry", 20'000);
}

// Cleanup is seeded only with results; without them it opens untouched on its first view.
ModulePage cleanup(bool withResults, QSize size)
{
    auto h = std::make_shared<CleanupScreenHarness>();
    if (withResults)
        junk(h->home());
    if (!h->open(size))
        return failed(h->errors().join(QLatin1Char('\n')));
    CleanupViewModel& model = h->model();
    // The page is built before the scan so the same value can be returned after the sections are
    // opened. Its selection lambda captures the model by reference, so it must only be called
    // while the page's `fixture` keeps the harness alive.
    ModulePage page{h,
                    h->window(),
                    [&model] { return count(model.selectedCount(), model.selectedBytes()); },
                    {QStringLiteral("categoryCheckbox"), QStringLiteral("itemCheckbox")},
                    kJunkNames,
                    {}};
    if (withResults) {
        model.scan(false);
        // Waits until both the model's phase and the loaded content name show results, so the page
        // is not taken while only one of them has changed.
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

ModulePage smartScan(bool withResults, QSize size)
{
    // Smart Scan scans as it opens, so a run without results arms the scan gate at the listing
    // step to stop it there.
    auto h = std::make_shared<SmartScanScreenHarness>();
    if (withResults)
        junk(h->home());
    else
        h->scanGate().arm(FsStep::List);
    if (!h->open(size))
        return failed(h->screen().errors().join(QLatin1Char('\n')));
    SmartScanViewModel& model = h->model();
    ModulePage page{h,
                    h->screen().window(),
                    [&model] { return count(model.selectedCount(), model.selectedBytes()); },
                    {QStringLiteral("categoryCard:")},
                    kJunkNames,
                    {}};
    // The page scans as it opens: held at its first listing, or run to its results. Either way the
    // health check has ended, so the page shows its recommendations every time it is opened.
    const bool reached =
        withResults ? h->settle([&] {
            return model.phase() == SmartScanViewModel::Phase::results && h->health().hasResult();
        })
                    : h->settle([&] { return h->scanGate().holding() && h->health().hasResult(); });
    // On failure the harness is dropped with `page`, and only the message is returned.
    return reached ? page : failed(QStringLiteral("the first scan never reached the state"));
}

ModulePage privacy(bool withResults, QSize size)
{
    // Each browser gets a cache folder and a profile named "Default". That profile name is the
    // only fixture name the page lists, hence the single entry in `names`.
    auto h = std::make_shared<ProtectionScreenHarness>();
    // Two browsers with the same kinds of data, which only the browser tells apart.
    if (withResults) {
        h->cacheFolder("google-chrome", 30'000);
        h->chromiumProfile("google-chrome", "Default", 40'000, 20'000);
        h->cacheFolder("chromium", 10'000);
        h->chromiumProfile("chromium", "Default", 30'000, 10'000);
    }
    if (!h->open(size))
        return failed(h->screen().errors().join(QLatin1Char('\n')));
    // The privacy scan runs only with results; without them the page is returned as it first
    // opens.
    if (withResults && !h->scanPrivacy())
        return failed(QStringLiteral("the privacy scan never ended"));
    PrivacyViewModel& model = h->privacy();
    return {h,
            h->screen().window(),
            [&model] { return count(model.selectedCount(), model.formattedSelected()); },
            {QStringLiteral("selectButton")},
            {QStringLiteral("Default")},
            {}};
}

ModulePage malware(bool withResults, QSize size)
{
    auto h = std::make_shared<ProtectionScreenHarness>();
    MalwareScreenHarness& fixture = h->malwareFixture();
    if (!h->open(size))
        return failed(h->screen().errors().join(QLatin1Char('\n')));
    // Protection opens on another tab, so the Malware tab is clicked and the loaded content is
    // awaited before anything is scanned.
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
        // `file` returns the written payload's path; its parent, the "example" folder under the
        // data home, becomes the finding's location. That is why both "payload" and "example" are
        // in `names`.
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
        // `scanWith` runs the scan over exactly these two findings and reports whether it ended.
        if (!fixture.scanWith({own, system}))
            return failed(QStringLiteral("the malware scan never ended"));
    }
    MalwareViewModel& model = h->malware();
    // The selection counts only removable selected findings, so the system finding does not change
    // the count.
    return {h,
            h->screen().window(),
            [&model] { return count(model.removableSelectedCount(), model.formattedSelected()); },
            {QStringLiteral("selectButton")},
            {QStringLiteral("Adware.Example"), QStringLiteral("Daemon.Example"), QStringLiteral("payload"),
             QStringLiteral("example"), QStringLiteral("com.example.daemon.service")},
            {}};
}

ModulePage performance(bool withResults, QSize size)
{
    auto h = std::make_shared<PerformanceScreenHarness>();
    if (withResults) {
        // One autostart entry and one enabled unit for the user, one autostart entry and one
        // enabled service for the system. The system ones show only once `showSystemAgents` is set
        // below.
        h->addJob(h->userDir(), "notes.desktop", "Notes");
        h->addUserUnit("sync.service");
        h->addJob(h->agentsDir(), "print.desktop", "Print Applet", "/usr/bin/print-applet");
        h->addDaemon("com.example.daemon.service");
    }
    if (!h->open(size))
        return failed(h->errors().join(QLatin1Char('\n')));
    // Waits for the launch folder scan in both states, because the page lists launch items even
    // without results.
    if (!h->settleScan())
        return failed(QStringLiteral("the launch items were never listed"));
    h->settleHelper();
    if (withResults) {
        // Starts from an empty snapshot and fills it: 4 GiB used of 16 GiB, and 750 GB used plus
        // 250 GB free on a 1,000 GB disk, so used and free add up to the total.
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
        // With no statistics loop running, this snapshot is the only data the page's statistics
        // show.
        h->model().stats()->setSnapshot(s);
        h->daemon().setStatus(DaemonService::Status::enabled);
        // The daemon is marked enabled and the helper re-reads its status; `settleHelper` then
        // lets that result land before the page is returned.
        h->helper().refreshStatus();
        h->settleHelper();
        h->page()->setProperty("showSystemAgents", true);
    }
    // The raw page pointer stays valid as long as the harness held in `fixture` keeps its window
    // open.
    QQuickItem* page = h->page();
    // The page selects nothing; its one switch shows the system's jobs.
    return {h,
            h->window(),
            [page] { return page->property("showSystemAgents").toString(); },
            {},
            {QStringLiteral("Notes"), QStringLiteral("notes.desktop"), QStringLiteral("sync.service"),
             QStringLiteral("Print Applet"), QStringLiteral("print.desktop"), QStringLiteral("print-applet"),
             QStringLiteral("com.example.daemon.service")},
            {}};
}

// With results, the sheet of one application is open over the list, with its leftovers.
ModulePage applications(bool withResults, QSize size)
{
    auto h = std::make_shared<ApplicationsScreenHarness>();
    // Both applications, and Alpha's cache and config leftovers, exist in either state. Without
    // results, only the hold on listings changes what shows.
    h->homeApp("Alpha", "Alpha", "com.example.alpha");
    h->homeApp("Beta", "Beta", "com.example.beta");
    h->home().file(".cache/com.example.alpha/blob", 5'000);
    h->home().file(".config/com.example.alpha/data", 30'000);
    if (!withResults)
        h->holdListings(true);
    if (!h->open(size))
        return failed(h->errors().join(QLatin1Char('\n')));
    ApplicationsViewModel& model = h->model();
    ModulePage page{h,
                    h->window(),
                    [&model] { return QString::number(model.selectedLeftoverBytes()); },
                    {QStringLiteral("leftover:")},
                    {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("com.example.alpha"),
                     QStringLiteral("com.example.beta"), QStringLiteral("blob"), QStringLiteral("data")},
                    {}};
    // Without results the page is returned at once, with its listings held.
    if (!withResults)
        return page;
    if (!h->settleInventory())
        return failed(QStringLiteral("the inventory was never listed"));
    // Clicking Alpha's row opens its sheet over the list.
    h->click(h->find(QStringLiteral("app:Alpha")));
    QObject* sheet = h->pageObject("sheet");
    // The null check comes first so the lambda never reads through a missing sheet. The wait needs
    // the sheet opened and the leftover search finished.
    if (sheet == nullptr ||
        !h->settle([&] { return sheet->property("opened").toBool() && !model.findingLeftovers(); }))
        return failed(QStringLiteral("the sheet never showed its leftovers"));
    return page;
}

ModulePage largeFiles(bool withResults, QSize size)
{
    auto h = std::make_shared<FilesScreenHarness>();
    h->file("report.pdf", 1'400'000, 'a');
    h->file("movie.mov", 1'300'000, 'b');
    if (!h->open(size))
        return failed(h->errors().join(QLatin1Char('\n')));
    LargeFilesViewModel& model = h->largeFiles();
    if (withResults) {
        // Setting the minimum to 1 MB lets both files count as large: 1,400,000 and 1,300,000
        // bytes each exceed one megabyte, whether it is taken as 1,000,000 or as 1,048,576 bytes.
        model.setMinMB(1);
        model.scan();
        if (!h->settle([&] { return h->toolContentName() == QStringLiteral("resultsState"); }))
            return failed(QStringLiteral("the search never showed its results"));
    }
    return {h,
            h->window(),
            [&model] { return count(model.selectedCount(), model.formattedSelected()); },
            {QStringLiteral("checkMark")},
            {QStringLiteral("report.pdf"), QStringLiteral("movie.mov")},
            {}};
}

ModulePage duplicates(bool withResults, QSize size)
{
    // Each pair shares its size and its third argument, so the pairs differ only by folder
    // (photos.zip) or by name (b1, b2).
    auto h = std::make_shared<FilesScreenHarness>();
    // Two copies of one name in two folders, which only their folders tell apart, and two of two names.
    h->file("Downloads/photos.zip", 1'100'000, 'a');
    h->file("Backup/photos.zip", 1'100'000, 'a');
    h->file("b1", 2'200'000, 'b');
    h->file("b2", 2'200'000, 'b');
    if (!h->open(size))
        return failed(h->errors().join(QLatin1Char('\n')));
    // Files opens on Large and Old, so the tool is switched before anything is scanned.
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
            {QStringLiteral("photos.zip"), QStringLiteral("b1"), QStringLiteral("b2")},
            {}};
}

ModulePage spaceLens(bool withResults, QSize size)
{
    // Sizes are whole multiples of 4,096 bytes: 81,920 for app.bin, 32,768 for song.ogg and 4,096
    // for notes.txt.
    constexpr qint64 kBlock = 4096;
    auto h = std::make_shared<SpaceLensScreenHarness>();
    h->home().file("Projects/app.bin", 20 * kBlock);
    h->home().file("Music/song.ogg", 8 * kBlock);
    h->home().file("notes.txt", kBlock);
    // Without results, sizing is held so the page stays on its measuring state; with results,
    // `settlePass` waits for a full pass.
    if (!withResults)
        h->holdSizing(true);
    if (!h->open(size))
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
            {QStringLiteral("Projects"), QStringLiteral("app.bin"), QStringLiteral("Music"),
             QStringLiteral("song.ogg"), QStringLiteral("notes.txt")},
            {}};
}

// Before a scan this machine has no cloud drive; with results a drive holds uploaded files.
ModulePage cloud(bool withResults, QSize size)
{
    // The harness is told at construction whether a drive exists, so the two states differ before
    // anything is uploaded.
    auto h = std::make_shared<CloudScreenHarness>(withResults);
    if (withResults) {
        h->uploaded("Movie.mov", 64'000);
        h->uploaded("Projects/a.bin", 12'000);
    }
    if (!h->open(size))
        return failed(h->errors().join(QLatin1Char('\n')));
    // The awaited content differs by state, and the failure message names it, for instance "the
    // page never showed its unavailableState".
    const QString state = withResults ? QStringLiteral("resultsState") : QStringLiteral("unavailableState");
    if (!h->settle([&] { return h->contentName() == state; }))
        return failed(QStringLiteral("the page never showed its ") + state);
    CloudCleanupViewModel& model = h->model();
    return {h,
            h->window(),
            [&model] { return count(model.selectedCount(), model.selectedIds().join(QLatin1Char(' '))); },
            {QStringLiteral("selectButton")},
            {QStringLiteral("Movie.mov"), QStringLiteral("Projects"), QStringLiteral("a.bin")},
            {}};
}

ModulePage disk(bool withResults, QSize size)
{
    auto h = std::make_shared<DiskScreenHarness>();
    h->tree().file(h->home() / "Documents/report", 3'000'000);
    h->tree().file(h->home() / "Music/song", 80'000);
    h->tree().file(h->home() / "Downloads/setup.bin", 400'000);
    h->setVolume(VolumeSpace{10 * kGB, 4 * kGB, 4 * kGB});
    // Without results, scans are held, and the page is awaited until the harness reports a held
    // scan.
    if (!withResults)
        h->holdScans(true);
    if (!h->open(size))
        return failed(h->errors().join(QLatin1Char('\n')));
    const bool reached = withResults ? h->settleScan() : h->settle([&] { return h->holding(); });
    // The folders' names are the categories' titles here, words of ours: only the files are names.
    return reached
               ? ModulePage{h,
                            h->window(),
                            {},
                            {},
                            {QStringLiteral("report"), QStringLiteral("song"), QStringLiteral("setup.bin")},
                            {}}
               : failed(QStringLiteral("the scan never got there"));
}

// Before a scan the first check is held; with results it found something to recommend.
ModulePage health(bool withResults, QSize size)
{
    auto f = std::make_shared<HealthScreenFixture>();
    if (withResults) {
        f->set([](HealthScreenFixture::Facts& facts) {
            facts.volume = MacHealth{950 * kGB, 1000 * kGB, 50 * kGB};
            facts.sample = HealthScreenFixture::sampleUp(14);
            facts.loginItems = 9;
        });
    } else {
        // Without results, the gate stops the first check, and the page is awaited until the gate
        // is holding.
        f->gate().arm();
    }
    if (!f->open(size))
        return failed(f->screen().errors().join(QLatin1Char('\n')));
    // With results, the fixture's own `settled` is the wait; without them the screen settles on
    // the gate's hold.
    const bool reached = withResults ? f->settled() : f->screen().settle([&] { return f->gate().holding(); });
    return reached ? ModulePage{f, f->screen().window(), {}, {}, {}, {}}
                   : failed(QStringLiteral("the check never got there"));
}

// Before a reading there is no battery (this machine's case); with results a charging one.
ModulePage battery(bool withResults, QSize size)
{
    auto f = std::make_shared<BatteryScreenFixture>();
    if (withResults) {
        // The second argument and the key-value readings are passed to the fixture as written.
        // Without results, no battery is added at all.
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
    if (!f->open(size))
        return failed(f->screen().errors().join(QLatin1Char('\n')));
    // The page is kept only when the fixture reports a reading shown, in either state.
    return f->readingShown() ? ModulePage{f, f->screen().window(), {}, {}, {}, {}}
                             : failed(QStringLiteral("no reading was shown"));
}

} // namespace

const std::vector<ModuleScreen>& moduleScreens()
{
    // Built once on first call, thread-safely, as any function-local static is, so every test sees
    // the same list in the same order.
    static const std::vector<ModuleScreen> screens{
        {"SmartScan", smartScan, QSize(1040, 1700)},
        {"Cleanup", cleanup, QSize(820, 1500)},
        {"Malware", malware, QSize(820, 1100)},
        {"Privacy", privacy, QSize(820, 1100)},
        {"Performance", performance, QSize(820, 1400)},
        {"Applications", applications, QSize(820, 700)},
        {"LargeAndOld", largeFiles, QSize(900, 760)},
        {"Duplicates", duplicates, QSize(900, 760)},
        {"SpaceLens", spaceLens, QSize(820, 700)},
        {"CloudCleanup", cloud, QSize(820, 900)},
        {"Disk", disk, QSize(900, 900)},
        {"SystemHealth", health, QSize(900, 900)},
        {"Battery", battery, QSize(900, 820)},
    };
    return screens;
}

// GoogleTest finds this overload by argument-dependent lookup and prints a parameter by its name
// alone, such as "Cleanup", in its messages.
void PrintTo(const ModuleScreen& screen, std::ostream* out)
{
    *out << screen.name;
}

} // namespace qm::test
