/*
 * Backs the Applications screen. It lists installed applications on the job pool, publishes them
 * through a list model and its filter, measures sizes in batches, prunes bundles that vanished,
 * and runs the uninstall sheet. Two counters guard answers that come back later.
 * `m_loadGeneration` ties sizes and completeness to the latest load or refresh;
 * `m_listScanGeneration` ties rows to the latest listing and is also raised when an uninstall
 * drops a row. Uninstalls take either the trash road, run by the TrashSession that keeps the undo
 * record, or the administrator road through AdminUninstallRoad, outside that record. The sheet is
 * replaced by a new object on each opening and closing, and its signals are forwarded.
 */
#include "app/models/ApplicationsViewModel.h"

#include "app/models/FileToolCleaning.h"
#include "app/models/PluralCount.h"
#include "app/models/PublishedValue.h"
#include "app/models/UninstallFailureNote.h"
#include "app/platform/GuiWorkspace.h"
#include "core/apps/OwnProgram.h"
#include "core/apps/PackageRemoval.h"
#include "core/cleaning/BoundedSizer.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/PostTo.h"
#include "core/junk/CleanupScanner.h"
#include "core/model/Formatting.h"
#include "core/permissions/FullDiskAccessWatch.h"
#include "platform/Clock.h"
#include "platform/ThreadHandOver.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

// The keys QML reads for one application. `packageManaged` is also true for an origin of `other`;
// `path` and `iconPath` are display text, never paths to open.
QVariantMap appMap(const InstalledApp& app)
{
    return QVariantMap{
        {QStringLiteral("appId"), ApplicationListModel::appId(app)},
        {QStringLiteral("name"), app.name},
        {QStringLiteral("bundleID"), app.bundleID},
        {QStringLiteral("version"), app.version},
        {QStringLiteral("sizeBytes"), app.sizeBytes},
        {QStringLiteral("path"), FileSystem::displayName(app.url)},
        {QStringLiteral("iconPath"), app.icon ? FileSystem::displayName(*app.icon) : QString()},
        {QStringLiteral("iconId"), ApplicationListModel::iconId(app)},
        {QStringLiteral("packageManaged"), app.packageManaged() || app.origin == AppOrigin::other},
        {QStringLiteral("snap"), app.origin == AppOrigin::snap},
        {QStringLiteral("packageName"), PackageRemoval::packageName(app)},
        {QStringLiteral("removalCommand"), PackageRemoval::removalCommand(app)},
    };
}

} // namespace

