#pragma once

#include "app/models/AdminUninstallRoad.h"
#include "app/models/ApplicationFilterModel.h"
#include "app/models/ApplicationListModel.h"
#include "app/models/ApplicationSizeUpdater.h"
#include "app/models/RestoreTracker.h"
#include "app/models/TrashSession.h"
#include "app/models/UninstallSheetState.h"
#include "core/apps/AppInventory.h"
#include "core/apps/AppScanner.h"
#include "core/apps/DesktopAppScanner.h"
#include "core/apps/InstalledApp.h"
#include "core/apps/LeftoverFinder.h"
#include "core/apps/LeftoverItem.h"
#include "core/apps/PackageRemoval.h"
#include "core/apps/PrivilegedUninstall.h"
#include "core/apps/UninstallPlanner.h"
#include "core/apps/Uninstaller.h"
#include "core/cleaning/CoverageFlag.h"
#include "core/model/CleanReport.h"
#include "core/model/UndoResult.h"
#include "platform/RunningApplication.h"
#include "platform/Trash.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

class Clock;
struct UninstallFailureNote;
class Workspace;

// The model of the Applications page: the inventory of installed applications with their sizes, the
// search and sort over it, the uninstall sheet (running state, leftovers, totals) and the three ways
// to uninstall: with the user's rights and undo, with administrator rights, or after asking a running
// copy to quit. Lives on the GUI thread and never blocks it: listing, sizing, the existence checks of
// pruning, leftover searches, Trash moves, the administrator move and undo run on the global thread
// pool with copies of their inputs, and each result lands only while its counter still holds (or is
// applied by bundle path).
//
// The parts it owns and forwards to: `AppInventory` (core) lists and measures and turns one inventory
// into the next; `ApplicationSizeUpdater` measures the listed applications in batches;
// `ApplicationListModel` holds the inventory's rows and `ApplicationFilterModel`, a proxy over them,
// searches and sorts; `UninstallSheetState`, one per opened sheet, holds the
// sheet's state and its quit wait; `UninstallPlanner` (core) decides each uninstall's road and
// `Uninstaller` (core) carries it out; `TrashSession` runs the uninstalls with the user's rights as its
// cleans and holds the undo record with the guard scope it was moved under, and the failure note. The
// counters that drop stale results stay here.
//
// Every move with the user's rights, and every restore, goes through a `Cleaner` whose guard admits
// only items strictly below an application folder or one of the leftover roots.
//
// An application is known by its bundle path's bytes (`InstalledApp::id`): known sizes, size batches
// and pruning compare paths byte for byte, so a name that is not valid UTF-8 stays itself.
class ApplicationsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The view-model container owns the module models")

    // Whether the inventory is being listed (`loading`) or a listing has ended (`loaded`); a refresh
    // keeps `loaded`.
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // `phase` is `loaded` (QML cannot name the enum's lower-case values).
    Q_PROPERTY(bool loaded READ loaded NOTIFY phaseChanged)
    // How many applications the inventory holds (this program included); the page lists the
    // inventory when it comes on screen with none.
    Q_PROPERTY(int appCount READ appCount NOTIFY appsChanged)
    // How many applications could be uninstalled: the inventory without this program.
    Q_PROPERTY(int uninstallableCount READ uninstallableCount NOTIFY appsChanged)
    // The rows the page lists: the inventory's rows through the search and sort (`filteredApps`);
    // the same model for the model's life.
    Q_PROPERTY(qm::ApplicationFilterModel* filteredApps READ filteredAppsModel CONSTANT)
    // The newest listing read every place it looked in whole; false when it skipped some (then the
    // leftover search trusts the inventory less). True before the first listing.
    Q_PROPERTY(bool inventoryComplete READ inventoryComplete NOTIFY inventoryCompleteChanged)
    // A refresh (`refresh`) is listing the inventory again while the page keeps showing it; false
    // during a first `load`.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // The search text as typed (never trimmed); empty lists every application. Writing it filters the
    // rows at once and starts no listing.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The rows are listed largest first (ties in listing order) instead of in listing order.
    Q_PROPERTY(bool sortBySize READ sortBySize WRITE setSortBySize NOTIFY sortBySizeChanged)
    // The application whose uninstall sheet is open, as a map (`appId`, `name`, `bundleID`,
    // `version`, `sizeBytes` in bytes, `path`, `iconPath`, `iconId`, `packageManaged`, `snap` (snapd
    // installed it), `packageName`, `removalCommand`); empty when no sheet is open.
    Q_PROPERTY(QVariantMap selectedApp READ selectedAppMap NOTIFY selectedAppChanged)
    // An uninstall sheet is open (`selectedApp` is not empty).
    Q_PROPERTY(bool hasSelectedApp READ hasSelectedApp NOTIFY selectedAppChanged)
    // The leftovers found for the selected application: maps with `id` (UUID without braces),
    // `name`, `location`, `path`, `bytes` (allocated bytes) and `isSelected`.
    Q_PROPERTY(QVariantList leftovers READ leftoverList NOTIFY leftoversChanged)
    // The summed allocated bytes of the selected leftovers; 0 when none is selected.
    Q_PROPERTY(qint64 selectedLeftoverBytes READ selectedLeftoverBytes NOTIFY leftoversChanged)
    // The leftover search of the open sheet runs; a newer opening's search replaces it.
    Q_PROPERTY(bool findingLeftovers READ findingLeftovers NOTIFY findingLeftoversChanged)
    // The last leftover search could not read every place it looked in, so some leftovers may be
    // missing; it stays shown after the sheet closes until the next search.
    Q_PROPERTY(bool leftoverScanIncomplete READ leftoverScanIncomplete NOTIFY leftoverScanIncompleteChanged)
    // The normal uninstall's confirmation is shown; writing it only shows or hides it (nothing moves).
    Q_PROPERTY(bool showConfirm READ showConfirm WRITE setShowConfirm NOTIFY showConfirmChanged)
    // The selected application runs now (checked on opening and about once a second while a sheet is
    // open); false without a selection.
    Q_PROPERTY(bool selectedAppIsRunning READ selectedAppIsRunning NOTIFY selectedAppIsRunningChanged)
    // The quit-first road waits for the selected application to quit (at most 10 s).
    Q_PROPERTY(bool quittingApp READ quittingApp NOTIFY quittingAppChanged)
    // Why the quit-first road stopped (the application did not quit); empty when there is no such
    // sentence.
    Q_PROPERTY(QString quitRefusedMessage READ quitRefusedMessageText NOTIFY quitRefusedMessageChanged)
    // The administrator uninstall's confirmation is shown; writing it only shows or hides it.
    Q_PROPERTY(
        bool showAdminConfirm READ showAdminConfirm WRITE setShowAdminConfirm NOTIFY showAdminConfirmChanged)
    // The administrator road's move runs (its password prompt may be open); not its leftovers' move.
    Q_PROPERTY(bool adminUninstalling READ adminUninstalling NOTIFY adminUninstallingChanged)
    // The name of the application the last administrator uninstall removed; empty when the last
    // uninstall was not an administrator one.
    Q_PROPERTY(
        QString lastAdminUninstallName READ lastAdminUninstallNameText NOTIFY lastAdminUninstallNameChanged)
    // An undo handle is held.
    Q_PROPERTY(bool hasLastReport READ hasLastReport NOTIFY lastReportChanged)
    // The bytes the undo handle holds, as a file-style byte count; empty without a handle.
    Q_PROPERTY(QString formattedFreed READ formattedFreed NOTIFY lastReportChanged)
    // The name of the application last uninstalled with the user's rights (kept after an undo); empty
    // before the first.
    Q_PROPERTY(QString lastAppName READ lastAppName NOTIFY lastAppNameChanged)
    // The names of the applications whose uninstalls the undo record holds, in order; emptied by an
    // undo.
    Q_PROPERTY(QStringList uninstalledNames READ uninstalledNames NOTIFY uninstalledNamesChanged)
    // Every application of the undo record went; false once one of them stays installed and only its
    // data moved. True with no names.
    Q_PROPERTY(bool everyAppWent READ everyAppWent NOTIFY uninstalledNamesChanged)
    // How many uninstalls completed (one that moved something, or an administrator one for the open
    // sheet); only grows.
    Q_PROPERTY(qint64 uninstallCompletions READ uninstallCompletions NOTIFY uninstallCompletionsChanged)
    // The failure sentence to show; empty when there is no failure to show.
    Q_PROPERTY(QString uninstallFailure READ uninstallFailureText NOTIFY uninstallFailureChanged)
    // The display text of the item offered for revealing, empty when there is none.
    Q_PROPERTY(QString pendingRevealPath READ pendingRevealPath NOTIFY pendingRevealURLChanged)
    // The failure concerns a folder Quillmere may not read or change (a permission problem), so the
    // alert adds the permissions hint; it offers no switch to turn.
    Q_PROPERTY(bool failureNeedsFullDiskAccess READ failureNeedsFullDiskAccess NOTIFY
                   failureNeedsFullDiskAccessChanged)
    // The sheet's count: the selected leftovers plus 1 for the application itself, unless it stays
    // installed.
    Q_PROPERTY(int uninstallItemCount READ uninstallItemCount NOTIFY uninstallTotalsChanged)
    // The selected application's allocated bytes as the inventory knows them; 0 without a selection.
    Q_PROPERTY(qint64 selectedAppBytes READ selectedAppBytes NOTIFY uninstallTotalsChanged)
    // The sheet measures the selected application now: `selectedAppBytes` is not its size yet.
    Q_PROPERTY(bool measuringSelectedApp READ measuringSelectedApp NOTIFY uninstallTotalsChanged)
    // What the sheet would free as a file-style byte count ("—" while it is below 1 byte).
    Q_PROPERTY(QString formattedUninstallTotal READ formattedUninstallTotal NOTIFY uninstallTotalsChanged)
    // Uninstall would move something: the application itself, or, for one that stays installed, some
    // of its data the user chose. False without a selection.
    Q_PROPERTY(bool canUninstall READ canUninstall NOTIFY uninstallTotalsChanged)
    // The name part of the undo bar: "A", "A and B", "3 apps".
    Q_PROPERTY(QString uninstalledSummary READ uninstalledSummary NOTIFY uninstalledSummaryChanged)
    // An undo is moving items back out of the Trash.
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)
    // What the last undo put back, for a screen reader (`TrashSession::restoredNote`).
    Q_PROPERTY(QString restoredNote READ restoredNote NOTIFY restoredNoteChanged)
    // `undoLast` would run now: an undo handle is held, no undo runs and the Trash is not being emptied.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    // An uninstall with the user's rights is moving items to the Trash (from its confirmation until
    // its result is applied); not the administrator road (`adminUninstalling`).
    Q_PROPERTY(bool uninstalling READ uninstalling NOTIFY uninstallingChanged)

