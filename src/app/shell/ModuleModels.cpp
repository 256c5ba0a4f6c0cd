/*
 * Creates and owns the view models of one window. It hands the one restore tracker it owns to
 * every model that takes one, and hands the folder picker to the three file tools. The malware
 * model's findings are pushed into System Health as a count, and the malware model is given the
 * helper client this container owns. The storage monitor and a queued helper refresh start only
 * once the window has shown its first frame, or at once when there is no first frame to wait for.
 * `scanCommand` turns a module into a named, deferred action that looks its model up only when it
 * runs.
 */
#include "app/shell/ModuleModels.h"

#include <QPointer>

#include <functional>

namespace qm {

ModuleModels::ModuleModels(const Services& services, QObject* parent)
    : QObject(parent), m_restoreTracker(std::make_unique<RestoreTracker>()),
      m_smartScan(std::make_unique<SmartScanViewModel>([&] {
          // Each `Services` value is built in a lambda called on the spot, because an initializer
          // list cannot hold statements. Every such lambda reads `m_restoreTracker`, so the
          // tracker member must be declared before these models; otherwise the pointer would be
          // read before the tracker is made.
          SmartScanViewModel::Services smartScan{services.clock};
          smartScan.restoreTracker = m_restoreTracker.get();
          return smartScan;
      }())),
      m_health(std::make_unique<MacHealthViewModel>(
          MacHealthViewModel::Services{services.clock, std::nullopt, std::nullopt, services.storageReader})),
      m_cleanup(std::make_unique<CleanupViewModel>([&] {
          CleanupViewModel::Services cleanup{services.clock};
          cleanup.restoreTracker = m_restoreTracker.get();
          return cleanup;
      }())),
      m_applications(std::make_unique<ApplicationsViewModel>([&] {
          ApplicationsViewModel::Services applications{services.clock};
          applications.restoreTracker = m_restoreTracker.get();
          return applications;
      }())),
      m_largeFiles(std::make_unique<LargeFilesViewModel>([&] {
          LargeFilesViewModel::Services largeFiles{services.clock};
          largeFiles.restoreTracker = m_restoreTracker.get();
          largeFiles.folderPicker = services.folderPicker;
          return largeFiles;
      }())),
      m_duplicates(std::make_unique<DuplicatesViewModel>([&] {
          DuplicatesViewModel::Services duplicates{services.clock};
          duplicates.restoreTracker = m_restoreTracker.get();
          duplicates.folderPicker = services.folderPicker;
          return duplicates;
      }())),
      m_spaceLens(std::make_unique<SpaceLensViewModel>([&] {
          SpaceLensViewModel::Services spaceLens{services.clock};
          spaceLens.restoreTracker = m_restoreTracker.get();
          spaceLens.folderPicker = services.folderPicker;
          return spaceLens;
      }())),
      m_disk(std::make_unique<DiskViewModel>(
          DiskViewModel::Services{DiskUsageScanner(Places::current(), services.diskVolume)})),
      m_cloud(std::make_unique<CloudCleanupViewModel>()), m_privacy(std::make_unique<PrivacyViewModel>([&] {
          PrivacyViewModel::Services privacy{services.clock};
          privacy.restoreTracker = m_restoreTracker.get();
          return privacy;
      }())),
      m_malware(std::make_unique<MalwareViewModel>([&] {
          MalwareViewModel::Services malware{services.clock};
          malware.restoreTracker = m_restoreTracker.get();
          return malware;
      }())),
      m_performance(std::make_unique<PerformanceViewModel>([&] {
          PerformanceViewModel::Services performance{services.clock};
          performance.restoreTracker = m_restoreTracker.get();
          return performance;
      }())),
      m_helper(std::make_unique<HelperClient>(services.helperServices
                                                  ? services.helperServices(services.clock)
                                                  : HelperClient::systemServices(services.clock)))
{
    // The malware model keeps only a weak reference; this container owns the client.
    m_malware->setHelper(m_helper.get());
    // System Health never gives the all-clear beside threats the last malware scan found, and leads to them.
    connect(m_malware.get(), &MalwareViewModel::findingsChanged, m_health.get(),
            [health = m_health.get(), malware = m_malware.get()] {
                // The count is re-read from the model on each change, so System Health always sees
                // the current findings, including zero.
                health->setOpenMalwareFindings(int(malware->findings().size()));
            });
    // `clock` and `activity` are bound to the objects that `Services` refers to, not to the
    // `services` parameter, and the reader is copied. This keeps the lambda usable after the
    // constructor returns, as long as the clock and activity live.
    const auto start = [this, &clock = services.clock, &activity = services.activity,
                        reader = services.storageReader] { startAfterFirstFrame(clock, activity, reader); };
    // Without a first frame the work runs here, inside the constructor; with one, it waits until
    // `whenShown` calls it.
    if (services.firstFrame != nullptr)
        services.firstFrame->whenShown(this, start);
    else
        start();
}

void ModuleModels::startAfterFirstFrame(Clock& clock, AppActivity& activity,
                                        StorageMonitor::Reader storageReader)
{
    // `m_storage` is empty until this runs, which is why `storageChanged` follows, so bindings can
    // read it again.
    m_storage = std::make_unique<StorageMonitor>(clock, activity, std::move(storageReader));
    emit storageChanged();
    // Started, not awaited: the call runs on the next turn of the event loop, and not at all if the
    // container is gone by then.
    QMetaObject::invokeMethod(m_helper.get(), &HelperClient::refreshRegistrationIfAppChanged,
                              Qt::QueuedConnection);
}

ModuleModels::~ModuleModels() = default;

std::optional<ScanCommand> ModuleModels::scanCommand(QuillmereModule module)
{
    // The action keeps a `QPointer`, so an action that runs after this container is destroyed does
    // nothing.
    const QPointer<ModuleModels> self(this);
    // Each action looks its model up when it runs, never when the command is made.
    const auto command = [&self, module](std::function<void(ModuleModels&)> run) {
        return ScanCommand{QuillmereModules::title(module), [self, run = std::move(run)] {
                               if (self)
                                   run(*self);
                           }};
    };
    switch (module) {
    case QuillmereModule::smartScan:
        return command([](ModuleModels& m) { m.smartScan()->scan(); });
    case QuillmereModule::health:
        return command([](ModuleModels& m) { m.health()->refresh(); });
    case QuillmereModule::cleanup:
        return command([](ModuleModels& m) { m.cleanup()->scan(false); });
    case QuillmereModule::performance:
        return command([](ModuleModels& m) { m.performance()->load(); });
    case QuillmereModule::applications:
        return command([](ModuleModels& m) { m.applications()->refresh(); });
    case QuillmereModule::spaceLens:
        return command([](ModuleModels& m) { m.spaceLens()->load(); });
    case QuillmereModule::disk:
        return command([](ModuleModels& m) { m.disk()->load(); });
    case QuillmereModule::cloud:
        return command([](ModuleModels& m) { m.cloud()->scan(); });
    case QuillmereModule::protection:
    case QuillmereModule::files:
    case QuillmereModule::battery:
        // These three modules have no scan action, and their command is empty.
        return std::nullopt;
    }
    // Reached only for a value outside the enumeration.
    return std::nullopt;
}

void ModuleModels::publishScanCommand(FocusedValues* focused, const QString& moduleId)
{
    // A null `focused` is ignored.
    if (focused == nullptr)
        return;
    const std::optional<QuillmereModule> module = QuillmereModules::fromRawValue(moduleId);
    // An id that names no module publishes an empty command, and so does a module without a scan
    // action.
    focused->setScanCommand(module ? scanCommand(*module) : std::nullopt);
}

} // namespace qm