// Each service left out gets a default: the user's home, the root folder, the cleanup scanner's
// places under both, a bounded sizer, and this process's executable resolved through
// /proc/self/exe as the program's own identity.
ApplicationsViewModel::ApplicationsViewModel(Services services, QObject* parent)
    : QObject(parent), m_clock(services.clock),
      m_home(services.home ? std::move(*services.home) : FileSystem::homeDirectory()),
      m_systemRoot(services.systemRoot ? std::move(*services.systemRoot) : Path("/")),
      m_places(services.places ? std::move(*services.places)
                               : CleanupScanner::placesOf(m_home, m_systemRoot)),
      m_desktop(m_places, std::move(services.packages), {}, QIcon::themeName()),
      m_finder(services.finder ? std::move(*services.finder)
                               : LeftoverFinder(FileSystem(), BoundedSizer(), m_places)),
      m_planner(m_places, m_home), m_lister(std::move(services.lister)),
      m_inventory(m_desktop, services.sizer ? std::move(services.sizer) : AppInventory::boundedSizer()),
      m_own(services.own ? std::move(*services.own)
                         : OwnIdentity{FileSystem::resolveLinks("/proc/self/exe")}),
      m_exists(std::move(services.exists)), m_workspace(std::move(services.workspace)),
      m_uninstaller(
          services.trash ? std::move(*services.trash) : Trash(),
          [inventory = m_inventory](const InstalledApp& app, std::stop_token stop) {
              // Captured by value: the uninstaller's measuring lambda keeps its own inventory
              // rather than pointing into this model.
              return inventory.measure(app, std::move(stop));
          },
          services.adminMove ? std::move(services.adminMove)
                             : Uninstaller::adminMoveUnder(m_places.optionalSoftware())),
      m_fullDiskAccess(std::move(services.fullDiskAccess)), m_session(services.restoreTracker),
      m_sheet(new UninstallSheetState(
          std::nullopt, [this]() -> Workspace& { return workspace(); }, m_clock, this)),
      m_admin(new AdminUninstallRoad(m_uninstaller, this)),
      m_sizes(
          [inventory = m_inventory](const InstalledApp& app, std::stop_token stop) {
              // The size updater measures with its own copy of the inventory too, batched by
              // `kSizeBatch`.
              return inventory.measure(app, std::move(stop));
          },
          kSizeBatch),
      m_list(std::make_unique<ApplicationListModel>()),
      m_filtered(std::make_unique<ApplicationFilterModel>(
          *m_list, [this](const InstalledApp& app) { return isOwn(app); }))
{
    // Forwards the first sheet's signals; `replaceSheet` connects each later sheet again.
    connectSheet();
    connect(m_admin, &AdminUninstallRoad::runningChanged, this,
            &ApplicationsViewModel::adminUninstallingChanged);
    connect(m_admin, &AdminUninstallRoad::lastNameChanged, this,
            &ApplicationsViewModel::lastAdminUninstallNameChanged);
    // Without a watch given, one is built from the last known state, with a callback that ignores
    // changes.
    if (!m_fullDiskAccess) {
        m_fullDiskAccess = FullDiskAccessWatch::lastKnown(this, m_places, [](bool) {});
    }
    // The sheet's figures and the undo bar's names are derived on every read.
    for (const auto signal : {&ApplicationsViewModel::appsChanged, &ApplicationsViewModel::selectedAppChanged,
                              &ApplicationsViewModel::leftoversChanged})
        connect(this, signal, this, &ApplicationsViewModel::uninstallTotalsChanged);
    connect(this, &ApplicationsViewModel::uninstalledNamesChanged, this,
            &ApplicationsViewModel::uninstalledSummaryChanged);
    connect(this, &ApplicationsViewModel::lastAppNameChanged, this,
            &ApplicationsViewModel::uninstalledSummaryChanged);
    // Each change of the session's record renames the undo bar's entries from what it still holds.
    connect(&m_session, &TrashSession::reportChanged, this, &ApplicationsViewModel::nameRecordedUninstalls);
    connect(&m_session, &TrashSession::reportChanged, this, &ApplicationsViewModel::lastReportChanged);
    connect(&m_session, &TrashSession::restoringChanged, this, &ApplicationsViewModel::restoringChanged);
    connect(&m_session, &TrashSession::restoredNoteChanged, this,
            &ApplicationsViewModel::restoredNoteChanged);
    connect(&m_session, &TrashSession::canUndoChanged, this, &ApplicationsViewModel::canUndoChanged);
    connect(&m_session, &TrashSession::cleaningChanged, this, &ApplicationsViewModel::uninstallingChanged);
    connect(&m_session, &TrashSession::failureNoteChanged, this,
            &ApplicationsViewModel::uninstallFailureChanged);
    connect(&m_session, &TrashSession::cleanCompletionsChanged, this,
            &ApplicationsViewModel::uninstallCompletionsChanged);
    // Default lister: lists on the job pool and calls `done` there; `startListing` then posts the
    // result to the GUI thread.
    if (!m_lister) {
        m_lister = [inventory = m_inventory](ListingDone done) {
            startJob(
                jobPool(), [inventory, done = std::move(done)] { done(inventory.list()); },
                kUserInitiatedPriority);
        };
    }
    // Default existence test, used by pruning on the pool and again on the GUI thread before a row
    // is dropped.
    if (!m_exists)
        m_exists = [fileSystem = FileSystem()](const Path& path) {
            return AppInventory::stillThere(fileSystem, path);
        };
}

ApplicationsViewModel::~ApplicationsViewModel()
{
    // The sheet asks this model for the workspace: it goes while the workspace is still there.
    delete std::exchange(m_sheet, nullptr);
}

// True while the batch updater has an unfinished run.
bool ApplicationsViewModel::sizing() const
{
    return m_sizes.running();
}

// ---- setters ----

void ApplicationsViewModel::setPhase(Phase phase)
{
    publish(this, m_phase, phase, &ApplicationsViewModel::phaseChanged);
}

void ApplicationsViewModel::setApps(std::vector<InstalledApp> apps)
{
    // The list first: whoever hears appsChanged reads counts the search keeps.
    m_list->replace(std::move(apps));
    emit appsChanged();
}

void ApplicationsViewModel::setInventoryComplete(bool value)
{
    publish(this, m_inventoryComplete, value, &ApplicationsViewModel::inventoryCompleteChanged);
}

void ApplicationsViewModel::setRefreshing(bool value)
{
    publish(this, m_refreshing, value, &ApplicationsViewModel::refreshingChanged);
}

// `queryChanged` is emitted only for a real change; the filter model re-filters its rows itself.
void ApplicationsViewModel::setQuery(const QString& query)
{
    if (m_filtered->query() == query)
        return;
    m_filtered->setQuery(query);
    emit queryChanged();
}

// Like the query, a real change only; the filter model resets once.
void ApplicationsViewModel::setSortBySize(bool sortBySize)
{
    if (m_filtered->sortBySize() == sortBySize)
        return;
    m_filtered->setSortBySize(sortBySize);
    emit sortBySizeChanged();
}

QVariantMap ApplicationsViewModel::selectedAppMap() const
{
    return selectedApp() ? appMap(*selectedApp()) : QVariantMap();
}

// Each leftover as a map for QML. The id is the UUID without braces, the form
// `toggleLeftover(QString)` parses back.
QVariantList ApplicationsViewModel::leftoverList() const
{
    QVariantList list;
    list.reserve(qsizetype(leftovers().size()));
    for (const LeftoverItem& item : leftovers()) {
        list.append(QVariantMap{
            {QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("location"), item.location},
            {QStringLiteral("path"), FileSystem::displayName(item.url)},
            {QStringLiteral("bytes"), item.bytes},
            {QStringLiteral("isSelected"), item.isSelected},
        });
    }
    return list;
}