public:
    // `loading` until a listing started by `load()` completes (a stale one included), then `loaded`.
    enum class Phase { loading, loaded };
    Q_ENUM(Phase)

    // Receives one listing's result, once, on any thread.
    using ListingDone = std::function<void(AppScanner::Listing)>;
    // Starts listing the installed applications without blocking its caller (the GUI thread) and
    // hands the result to `done` when it has it; two listings may run at once.
    using Lister = std::function<void(ListingDone done)>;
    // Measures one bundle with CleanupScanner::size's arguments and returns its allocated bytes (a
    // partial total when it stops early); called on the sizing thread.
    using Sizer = AppInventory::Sizer;
    // Whether something still exists at a bundle path; called on a pool thread and on the GUI
    // thread.
    using ExistenceTest = std::function<bool(const Path&)>;

    // How this program recognises itself in the inventory: the path of its executable, whose name an
    // entry that starts it runs.
    struct OwnIdentity
    {
        Path url;
    };

    // Moves an application's folder to the Trash with administrator rights
    // (PrivilegedUninstall::moveToUserTrash); called on a pool thread and may block there.
    using AdminMove = std::function<PrivilegedUninstall::Result(const Path& folder)>;

    // What the model works on. Only `clock` is required; every other member left empty means the
    // real one. `clock` must outlive the model.
    struct Services
    {
        // The clock of the uninstall flow's waits.
        Clock& clock;
        // The user's home folder (default: the current user's) and the system root "/opt" lies in
        // (default "/"): where the real lister, sizer and leftover finder look.
        std::optional<Path> home = std::nullopt;
        std::optional<Path> systemRoot = std::nullopt;
        // Where this platform keeps the user's data and applications (default: the places of `home`
        // and `systemRoot`, the session's own for the current user) and who owns installed files
        // (default: Debian's package database under `systemRoot`).
        std::optional<Places> places = std::nullopt;
        std::shared_ptr<const PackageDatabase> packages = nullptr;
        // Default: DesktopAppScanner::listApps over the places above, on the thread pool.
        Lister lister = {};
        // Default: AppInventory::boundedSizer, the bounded sizer every scanner measures with.
        Sizer sizer = {};
        // Default: a finder over the home folder.
        std::optional<LeftoverFinder> finder = std::nullopt;
        // Default: the resolved path of the running program.
        std::optional<OwnIdentity> own = std::nullopt;
        // Default: only a path the file system reports missing (no such entry, or a part of it not a
        // folder) is gone; a path that cannot be examined for another reason still exists.
        ExistenceTest exists = {};
        // The running applications, quit requests and the file manager (default: the desktop's).
        std::shared_ptr<Workspace> workspace = nullptr;
        // Default: PrivilegedUninstall::moveToUserTrash with the system's prompt, for a folder under /opt.
        AdminMove adminMove = {};
        // Where moves with the user's rights go and come back from (default: the user's Trash).
        std::optional<Trash> trash = std::nullopt;
        // Whether the process may read the places a scan starts from (default: the last known answer for
        // the home's places, probed on the job pool by a `FullDiskAccessWatch`). Called on the GUI thread;
        // it must be quick.
        std::function<bool()> fullDiskAccess = {};
        // Shared with the other modules that undo through the Trash (null: one of its own). Must
        // outlive the model.
        RestoreTracker* restoreTracker = nullptr;
    };

    // Sizes are published after every this many applications measured, and once for the rest.
    static constexpr int kSizeBatch = 25;

    // PackageRemoval::softwareCentreUrl: the address that opens `app` in the desktop's software
    // centre; empty for an application the package manager does not own.
    static QString softwareCentreUrl(const InstalledApp& app)
    {
        return PackageRemoval::softwareCentreUrl(app);
    }
    // PackageRemoval::removalCommand: the command that removes `app` by hand; empty for an application
    // the package manager does not own.
    static QString removalCommand(const InstalledApp& app) { return PackageRemoval::removalCommand(app); }
    // Whether some listed application handles "appstream:" addresses (a software centre is installed).
    Q_INVOKABLE bool softwareCentreAvailable() const;

    // Creates the model in `loading` with an empty inventory; starts no work.
    explicit ApplicationsViewModel(Services services, QObject* parent = nullptr);
    // Stops the running sizing job (also one waiting for its batch to land); listings still running
    // finish on their own and are dropped.
    ~ApplicationsViewModel() override;

    // ---- published state ----
    // The getters read what the properties above publish; the setters change it and announce the
    // change only when the value differs. No setter starts work, moves anything or checks the value
    // against the model's other state (tests and the screens' harnesses use them).

    // `phase`.
    Phase phase() const { return m_phase; }
    // `loaded`: `phase` is `loaded`.
    bool loaded() const { return m_phase == Phase::loaded; }
    // The inventory as listed, this program included, in listing order.
    const std::vector<InstalledApp>& apps() const { return m_list->rows(); }
    // `appCount`: how many entries `apps` holds.
    int appCount() const { return int(apps().size()); }
    // `inventoryComplete`.
    bool inventoryComplete() const { return m_inventoryComplete; }
    // `refreshing`.
    bool refreshing() const { return m_refreshing; }
    // `query`, and its setter, which filters the rows at once (no listing starts).
    const QString& query() const { return m_filtered->query(); }
    void setQuery(const QString& query);
    // `sortBySize`, and its setter, which sorts the rows at once.
    bool sortBySize() const { return m_filtered->sortBySize(); }
    void setSortBySize(bool sortBySize);
    // The open sheet's application (none while no sheet is open), and its setter, which replaces it
    // in the open sheet without searching leftovers or checking whether it runs (`openUninstaller`
    // does).
    const std::optional<InstalledApp>& selectedApp() const { return m_sheet->app(); }
    void setSelectedApp(std::optional<InstalledApp> app) { m_sheet->setApp(std::move(app)); }
    // `hasSelectedApp`.
    bool hasSelectedApp() const { return m_sheet->app().has_value(); }
    // `selectedApp` as the property's map; empty without a selection.
    QVariantMap selectedAppMap() const;
    // The open sheet's leftovers in the finder's order, and their setter (which searches nothing).
    const std::vector<LeftoverItem>& leftovers() const { return m_sheet->leftovers(); }
    void setLeftovers(std::vector<LeftoverItem> leftovers) { m_sheet->setLeftovers(std::move(leftovers)); }
    // `leftovers` as the property's list of maps.
    QVariantList leftoverList() const;
    // `findingLeftovers`, and its setter (which starts and stops no search).
    bool findingLeftovers() const { return m_sheet->findingLeftovers(); }
    void setFindingLeftovers(bool value) { m_sheet->setFindingLeftovers(value); }
    // `leftoverScanIncomplete`, and its setter.
    bool leftoverScanIncomplete() const { return m_sheet->leftoverScanIncomplete(); }
    void setLeftoverScanIncomplete(bool value) { m_sheet->setLeftoverScanIncomplete(value); }
    // `showConfirm`, and its setter (which moves nothing).
    bool showConfirm() const { return m_sheet->showConfirm(); }
    void setShowConfirm(bool value) { m_sheet->setShowConfirm(value); }
    // `selectedAppIsRunning`, and its setter (which asks the desktop nothing).
    bool selectedAppIsRunning() const { return m_sheet->running(); }
    void setSelectedAppIsRunning(bool value) { m_sheet->setRunning(value); }
    // `quittingApp`, and its setter (which starts and stops no wait).
    bool quittingApp() const { return m_sheet->quitting(); }
    void setQuittingApp(bool value) { m_sheet->setQuitting(value); }
    // The quit-first road's refusal (none when there is no such sentence), and its setter.
    const std::optional<QString>& quitRefusedMessage() const { return m_sheet->quitRefusedMessage(); }
    void setQuitRefusedMessage(std::optional<QString> message)
    {
        m_sheet->setQuitRefusedMessage(std::move(message));
    }
    // `quitRefusedMessage` as the property's text, empty without one.
    QString quitRefusedMessageText() const { return quitRefusedMessage().value_or(QString()); }
    // `showAdminConfirm`, and its setter (which moves nothing).
    bool showAdminConfirm() const { return m_sheet->showAdminConfirm(); }
    void setShowAdminConfirm(bool value) { m_sheet->setShowAdminConfirm(value); }
    // `adminUninstalling`, and its setter (which starts and stops no move).
    bool adminUninstalling() const { return m_admin->running(); }
    void setAdminUninstalling(bool value) { m_admin->setRunning(value); }
    // The last administrator uninstall's application name (none after a normal uninstall), and its
    // setter; setting none also forgets `lastAdminTrashFiles`.
    const std::optional<QString>& lastAdminUninstallName() const { return m_admin->lastName(); }
    void setLastAdminUninstallName(std::optional<QString> name) { m_admin->setLastName(std::move(name)); }
    // `lastAdminUninstallName` as the property's text, empty without one.
    QString lastAdminUninstallNameText() const { return lastAdminUninstallName().value_or(QString()); }
    // The undo record (none without one), and its setter, which replaces the record with no guard
    // scope of its own (an undo of it admits only the module's own roots) and touches no name.
    const std::optional<CleanReport>& lastReport() const { return m_session.report(); }
    void setLastReport(std::optional<CleanReport> report);
    // `hasLastReport`: an undo record is held.
    bool hasLastReport() const { return m_session.hasReport(); }
    // `formattedFreed`: the record's trashed bytes as a file-style byte count; empty without a record.
    QString formattedFreed() const;
    // `lastAppName`, and its setter.
    const QString& lastAppName() const { return m_lastAppName; }
    void setLastAppName(const QString& name);
    // `uninstalledNames`.
    const QStringList& uninstalledNames() const { return m_uninstalledNames; }
    // The names of the undo record's applications, and those of them that stay installed (only their
    // data moved); it does not check that `stayed` is part of `names`.
    void setUninstalledNames(const QStringList& names, const QStringList& stayed = {});
    // `everyAppWent`: no name of the record stays installed.
    bool everyAppWent() const { return m_stayedNames.isEmpty(); }
    // `uninstallCompletions`.
    qint64 uninstallCompletions() const { return m_session.cleanCompletions(); }
    // Counts one more completed uninstall; the count only grows.
    void countUninstallCompletion();
    // The failure sentence (none when there is nothing to show), and its setter, which announces only
    // a change and leaves the item to reveal and the permissions hint alone (`dismissFailure` clears
    // all three).
    std::optional<QString> uninstallFailure() const;
    void setUninstallFailure(std::optional<QString> failure);
    // `uninstallFailure` as the property's text, empty without one.
    QString uninstallFailureText() const { return m_session.failureNote(); }
    // The raw path of the item a failure offers to reveal (none without one), and its setter.
    const std::optional<Path>& pendingRevealURL() const { return m_pendingRevealURL; }
    void setPendingRevealURL(std::optional<Path> url);
    // `pendingRevealPath`: `pendingRevealURL` decoded for display, empty without one.
    QString pendingRevealPath() const;
    // `failureNeedsFullDiskAccess`, and its setter.
    bool failureNeedsFullDiskAccess() const { return m_failureNeedsFullDiskAccess; }
    void setFailureNeedsFullDiskAccess(bool value);
    // `restoring`: an undo of this module runs.
    bool restoring() const { return m_session.restoring(); }
    QString restoredNote() const { return m_session.restoredNote(); }
    // `canUndo`.
    bool canUndo() const { return m_session.canUndo(); }
    // `uninstalling`: some uninstall with the user's rights runs (several may run at once).
    bool uninstalling() const { return m_session.cleaning(); }
    // The `files/` folder of the Trash the last administrator move went to; kept beside
    // `lastAdminUninstallName` and gone with it.
    const std::optional<Path>& lastAdminTrashFiles() const { return m_admin->lastTrashFiles(); }

    // ---- unpublished state ----
    // Counters; each only grows. `generation`: the uninstall sheet's; `loadGeneration`: guards the
    // completeness, the start of sizing and every size batch of a listing; `listScanGeneration`:
    // guards every write of a listing or a prune into the inventory; `quitToken`: counts the waits for
    // an application to quit that were started or dropped (each sheet drops its own wait with it).
    qint64 generation() const { return m_session.generation(); }
    // See `generation`.
    qint64 loadGeneration() const { return m_loadGeneration; }
    // See `generation`.
    qint64 listScanGeneration() const { return m_listScanGeneration; }
    // See `generation`.
    qint64 quitToken() const { return m_quitToken; }
    // The leftover finder the sheets search with (a copy runs each search on the pool).
    const LeftoverFinder& finder() const { return m_finder; }
    // Listed paths (bytes) of the applications whose uninstall is under way.
    const std::set<std::string>& inFlightActionIDs() const { return m_inFlightActionIDs; }
    // A sizing job is running (it may be waiting for its batch to land).
    bool sizing() const;

    // ---- derived lists, computed on every read ----
    // Whether `app` is this program: its own desktop entry, or an entry whose program has this
    // program's executable name.
    bool isOwn(const InstalledApp& app) const;
    // The inventory in order without this program itself.
    std::vector<InstalledApp> uninstallableApps() const;
    // `uninstallableCount`: how many entries `uninstallableApps` holds, without copying them.
    int uninstallableCount() const;
    // `uninstallableApps` whose name or bundle identifier contains `query` regardless of case and
    // diacritics (the query as typed, never trimmed; an empty query keeps all), largest first with
    // ties in listing order when `sortBySize`.
    std::vector<InstalledApp> filteredApps() const { return m_filtered->rows(); }
    // `filteredApps` as the proxy model the page lists; owned by this model, never null.
    ApplicationFilterModel* filteredAppsModel() const { return m_filtered.get(); }
    // The summed bytes of the selected leftovers; 0 when none is selected.
    qint64 selectedLeftoverBytes() const { return m_sheet->selectedLeftoverBytes(); }
    // The selected leftovers plus 1 for the application itself, unless it stays (`selectedAppStays`).
    int uninstallItemCount() const { return m_sheet->uninstallItemCount(); }
    // The selected application is not moved by an uninstall: the package manager owns it.
    bool selectedAppStays() const { return m_sheet->appStays(); }
    // The application moves, or some of its leftovers are selected (`uninstallItemCount` above 0).
    bool canUninstall() const { return m_sheet->canUninstall(); }
    // The selected application's size as the inventory knows it (its own when the inventory does not
    // hold it); 0 without a selection.
    qint64 selectedAppBytes() const;
    bool measuringSelectedApp() const;
    // `selectedAppBytes` (unless the application stays) plus `selectedLeftoverBytes` as a file-style
    // byte count, "—" below 1 byte.
    QString formattedUninstallTotal() const;
    // "" with no names (then `lastAppName`), "A", "A and B", "3 apps".
    QString uninstalledSummary() const;
    // The running processes of `app`: those with its identifier (when it has one) and those running
    // from its bundle, in process-id order.
    std::vector<RunningApplication> runningInstances(const InstalledApp& app) const;
    // Whether moving the bundle at `url` needs administrator rights: its owner (the entry itself, a
    // link not followed) is not the process's real user. False when it cannot be examined.
    static bool appNeedsAdmin(const Path& url);

    // ---- operations ----
    // Lists the inventory anew (the first time, and after an undo): back to `loading`, a running
    // refresh forgotten, the uninstall sheet's searches dropped. When the listing ends the page is
    // `loaded` even if a newer listing has started; only the newest listing's list, completeness and
    // sizes land. Returns at once.
    Q_INVOKABLE void load();
    // Lists the inventory again keeping the known sizes until they are measured anew. Ignored while
    // `loading` or while a refresh runs. Returns at once.
    Q_INVOKABLE void refresh();
    // Drops the applications whose bundle no longer exists, checked on the pool and again just before
    // they go; nothing goes when a listing or an uninstall changed the inventory meanwhile. Returns
    // at once.
    Q_INVOKABLE void pruneUninstalledApps();
    // Closes the uninstall sheet: drops its leftover search and any wait for a quit, clears the
    // confirmations, the selection and its leftovers, and gives up an administrator road still waiting on
    // its prompt (the prompt ends, nothing of that road moves). Leaves running state, undo and failure
    // alone.
    Q_INVOKABLE void dismissUninstaller();

    // Opens the uninstall sheet for `app`: checks whether it runs, measures the bundle when its size
    // is not known, and searches its leftovers (a newer opening drops this one's result). Does nothing
    // for this program itself. The string form takes a row's `appId`; an unknown one does nothing.
    void openUninstaller(const InstalledApp& app);
    // `openUninstaller` for the listed application whose row has `appId`; an unknown one does nothing.
    Q_INVOKABLE void openUninstaller(const QString& appId);
    // Publishes whether the selected application runs now (false without a selection). Also called
    // whenever an application starts or stops running while a sheet is open (the workspace is
    // polled about once a second only then).
    Q_INVOKABLE void refreshRunningState();
    // Flips the selection of the leftover with `id`; an unknown id does nothing.
    void toggleLeftover(const QUuid& id);
    // The same for `id` as text (a UUID with or without braces); text that is no UUID does nothing.
    Q_INVOKABLE void toggleLeftover(const QString& id);
    // `appNeedsAdmin` for the selected application (false without one).
    Q_INVOKABLE bool selectedAppNeedsAdmin() const;
    // The normal road: closes the sheet and moves the bundle, then (only once it went) the selected
    // leftovers to the Trash; the moved items join the undo report. A bundle that needs administrator
    // rights is refused with a sentence and nothing moves. Ignored without a selection, while the
    // same application's uninstall runs, or when nothing would move (`canUninstall` false).
    Q_INVOKABLE void confirmUninstall();
    // The administrator road: the bundle is moved with administrator rights, then the selected
    // leftovers with the user's; nothing of it can be undone here. The sheet stays open until the
    // answer (and stays on a cancelled prompt). Ignored while one runs.
    Q_INVOKABLE void confirmAdminUninstall();
    // The quit-first road: asks every running instance to quit, polls every 0.25 s on the clock for
    // up to 10 s, then shows the normal (or, with `needsAdmin`, the administrator) confirmation, or a
    // refusal when it still runs. Closing or reopening the sheet meanwhile drops the answer.
    Q_INVOKABLE void quitAndUninstall(bool needsAdmin);
    // Opens the selected application in the software centre (`softwareCentreUrl`), through the
    // desktop. Does nothing without a selection the package manager owns.
    Q_INVOKABLE void openInSoftwareCentre();
    // Moves every item of the normal uninstalls since the last undo back, then lists the inventory
    // again; words what could not come back and keeps on offer what is still in the Trash. Ignored with
    // nothing to undo, while an undo runs or while the Trash is being emptied.
    Q_INVOKABLE void undoLast();
    // Opens the `files/` folder of the Trash the last administrator move went to, or of the user's
    // home trash, in the file manager.
    Q_INVOKABLE void openTrash();
    // Shows the selected application's bundle (its raw path) in the file manager; the sheet stays
    // open. Does nothing without a selection.
    Q_INVOKABLE void revealSelectedApp();
    // Shows the item a failure points at (its raw path) in the file manager; clears nothing. Does
    // nothing when no item is pending.
    Q_INVOKABLE void revealPendingItem();
    // Forgets the failure together: its sentence, the item to reveal and the folder-permissions hint.
    Q_INVOKABLE void dismissFailure();

