/*
 * Builds the real models of the Smart Scan home over test doubles and shows SmartScanView in a
 * ScreenHarness window. The service lambdas capture the shared fakes (gates, access probe,
 * large-file count, malware script), so a test changes their state and the models see the change
 * on their next call, even from pool threads. The models are made on the first `open` only; later
 * opens make a new page over them. Teardown releases the gates first, then closes the page before
 * the models it points at, draining pool jobs around the resets.
 */
#include "SmartScanScreenHarness.h"

#include "core/jobs/JobPool.h"
#include "support/FakeAppLocator.h"
#include "support/ShippedDefinitions.h"

#include <QQmlProperty>
#include <QThreadPool>

namespace qm::test {
namespace {

// The page on the Smart Scan module's backdrop, with the module's tint in scope, as the shell shows it.
constexpr const char* kHostQml = R"(
import QtQuick
import Quillmere.App
import Quillmere.Design
import Quillmere.Screens

Item {
    id: host
    required property SmartScanViewModel smartScan
    required property MacHealthViewModel health
    required property DiskViewModel disk
    required property LargeFilesViewModel largeFiles
    required property DuplicatesViewModel duplicates
    required property CloudCleanupViewModel cloud
    required property MalwareViewModel malware
    required property AppActivity appActivity
    property var navigated: []
    readonly property alias page: page

    // A navigation to a tab reads "module/tab".
    function record(module, tab) {
        navigated = navigated.concat([tab === undefined ? module : module + "/" + tab])
    }

    BrandBackground {
        anchors.fill: parent
        module: "Smart Scan"
    }
    Item {
        anchors.fill: parent
        ModuleTint.tint: QuillmereModule.tint("Smart Scan")
        SmartScanView {
            id: page
            objectName: "smartScanView"
            anchors.fill: parent
            model: host.smartScan
            health: host.health
            disk: host.disk
            largeFiles: host.largeFiles
            duplicates: host.duplicates
            cloud: host.cloud
            malware: host.malware
            navigate: host.record
            activity: host.appActivity
        }
    }
}
)";

constexpr qint64 kGB = 1'000'000'000;

} // namespace

SmartScanScreenHarness::SmartScanScreenHarness()
    : m_drive(std::make_shared<FakeCloudDrive>(m_cloudTree.root(), std::nullopt))
{
    // The graphics stack keeps shader and pipeline caches under XDG_CACHE_HOME; they go beside the
    // home rather than into its ~/.cache, which the junk scan reads (the home restores the variable).
    qputenv("XDG_CACHE_HOME", QByteArray(m_caches.root().c_str()));
}

SmartScanScreenHarness::~SmartScanScreenHarness()
{
    // Released first so any job held at a gate can run on and end; a held job would keep drain's
    // wait from ever returning.
    m_scanGate->release();
    m_trashGate->release();
    m_health.gate().release();
    // The page goes before the models it is bound to. The second drain lets whatever is still
    // pending after the resets finish before the temporary trees go.
    m_screen.close();
    drain();
    m_smartScan.reset();
    m_disk.reset();
    m_largeFileModel.reset();
    m_duplicates.reset();
    m_cloud.reset();
    m_malware.reset();
    drain();
}

void SmartScanScreenHarness::setCloudFolder(bool present)
{
    // The folder is made only when present; passing false leaves it on disk and only unsets the
    // drive's root.
    if (present)
        m_cloudTree.folder("iCloud");
    m_drive->setRoot(present ? std::optional<Path>(cloudFolder()) : std::nullopt);
}

void SmartScanScreenHarness::pushMalwareScan(std::vector<ThreatFinding> findings)
{
    // The malware scanner lambda pops from this queue on whatever thread runs the scan, hence the
    // lock.
    const std::lock_guard lock(m_malwareScript->mutex);
    m_malwareScript->scans.push_back(std::move(findings));
}