// The undo record lives in the session, which announces changes through `reportChanged`.
void ApplicationsViewModel::setLastReport(std::optional<CleanReport> report)
{
    m_session.record(std::move(report));
}

void ApplicationsViewModel::setLastAppName(const QString& name)
{
    publish(this, m_lastAppName, name, &ApplicationsViewModel::lastAppNameChanged);
}

// Both lists are compared together, so one emission covers a change to either.
void ApplicationsViewModel::setUninstalledNames(const QStringList& names, const QStringList& stayed)
{
    if (m_uninstalledNames == names && m_stayedNames == stayed)
        return;
    m_uninstalledNames = names;
    m_stayedNames = stayed;
    emit uninstalledNamesChanged();
}

void ApplicationsViewModel::countUninstallCompletion()
{
    m_session.countCompletion();
}

// The session keeps the note as text; an empty text stands for no failure.
std::optional<QString> ApplicationsViewModel::uninstallFailure() const
{
    const QString failure = m_session.failureNote();
    return failure.isEmpty() ? std::nullopt : std::optional<QString>(failure);
}

void ApplicationsViewModel::setUninstallFailure(std::optional<QString> failure)
{
    // Setting none stores an empty text, which reads back as none.
    m_session.setFailureNote(failure.value_or(QString()));
}

void ApplicationsViewModel::setPendingRevealURL(std::optional<Path> url)
{
    publish(this, m_pendingRevealURL, std::move(url), &ApplicationsViewModel::pendingRevealURLChanged);
}

QString ApplicationsViewModel::pendingRevealPath() const
{
    return m_pendingRevealURL ? FileSystem::displayName(*m_pendingRevealURL) : QString();
}

void ApplicationsViewModel::setFailureNeedsFullDiskAccess(bool value)
{
    publish(this, m_failureNeedsFullDiskAccess, value,
            &ApplicationsViewModel::failureNeedsFullDiskAccessChanged);
}

// ---- derived lists ----

std::vector<InstalledApp> ApplicationsViewModel::uninstallableApps() const
{
    // The listed applications without this program's own entries, in listing order.
    std::vector<InstalledApp> out;
    out.reserve(apps().size());
    std::copy_if(apps().begin(), apps().end(), std::back_inserter(out),
                 [this](const InstalledApp& app) { return !isOwn(app); });
    return out;
}

// Every listed row minus the ones the filter model marked as this program's own. For example, 40
// listed with 1 own gives 39.
int ApplicationsViewModel::uninstallableCount() const
{
    return appCount() - m_filtered->ownCount();
}

// ---- listing ----

void ApplicationsViewModel::startListing(
    std::function<void(ApplicationsViewModel&, AppScanner::Listing)> apply)
{
    // The lister may answer on any thread. The listing is moved into a shared pointer and posted
    // to the GUI thread, and dropped if this model is gone.
    const QPointer<ApplicationsViewModel> self(this);
    m_lister([self, apply = std::move(apply)](AppScanner::Listing result) {
        auto listing = std::make_shared<AppScanner::Listing>(std::move(result));
        postTo(self, [listing, apply](ApplicationsViewModel& model) { apply(model, std::move(*listing)); });
    });
}

// Raises both generations, so listings and size batches still running for earlier ones are
// ignored. It also ends any refresh flag, since a load replaces it.
void ApplicationsViewModel::load()
{
    m_session.advance();
    const qint64 loadGeneration = ++m_loadGeneration;
    const qint64 listScanGeneration = ++m_listScanGeneration;
    setRefreshing(false);
    setPhase(Phase::loading);
    startListing(
        [listScanGeneration, loadGeneration](ApplicationsViewModel& model, AppScanner::Listing listing) {
            model.applyLoad(listScanGeneration, loadGeneration, std::move(listing));
        });
}

void ApplicationsViewModel::applyLoad(qint64 listScanGeneration, qint64 loadGeneration,
                                      AppScanner::Listing listing)
{
    // Rows come only from the latest listing. For example, a load takes listing number 5; an
    // uninstall then raises the counter to 6, so this listing's rows are dropped and the removed
    // application does not come back.
    if (listScanGeneration == m_listScanGeneration)
        setApps(std::move(listing.apps));
    // Any listing that ends leaves `loading`, a stale one included.
    setPhase(Phase::loaded);
    // Completeness and sizing follow only the latest load or refresh.
    if (loadGeneration == m_loadGeneration) {
        setInventoryComplete(listing.complete);
        computeSizes(loadGeneration);
    }
}