signals:
    // The signals announce a change of the properties they notify, on the GUI thread; they carry no
    // value (read the property).

    // `phase` and `loaded` changed.
    void phaseChanged();
    // Every publication of the inventory, also one that changes nothing but sizes.
    void appsChanged();
    // `inventoryComplete` changed.
    void inventoryCompleteChanged();
    // `refreshing` changed.
    void refreshingChanged();
    // `query` changed (the rows were filtered already).
    void queryChanged();
    // `sortBySize` changed (the rows were sorted already).
    void sortBySizeChanged();
    // `selectedApp` or `hasSelectedApp` changed: a sheet opened, closed or its application's size
    // landed.
    void selectedAppChanged();
    // The open sheet's leftovers or their selection changed.
    void leftoversChanged();
    // `findingLeftovers` changed.
    void findingLeftoversChanged();
    // `leftoverScanIncomplete` changed.
    void leftoverScanIncompleteChanged();
    // `showConfirm` changed.
    void showConfirmChanged();
    // `selectedAppIsRunning` changed.
    void selectedAppIsRunningChanged();
    // `quittingApp` changed.
    void quittingAppChanged();
    // `quitRefusedMessage` changed.
    void quitRefusedMessageChanged();
    // `showAdminConfirm` changed.
    void showAdminConfirmChanged();
    // `adminUninstalling` changed.
    void adminUninstallingChanged();
    // `lastAdminUninstallName` changed.
    void lastAdminUninstallNameChanged();
    // The undo record was made, joined, replaced or dropped (`hasLastReport`, `formattedFreed`).
    void lastReportChanged();
    // `canUndo` may have changed.
    void canUndoChanged();
    // `lastAppName` changed.
    void lastAppNameChanged();
    // `uninstalledNames` or `everyAppWent` changed.
    void uninstalledNamesChanged();
    // One more uninstall completed.
    void uninstallCompletionsChanged();
    // The failure sentence changed, or was shown again.
    void uninstallFailureChanged();
    // `pendingRevealPath` changed.
    void pendingRevealURLChanged();
    // `failureNeedsFullDiskAccess` changed.
    void failureNeedsFullDiskAccessChanged();
    // The sheet's figures may have changed (`uninstallItemCount`, `selectedAppBytes`,
    // `formattedUninstallTotal`, `canUninstall`).
    void uninstallTotalsChanged();
    // `uninstalledSummary` may have changed.
    void uninstalledSummaryChanged();
    // `restoring` changed.
    void restoringChanged();
    void restoredNoteChanged();
    // `uninstalling` changed.
    void uninstallingChanged();