void SmartScanScreenHarness::makeModels()
{
    // m_scan is copied into the services here, so only its value at the first open counts.
    SmartScanViewModel::Services smart{m_clock};
    // Each filesystem step of the scanner passes through the scan gate, and the Trash uses its own
    // gate, so a test can hold one without the other.
    smart.scanner =
        CleanupScanner(FileSystem([gate = m_scanGate](FsStep step, const Path&) { gate->pass(step); }),
                       m_home.home(), m_system.root(), std::make_shared<FakeAppLocator>());
    smart.trash = Trash(FileSystem([gate = m_trashGate](FsStep step, const Path&) { gate->pass(step); }));
    // Counts every probe and answers whatever setFullDiskAccess last stored, read at call time.
    smart.fullDiskAccess = [access = m_access] {
        ++access->probes;
        return access->granted.load();
    };
    smart.restoreTracker = &m_tracker;
    smart.scan = m_scan;
    m_smartScan = std::make_unique<SmartScanViewModel>(std::move(smart));

    const auto volume = [](const Path&) {
        return std::optional<VolumeSpace>(VolumeSpace{1000 * kGB, 400 * kGB, 400 * kGB});
    };
    m_disk = std::make_unique<DiskViewModel>(
        DiskViewModel::Services{DiskUsageScanner(m_home.home(), m_system.root(), volume), nullptr});

    LargeFilesViewModel::Services large{m_clock};
    large.home = m_home.home();
    // Ignores the threshold, limit, sink and stop token, and reads the count at each call. A count
    // of 3 gives film0.mov, film1.mov and film2.mov under the searched root, 2 GB each, all with
    // one fixed modification time.
    large.search = [answer = m_largeFiles](const Path& root, qint64, std::optional<int>,
                                           const FileScanner::VisitSink&, std::stop_token) {
        FileScanner::LargeFiles found;
        for (int i = 0; i < answer->count.load(); ++i) {
            FileEntry entry;
            entry.name = Path("film" + std::to_string(i) + ".mov");
            entry.url = root / entry.name;
            entry.bytes = 2 * kGB;
            entry.modified = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
            found.entries.push_back(entry);
        }
        return found;
    };
    large.fullDiskAccess = [] { return true; };
    large.folderPicker = m_picker;
    large.restoreTracker = &m_tracker;
    m_largeFileModel = std::make_unique<LargeFilesViewModel>(std::move(large));

    DuplicatesViewModel::Services duplicates{m_clock};
    duplicates.home = m_home.home();
    FileScanner::Services scanning;
    scanning.home = m_home.home();
    duplicates.scanner = FileScanner(scanning);
    duplicates.fullDiskAccess = [] { return true; };
    duplicates.folderPicker = m_picker;
    duplicates.restoreTracker = &m_tracker;
    m_duplicates = std::make_unique<DuplicatesViewModel>(std::move(duplicates));

    m_cloud = std::make_unique<CloudCleanupViewModel>(CloudCleanupViewModel::Services{m_drive});

    MalwareViewModel::Services malware{m_clock};
    malware.home = m_home.home();
    malware.systemRoot = m_system.root();
    // Each scan takes the oldest queued findings, or none when the queue is empty, and reports
    // progress as one of one.
    malware.scanner = [script = m_malwareScript](const MalwareDefinitions&,
                                                 const MalwareScanner::Progress& progress, std::stop_token) {
        MalwareScanner::Scan scan;
        {
            const std::lock_guard lock(script->mutex);
            if (!script->scans.empty()) {
                scan.findings = std::move(script->scans.front());
                script->scans.pop_front();
            }
        }
        if (progress)
            progress(1, 1);
        return scan;
    };
    malware.definitions = shippedDefinitionsOnly(m_home.path("no-cache"));
    // The original loader is captured by value before the member is replaced, so the wrapper
    // counts a load and then calls the real loader, not itself.
    malware.definitions->shipped = [script = m_malwareScript, shipped = malware.definitions->shipped] {
        ++script->definitionLoads;
        return shipped();
    };
    malware.restoreTracker = &m_tracker;
    m_malware = std::make_unique<MalwareViewModel>(std::move(malware));
}

bool SmartScanScreenHarness::open(QSize size)
{
    if (!m_smartScan)
        makeModels();
    // The keys match the host's required properties; m_activity is cast so that the variant
    // carries the AppActivity type the property declares.
    return m_screen.open(
        kHostQml,
        {{QStringLiteral("smartScan"), QVariant::fromValue(m_smartScan.get())},
         {QStringLiteral("health"), QVariant::fromValue(&m_health.model())},
         {QStringLiteral("disk"), QVariant::fromValue(m_disk.get())},
         {QStringLiteral("largeFiles"), QVariant::fromValue(m_largeFileModel.get())},
         {QStringLiteral("duplicates"), QVariant::fromValue(m_duplicates.get())},
         {QStringLiteral("cloud"), QVariant::fromValue(m_cloud.get())},
         {QStringLiteral("malware"), QVariant::fromValue(m_malware.get())},
         {QStringLiteral("appActivity"), QVariant::fromValue(static_cast<AppActivity*>(&m_activity))}},
        size);
}

QStringList SmartScanScreenHarness::navigated() const
{
    if (m_screen.host() == nullptr)
        return {};
    return QQmlProperty::read(m_screen.host(), QStringLiteral("navigated")).toStringList();
}

void SmartScanScreenHarness::click(QQuickItem* target)
{
    if (target == nullptr || m_screen.window() == nullptr)
        return;
    // Scrolls first so the centre the click aims at lies inside the visible viewport.
    m_screen.scrollIntoView(target);
    m_screen.click(target);
}

void SmartScanScreenHarness::drain()
{
    // Each round waits for the pool and then delivers the events its jobs posted, which can start
    // further jobs; ten rounds bound that chain.
    for (int round = 0; round < 10; ++round) {
        jobPool()->waitForDone();
        QCoreApplication::processEvents();
    }
}

} // namespace qm::test