void ApplicationsViewModel::refresh()
{
    // A refresh needs a finished load and no refresh running; otherwise it is ignored.
    if (m_phase != Phase::loaded || m_refreshing)
        return;
    setRefreshing(true);
    const qint64 loadGeneration = ++m_loadGeneration;
    const qint64 listScanGeneration = ++m_listScanGeneration;
    // Taken now: sizes measured while the listing runs belong to the inventory it replaces.
    AppInventory::Sizes knownSizes = AppInventory::knownSizes(apps());
    startListing([listScanGeneration, loadGeneration, knownSizes = std::move(knownSizes)](
                     ApplicationsViewModel& model, AppScanner::Listing listing) {
        model.applyRefresh(listScanGeneration, loadGeneration, knownSizes, std::move(listing));
    });
}

void ApplicationsViewModel::applyRefresh(qint64 listScanGeneration, qint64 loadGeneration,
                                         const AppInventory::Sizes& knownSizes, AppScanner::Listing listing)
{
    // Whatever became of it, this refresh is over (a `load` meanwhile already said so).
    setRefreshing(false);
    // The new rows take the sizes known when the refresh began, under the same listing check as a
    // load.
    if (listScanGeneration == m_listScanGeneration)
        setApps(AppInventory::keepingSizes(std::move(listing.apps), knownSizes));
    if (loadGeneration == m_loadGeneration) {
        setInventoryComplete(listing.complete);
        computeSizes(loadGeneration);
    }
}

// ---- sizing ----

void ApplicationsViewModel::computeSizes(qint64 generation)
{
    // Starting a run stops the previous one. Each batch lands through `applySizes` on the GUI
    // thread, tagged with this generation.
    m_sizes.start(apps(),
                  [this, generation](const AppInventory::Sizes& batch) { applySizes(generation, batch); });
}

void ApplicationsViewModel::applySizes(qint64 generation, const AppInventory::Sizes& batch)
{
    // A batch of an older load or refresh is dropped. For example, sizes started under generation
    // 4 are ignored once a refresh raised it to 5.
    if (generation != m_loadGeneration)
        return;
    setApps(AppInventory::withSizes(apps(), batch));
}

// ---- pruning ----

void ApplicationsViewModel::pruneUninstalledApps()
{
    // Checks on the pool, against a snapshot of the rows and the existence test, which listed
    // bundles are gone; it posts back only when some are.
    if (apps().empty())
        return;
    const qint64 listScanGeneration = m_listScanGeneration;

    const QPointer<ApplicationsViewModel> self(this);
    startJob(
        jobPool(),
        [self, listScanGeneration, listed = apps(), exists = m_exists] {
            std::set<std::string> gone = AppInventory::missing(listed, exists);
            if (gone.empty())
                return;
            postTo(self, [listScanGeneration, gone = std::move(gone)](ApplicationsViewModel& model) {
                model.applyPrune(listScanGeneration, gone);
            });
        },
        kUtilityPriority);
}

void ApplicationsViewModel::applyPrune(qint64 listScanGeneration, const std::set<std::string>& gone)
{
    // A listing or uninstall since the check replaced the rows it judged, so its answer no longer
    // applies.
    if (listScanGeneration != m_listScanGeneration)
        return;
    // A bundle put back since the first look stays.
    if (std::optional<std::vector<InstalledApp>> kept = AppInventory::pruned(apps(), gone, m_exists))
        setApps(std::move(*kept));
}

// ---- the uninstall sheet ----

void ApplicationsViewModel::dismissUninstaller()
{
    if (m_admin->running()) {
        // A password prompt left up would act for a sheet the user closed: it ends, and nothing moves.
        m_admin->cancel();
        // A cancelled road never calls `done`, so its in-flight mark is cleared here.
        m_inFlightActionIDs.erase(m_adminAppID);
    }
    // Advancing the session gives a new generation, so the dismissed sheet's pending leftover
    // answer is ignored.
    m_session.advance();
    ++m_quitToken;
    replaceSheet(std::nullopt, false);
}

void ApplicationsViewModel::connectSheet()
{
    // Connects the current sheet's change signals to this model's matching ones. It must run again
    // whenever `m_sheet` is replaced.
    const auto forward = [this](auto from, auto to) { connect(m_sheet, from, this, to); };
    forward(&UninstallSheetState::appChanged, &ApplicationsViewModel::selectedAppChanged);
    forward(&UninstallSheetState::leftoversChanged, &ApplicationsViewModel::leftoversChanged);
    forward(&UninstallSheetState::findingLeftoversChanged, &ApplicationsViewModel::findingLeftoversChanged);
    forward(&UninstallSheetState::leftoverScanIncompleteChanged,
            &ApplicationsViewModel::leftoverScanIncompleteChanged);
    forward(&UninstallSheetState::showConfirmChanged, &ApplicationsViewModel::showConfirmChanged);
    forward(&UninstallSheetState::showAdminConfirmChanged, &ApplicationsViewModel::showAdminConfirmChanged);
    forward(&UninstallSheetState::runningChanged, &ApplicationsViewModel::selectedAppIsRunningChanged);
    forward(&UninstallSheetState::quittingChanged, &ApplicationsViewModel::quittingAppChanged);
    forward(&UninstallSheetState::quitRefusedMessageChanged,
            &ApplicationsViewModel::quitRefusedMessageChanged);
}