private:
    void setPhase(Phase phase);
    void setApps(std::vector<InstalledApp> apps);
    void setInventoryComplete(bool value);
    void setRefreshing(bool value);

    // Starts the lister and hands its result to `apply` on this thread, unless the model is gone by
    // then.
    void startListing(std::function<void(ApplicationsViewModel&, AppScanner::Listing)> apply);
    void applyLoad(qint64 listScanGeneration, qint64 loadGeneration, AppScanner::Listing listing);
    void applyRefresh(qint64 listScanGeneration, qint64 loadGeneration, const AppInventory::Sizes& knownSizes,
                      AppScanner::Listing listing);
    // Measures every listed application again, one after another, publishing sizes in batches while
    // `loadGeneration` still equals `generation`; replaces (and stops) a running sizing job.
    void computeSizes(qint64 generation);
    void applySizes(qint64 generation, const AppInventory::Sizes& batch);
    void applyPrune(qint64 listScanGeneration, const std::set<std::string>& gone);

    // Replaces the sheet with one for `app` (none: the sheet closes), which keeps what a closed sheet
    // leaves shown (and with `answers`, its confirmations and quit refusal); publishes every change.
    void replaceSheet(std::optional<InstalledApp> app, bool answers);
    // Forwards the sheet's changes as this model's.
    void connectSheet();
    void closeSheet();
    // Shows `note`: its sentence, and the item to reveal and the folder-permissions hint it sets.
    void showFailure(const UninstallFailureNote& note);
    // The plan of uninstalling the selected application with its selected leftovers.
    UninstallPlan selectedPlan() const;
    // Marks `app` busy and closes its sheet (a new generation, no selection, no leftovers) before an
    // uninstall road starts its background work.
    void closeSheetForAction(const InstalledApp& app);
    // Removes the application with `bundle` from the inventory and bumps `listScanGeneration`.
    void removeFromInventory(const std::string& bundle);
    void applyMeasurement(const std::string& bundle, qint64 bytes);
    void applyLeftovers(qint64 generation, LeftoverFinder::Found found);
    // Words what an uninstall of `app` on `road` (trash or leftovers only) did; the session recorded it.
    void applyUninstall(const InstalledApp& app, UninstallPlan::Road road,
                        const Uninstaller::Outcome& outcome);
    // Words how the administrator road of `app` ended.
    void applyAdminUninstall(const InstalledApp& app, const AdminUninstallRoad::Outcome& outcome);
    // One uninstall the undo record holds: the application's name and the identities of the items it
    // moved, its own (none when it stayed installed) apart from its data.
    struct RecordedUninstall
    {
        QString name;
        std::set<QUuid> own;
        std::set<QUuid> data;
    };
    // Names the record's applications after what it holds now: an uninstall none of whose items it
    // holds is dropped, and one whose own items are all out of it (it stayed, or an undo brought the
    // application back) gave up only its data. Without a record there are no names.
    void nameRecordedUninstalls();
    // `undone`: the uninstalls the record held when the undo took it, which its remainder may hold.
    void applyUndo(const UndoResult& result, std::vector<RecordedUninstall> undone);
    Workspace& workspace() const;

    Clock& m_clock;
    Path m_home;
    Path m_systemRoot;
    Places m_places;
    DesktopAppScanner m_desktop;
    LeftoverFinder m_finder;
    UninstallPlanner m_planner;
    Lister m_lister;
    // Lists (for the default lister) and measures one application: a package by its files, any
    // other by its size roots with the sizer.
    AppInventory m_inventory;
    OwnIdentity m_own;
    ExistenceTest m_exists;
    mutable std::shared_ptr<Workspace> m_workspace;
    // Runs every uninstall's moves (the Trash and administrator moves given, or the real ones) and its
    // undo.
    Uninstaller m_uninstaller;
    std::function<bool()> m_fullDiskAccess;
    // The undo record the uninstalls since the last listing join (no expiry), the restore, the
    // uninstall failure and the completions; its generation is the uninstall sheet's.
    TrashSession m_session;

    Phase m_phase = Phase::loading;
    bool m_inventoryComplete = true;
    bool m_refreshing = false;
    // The open sheet's state (one without an application while none is open); never null, a child of
    // this model.
    UninstallSheetState* m_sheet = nullptr;
    qint64 m_quitToken = 0;
    // The administrator road and what its last uninstall left; never null, a child of this model.
    AdminUninstallRoad* m_admin = nullptr;
    QString m_lastAppName;
    QStringList m_uninstalledNames;
    QStringList m_stayedNames;
    // The uninstalls behind `m_uninstalledNames`, in order (none where the names were set directly).
    std::vector<RecordedUninstall> m_recorded;
    std::optional<Path> m_pendingRevealURL;
    bool m_failureNeedsFullDiskAccess = false;
    qint64 m_loadGeneration = 0;
    qint64 m_listScanGeneration = 0;
    std::set<std::string> m_inFlightActionIDs;
    // The application of the last administrator road started.
    std::string m_adminAppID;
    // The applications (by id) an opened sheet is measuring.
    std::set<std::string> m_measuring;
    ApplicationSizeUpdater m_sizes;

    // The inventory, in listing order (never null), and the search and sort over it.
    std::unique_ptr<ApplicationListModel> m_list;
    std::unique_ptr<ApplicationFilterModel> m_filtered;
};

} // namespace qm