// Builds a new sheet for `app` (none closes it) and carries the old sheet's state over according
// to `answers`. The old sheet is retired and disconnected before the new one is connected.
void ApplicationsViewModel::replaceSheet(std::optional<InstalledApp> app, bool answers)
{
    UninstallSheetState* const old = m_sheet;
    auto* const next = new UninstallSheetState(
        std::move(app), [this]() -> Workspace& { return workspace(); }, m_clock, this);
    next->carryOver(*old, answers);
    old->retire();
    // Disconnected first, so nothing the old sheet emits from now on reaches this model's
    // forwarded signals.
    disconnect(old, nullptr, this, nullptr);
    m_sheet = next;
    connectSheet();
    // The old sheet may be the sender of the signal that closed it.
    old->deleteLater();

    // What the screens read changes as if each value had been set in turn.
    if (old->showConfirm() != next->showConfirm())
        emit showConfirmChanged();
    if (old->showAdminConfirm() != next->showAdminConfirm())
        emit showAdminConfirmChanged();
    if (old->quitting() != next->quitting())
        emit quittingAppChanged();
    if (old->quitRefusedMessage() != next->quitRefusedMessage())
        emit quitRefusedMessageChanged();
    if (old->app() != next->app())
        emit selectedAppChanged();
    if (old->leftovers() != next->leftovers())
        emit leftoversChanged();
    if (old->findingLeftovers() != next->findingLeftovers())
        emit findingLeftoversChanged();
}

// ---- the uninstall flow ----

Workspace& ApplicationsViewModel::workspace() const
{
    // Made on first use when none was given.
    if (!m_workspace)
        m_workspace = std::make_shared<GuiWorkspace>();
    return *m_workspace;
}

// Without a selected application, the plan is empty.
UninstallPlan ApplicationsViewModel::selectedPlan() const
{
    return selectedApp() ? m_planner.plan(*selectedApp(), leftovers(), apps()) : UninstallPlan{};
}

qint64 ApplicationsViewModel::selectedAppBytes() const
{
    if (!selectedApp())
        return 0;
    // Prefers the listed row's size, which size batches and measurements update, over the sheet's
    // own copy.
    const InstalledApp* const listed = AppInventory::find(apps(), selectedApp()->id());
    return listed ? listed->sizeBytes : selectedApp()->sizeBytes;
}

bool ApplicationsViewModel::measuringSelectedApp() const
{
    // True while a measurement started when the sheet opened has not answered.
    return selectedApp() && m_measuring.contains(selectedApp()->id());
}

QString ApplicationsViewModel::formattedUninstallTotal() const
{
    // An application that stays counts 0. For example, 0 bytes from the app plus 0 from the
    // leftovers shows the dash rather than a zero size.
    const qint64 total = (selectedAppStays() ? 0 : selectedAppBytes()) + selectedLeftoverBytes();
    if (total < 1) {
        //: Shown in place of a size when there is nothing to remove.
        return QCoreApplication::translate("Shared", "\u2014");
    }
    return Formatting::byteCount(total);
}

QString ApplicationsViewModel::uninstalledSummary() const
{
    // No recorded names gives the last application's name; one gives that name; two are joined;
    // three or more give a plural count.
    switch (m_uninstalledNames.size()) {
    case 0:
        return m_lastAppName;
    case 1:
        return m_uninstalledNames.front();
    case 2:
        //: %1 and %2 are the names of the two applications uninstalled.
        return tr("%1 and %2").arg(m_uninstalledNames[0], m_uninstalledNames[1]);
    default:
        //: How many applications were uninstalled.
        return QCoreApplication::translate("Shared", "%n app(s)", "", pluralCount(m_uninstalledNames.size()));
    }
}

std::vector<RunningApplication> ApplicationsViewModel::runningInstances(const InstalledApp& app) const
{
    return UninstallSheetState::runningInstances(workspace(), app);
}

bool ApplicationsViewModel::appNeedsAdmin(const Path& url)
{
    return UninstallPlanner::ownedByOtherUser(url);
}

bool ApplicationsViewModel::selectedAppNeedsAdmin() const
{
    return selectedApp() && m_planner.needsAdmin(*selectedApp());
}

// Finds the row by the same percent-encoded id the list gives QML; an unknown id opens nothing.
void ApplicationsViewModel::openUninstaller(const QString& appId)
{
    const auto found = std::find_if(apps().begin(), apps().end(), [&](const InstalledApp& a) {
        return ApplicationListModel::appId(a) == appId;
    });
    if (found != apps().end())
        openUninstaller(InstalledApp(*found));
}

bool ApplicationsViewModel::isOwn(const InstalledApp& app) const
{
    return OwnProgram::isOwn(app, m_own.url);
}

void ApplicationsViewModel::openUninstaller(const InstalledApp& app)
{
    // This program's own entry never opens a sheet.
    if (isOwn(app))
        return;
    // The session's new generation tags this opening's leftover answer, which `applyLeftovers`
    // checks.
    const qint64 generation = m_session.advance();
    ++m_quitToken;
    replaceSheet(app, false);
    refreshRunningState();
    setLeftoverScanIncomplete(false);
    setFindingLeftovers(true);

    const QPointer<ApplicationsViewModel> self(this);
    const InstalledApp* const listed = AppInventory::find(apps(), app.id());
    // Measured now only when the list has no size for it yet; the mark makes the sheet show a
    // measuring state until the answer comes.
    if (!listed || listed->sizeBytes == 0) {
        m_measuring.insert(app.id());
        emit uninstallTotalsChanged();
        // Not guarded by the sheet's generation: the size belongs to the application, wherever the
        // sheet went meanwhile.
        startJob(
            jobPool(),
            [self, id = app.id(), app, inventory = m_inventory] {
                // An empty stop token: this measurement always runs to its end.
                const qint64 bytes = inventory.measure(app, std::stop_token());
                postTo(self,
                       [id, bytes](ApplicationsViewModel& model) { model.applyMeasurement(id, bytes); });
            },
            kUserInitiatedPriority);
    }

    startJob(
        jobPool(),
        [self, generation, finder = m_finder, app, installed = apps(), complete = m_inventoryComplete] {
            auto found = std::make_shared<LeftoverFinder::Found>(finder.find(app, installed, complete));
            postTo(self, [generation, found](ApplicationsViewModel& model) {
                model.applyLeftovers(generation, std::move(*found));
            });
        },
        kUserInitiatedPriority);
}

// Clears the measuring mark even for a zero result. Only a positive size updates the list row and
// the sheet's copy.
void ApplicationsViewModel::applyMeasurement(const std::string& bundle, qint64 bytes)
{
    if (m_measuring.erase(bundle) != 0)
        emit uninstallTotalsChanged();
    if (bytes < 1)
        return;
    if (AppInventory::find(apps(), bundle))
        setApps(AppInventory::withSizes(apps(), {{bundle, bytes}}));
    if (selectedApp() && selectedApp()->id() == bundle) {
        InstalledApp selected = *selectedApp();
        selected.sizeBytes = bytes;
        setSelectedApp(std::move(selected));
    }
}

void ApplicationsViewModel::applyLeftovers(qint64 generation, LeftoverFinder::Found found)
{
    // A newer opening owns `findingLeftovers`.
    if (generation != this->generation())
        return;
    setLeftovers(std::move(found.items));
    setLeftoverScanIncomplete(found.incomplete);
    setFindingLeftovers(false);
}

void ApplicationsViewModel::refreshRunningState()
{
    m_sheet->refreshRunning();
}

void ApplicationsViewModel::toggleLeftover(const QString& id)
{
    // Text that does not parse to a UUID is ignored.
    const QUuid uuid = QUuid::fromString(id);
    if (!uuid.isNull())
        toggleLeftover(uuid);
}

void ApplicationsViewModel::toggleLeftover(const QUuid& id)
{
    m_sheet->toggleLeftover(id);
}

// Drops the row for `bundle` from the list.
void ApplicationsViewModel::removeFromInventory(const std::string& bundle)
{
    setApps(AppInventory::without(apps(), bundle));
    // A listing started before the uninstall cannot bring the row back.
    ++m_listScanGeneration;
}

void ApplicationsViewModel::confirmUninstall()
{
    // Nothing starts while an action for this application is in flight, for example a second
    // confirm before the first ends.
    if (!selectedApp() || m_inFlightActionIDs.contains(selectedApp()->id()))
        return;
    // An application that stays installed with none of its data chosen has nothing to move.
    if (!canUninstall())
        return;
    const InstalledApp app = *selectedApp();
    UninstallPlan plan = selectedPlan();
    // The application itself: its program (or AppImage), which the trash road moves first.
    const Path& itself = app.removal.empty() ? app.url : app.removal.front();
    // The refused roads close the sheet and explain why; only the trash and leftovers-only roads
    // go on.
    switch (plan.road) {
    case UninstallPlan::Road::refusedLink:
        // Nothing moves: the application would stay installed where the link points.
        dismissUninstaller();
        showFailure(
            UninstallFailureNote::notTrashed(app.name, itself,
                                             //: %1 is an application's name, %2 why it was not removed.
                                             QCoreApplication::translate("Shared", "%1: %2")
                                                 .arg(app.name, AppScanner::linkedBundleRefusal())));
        return;
    case UninstallPlan::Road::refusedOwnership:
        dismissUninstaller();
        showFailure(UninstallFailureNote::ownedByOthers(app.name, itself));
        return;
    case UninstallPlan::Road::trash:
    case UninstallPlan::Road::leftoversOnly:
        break;
    }
    // Marks the application in flight and closes the sheet before the work starts.
    closeSheetForAction(app);
    // The session records what moved, with the scope of the plan's guard, which its undo is judged by.
    // The outcome's parts are worded here once it is applied; the session's queued hand-over orders
    // the pool's write of it before that read.
    auto outcome = std::make_shared<Uninstaller::Outcome>();
    const UninstallPlan::Road road = plan.road;
    // The job returns the report the session records. The completion reads the whole outcome,
    // including whether the application itself went.
    m_session.clean(
        [outcome, uninstaller = m_uninstaller, app, plan = std::move(plan)] {
            *outcome = uninstaller.run(app, plan);
            return outcome->report();
        },
        [this, app, road, outcome](const CleanReport&, bool) { applyUninstall(app, road, *outcome); });
}

void ApplicationsViewModel::closeSheetForAction(const InstalledApp& app)
{
    m_session.advance();
    m_inFlightActionIDs.insert(app.id());
    // The sheet closes at once (its answers stay as they were); the work goes on in the background.
    replaceSheet(std::nullopt, true);
}

void ApplicationsViewModel::applyUninstall(const InstalledApp& app, UninstallPlan::Road road,
                                           const Uninstaller::Outcome& outcome)
{
    // The action has ended, whatever its result, so another may start for this application.
    m_inFlightActionIDs.erase(app.id());
    const auto record = [&] {
        const auto ids = [](const CleanReport& report) {
            std::set<QUuid> out;
            for (const TrashedItem& item : report.trashed)
                out.insert(item.id);
            return out;
        };
        // Keeps the trashed ids of the application and of its data apart, so
        // `nameRecordedUninstalls` can tell an application that went from one that stayed.
        m_recorded.push_back(RecordedUninstall{app.name, ids(outcome.app), ids(outcome.leftovers)});
    };
    if (road == UninstallPlan::Road::leftoversOnly) {
        // The application stays installed and listed: only its leftovers joined the undo record.
        if (!outcome.leftovers.trashed.empty()) {
            record();
            setUninstalledNames(m_uninstalledNames + QStringList{app.name},
                                m_stayedNames + QStringList{app.name});
            setLastAppName(app.name);
        }
        if (!outcome.leftovers.failures.empty())
            showFailure(UninstallFailureNote::leftovers(UninstallFailureNote::leftoversOnlyLead(app.name),
                                                        outcome.leftovers, m_fullDiskAccess));
        return;
    }
    // The application's own move failed. Nothing is removed or recorded, and the first failure
    // message, if any, goes into the note.
    if (!outcome.appWent) {
        showFailure(UninstallFailureNote::notTrashed(
            app.name, app.removal.empty() ? app.url : app.removal.front(),
            outcome.app.failures.empty() ? QString() : outcome.app.failures.front()));
        return;
    }
    removeFromInventory(app.id());
    record();
    setUninstalledNames(m_uninstalledNames + QStringList{app.name}, m_stayedNames);
    setLastAppName(app.name);
    // Forgets the last administrator uninstall, which `openTrash` would otherwise follow to its
    // Trash folder.
    setLastAdminUninstallName(std::nullopt);
    if (!outcome.leftovers.failures.empty())
        showFailure(UninstallFailureNote::leftovers(UninstallFailureNote::removedButLead(app.name),
                                                    outcome.leftovers, m_fullDiskAccess));
}

bool ApplicationsViewModel::softwareCentreAvailable() const
{
    // Offered when any listed application handles appstream.
    return std::any_of(apps().begin(), apps().end(),
                       [](const InstalledApp& a) { return a.handlesAppstream; });
}

void ApplicationsViewModel::openInSoftwareCentre()
{
    if (!selectedApp())
        return;
    // An empty address opens nothing.
    const QString url = PackageRemoval::softwareCentreUrl(*selectedApp());
    if (!url.isEmpty())
        workspace().openUrl(QUrl(url));
}

void ApplicationsViewModel::confirmAdminUninstall()
{
    // One administrator road at a time, and none for an application already in flight.
    if (!selectedApp() || m_admin->running() || m_inFlightActionIDs.contains(selectedApp()->id()))
        return;
    const InstalledApp app = *selectedApp();
    m_inFlightActionIDs.insert(app.id());
    // Kept so `dismissUninstaller` can clear the in-flight mark when it cancels the prompt.
    m_adminAppID = app.id();
    m_admin->start(app, selectedPlan(),
                   [this](const InstalledApp& ended, const AdminUninstallRoad::Outcome& outcome) {
                       applyAdminUninstall(ended, outcome);
                   });
}

void ApplicationsViewModel::applyAdminUninstall(const InstalledApp& app,
                                                const AdminUninstallRoad::Outcome& outcome)
{
    m_inFlightActionIDs.erase(app.id());
    // The sheet may have moved to another application while the prompt was up; only this
    // application's own sheet closes.
    const bool stillSelected = selectedApp() && selectedApp()->id() == app.id();
    switch (outcome.move.kind) {
    case PrivilegedUninstall::Result::Kind::cancelled:
        // The password prompt was dismissed: the sheet stays as it is.
        return;
    case PrivilegedUninstall::Result::Kind::failed:
        if (stillSelected)
            closeSheet();
        showFailure(UninstallFailureNote::adminFailed(app.name, outcome.move.message, app.url));
        return;
    case PrivilegedUninstall::Result::Kind::success:
        break;
    }
    // The application went, so its row goes whether or not its sheet is still open. Only with its
    // sheet still open is it remembered for the undo bar and the Trash link.
    removeFromInventory(app.id());
    if (stillSelected) {
        closeSheet();
        m_admin->remember(app.name, outcome.move.trashFiles);
        countUninstallCompletion();
    }
    if (!outcome.leftovers.failures.empty())
        showFailure(UninstallFailureNote::leftovers(UninstallFailureNote::removedButLead(app.name),
                                                    outcome.leftovers, m_fullDiskAccess));
}

void ApplicationsViewModel::quitAndUninstall(bool needsAdmin)
{
    // The quit token advances only when the sheet reports true.
    if (m_sheet->quitAndConfirm(needsAdmin))
        ++m_quitToken;
}

void ApplicationsViewModel::undoLast()
{
    // An emptying of the Trash would delete what this moves back, and a second restore would race it.
    // The record's own scope admits the program folders its uninstalls moved out of. Taking the record
    // drops its names; what the undo leaves in the Trash is offered again and named after these.
    std::vector<RecordedUninstall> undone = m_recorded;
    // If the session does not start the undo, the record and the session's generation stay as they
    // were.
    if (!m_session.undo(
            [uninstaller = m_uninstaller](const CleanReport& report) { return uninstaller.undo(report); },
            [this, undone = std::move(undone)](const UndoResult& result, bool) {
                applyUndo(result, undone);
            }))
        return;
    m_session.advance();
}

void ApplicationsViewModel::nameRecordedUninstalls()
{
    // With no record left, every name goes. Otherwise an uninstall none of whose trashed items the
    // record still holds is dropped, and one whose own items are all gone from it is named as
    // stayed. For example, own {a} and data {b} with only b held is listed and marked stayed.
    const std::optional<CleanReport>& record = lastReport();
    if (!record) {
        m_recorded.clear();
        setUninstalledNames({});
        return;
    }
    if (m_recorded.empty())
        return;
    std::set<QUuid> held;
    for (const TrashedItem& item : record->trashed)
        held.insert(item.id);
    const auto anyHeld = [&held](const std::set<QUuid>& ids) {
        return std::any_of(ids.begin(), ids.end(), [&held](const QUuid& id) { return held.contains(id); });
    };
    std::erase_if(m_recorded, [&](const RecordedUninstall& uninstall) {
        return !anyHeld(uninstall.own) && !anyHeld(uninstall.data);
    });
    QStringList names;
    QStringList stayed;
    for (const RecordedUninstall& uninstall : m_recorded) {
        names.append(uninstall.name);
        if (!anyHeld(uninstall.own))
            stayed.append(uninstall.name);
    }
    setUninstalledNames(names, stayed);
}

void ApplicationsViewModel::applyUndo(const UndoResult& result, std::vector<RecordedUninstall> undone)
{
    // The remainder of the undone record goes ahead of anything recorded while the undo ran, and is
    // named once the session offers it again.
    undone.insert(undone.end(), std::make_move_iterator(m_recorded.begin()),
                  std::make_move_iterator(m_recorded.end()));
    m_recorded = std::move(undone);
    // Items left in the Trash because their place is taken again count as handled.
    if (const std::optional<QString> note =
            FileToolCleaning::restoreShortfallNote(result, FileToolCleaning::Noun::item))
        setUninstallFailure(*note);
    // Lists again so that restored applications reappear.
    load();
}

void ApplicationsViewModel::showFailure(const UninstallFailureNote& note)
{
    if (note.reveal)
        setPendingRevealURL(*note.reveal);
    if (note.needsFullDiskAccess)
        setFailureNeedsFullDiskAccess(*note.needsFullDiskAccess);
    setUninstallFailure(note.text);
}

void ApplicationsViewModel::closeSheet()
{
    m_session.advance();
    ++m_quitToken;
    replaceSheet(std::nullopt, false);
}

void ApplicationsViewModel::openTrash()
{
    // After an administrator uninstall with a known Trash folder, that folder; otherwise the home
    // Trash's files folder.
    const Path folder = lastAdminUninstallName() && lastAdminTrashFiles() ? *lastAdminTrashFiles()
                                                                          : Trash::homeTrashFilesDirectory();
    workspace().openUrl(Workspace::fileUrl(folder));
}

void ApplicationsViewModel::revealSelectedApp()
{
    if (selectedApp())
        workspace().reveal(selectedApp()->url);
}

void ApplicationsViewModel::revealPendingItem()
{
    if (m_pendingRevealURL)
        workspace().reveal(*m_pendingRevealURL);
}

// Clears the note together with both of its companions.
void ApplicationsViewModel::dismissFailure()
{
    setUninstallFailure(std::nullopt);
    setPendingRevealURL(std::nullopt);
    setFailureNeedsFullDiskAccess(false);
}

QString ApplicationsViewModel::formattedFreed() const
{
    // Empty when the session holds no record.
    return hasLastReport() ? lastReport()->formattedFreed() : QString();
}

} // namespace qm
