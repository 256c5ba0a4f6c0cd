#pragma once

#include "app/models/PrivacyGroupListModel.h"
#include "app/models/RestoreTracker.h"
#include "app/models/TrashSession.h"
#include "core/model/CleanReport.h"
#include "core/model/ScanItem.h"
#include "core/model/UndoResult.h"
#include "core/privacy/PrivacyItem.h"
#include "core/privacy/PrivacyScanner.h"
#include "platform/Trash.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

namespace qm {

class Clock;
class Workspace;

// The model of the browser privacy screen: runs the browser privacy scan, holds the found caches,
// histories and cookies with the user's selection, grouped by browser, and moves the selection to the
// Trash with undo, refusing while a browser whose history or cookies are chosen is running. Lives on
// the GUI thread and never blocks it: scanning, cleaning and restoring run on the job pool
// with copies of their inputs; a scan's result lands only while its generation holds.
//
// A history or cookie database goes to the Trash together with its SQLite side files ("-wal",
// "-shm", "-journal") as one unit, since a database without its write-ahead log loses its latest
// rows and an old log beside a newer database spoils it: the side files follow only a database that
// moved, a side file that cannot move brings the database (and the side files moved before it) back,
// and an undo moves side files back only beside their own database. Every move and restore goes
// through a `Cleaner` whose guard admits only paths strictly below the browsers' own folders
// (`PrivacyScanner::allowedRoots`). A browser counts as running while one of the user's processes runs
// one of its executables or runs in its Flatpak sandbox.
class PrivacyViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The view-model container owns the module models")

    // Where the screen is: idle (nothing scanned yet), scanning, or results; a clean runs beside them.
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The items of the last scan less those since moved to the Trash, one row per browser.
    Q_PROPERTY(qm::PrivacyGroupListModel* groups READ groupsModel CONSTANT)
    // How many items are selected, and their summed size as text ("0 KB" with none).
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString formattedSelected READ formattedSelected NOTIFY selectionChanged)
    // An undo handle is held.
    Q_PROPERTY(bool hasLastReport READ hasLastReport NOTIFY lastReportChanged)
    // How many entries the held report moved to the Trash (side files included), and their summed size
    // as text; 0 and "0 KB" without a report.
    Q_PROPERTY(int lastReportTrashed READ lastReportTrashed NOTIFY lastReportChanged)
    Q_PROPERTY(QString formattedFreed READ formattedFreed NOTIFY lastReportChanged)
    // The clean confirmation is shown; set and cleared by the screen.
    Q_PROPERTY(bool showConfirm READ showConfirm WRITE setShowConfirm NOTIFY showConfirmChanged)
    // Cleans that moved at least one item; the screen celebrates each increase.
    Q_PROPERTY(int cleanCompletions READ cleanCompletions NOTIFY cleanCompletionsChanged)
    // A refusal or a failed clean in words, empty when there is none; the screen clears it.
    Q_PROPERTY(QString failureNote READ failureNote WRITE setFailureNote NOTIFY failureNoteChanged)
    // The failure note tells what an undo could not put back (not what a removal could not move).
    Q_PROPERTY(bool failureFromUndo READ failureFromUndo NOTIFY failureNoteChanged)
    // A clean is moving the selection to the Trash.
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    // Items may be moving back out of the Trash (an undo, or a clean that may have to put a database
    // back); emptying the Trash is refused meanwhile.
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)
    // Some module (this one or another) is moving items back out of the Trash.
    Q_PROPERTY(bool anyRestoring READ anyRestoring NOTIFY anyRestoringChanged)
    // `undoLast` would run now: an undo handle is held and the Trash is not being emptied.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)

public:
    // The screen's phases; `isCleaning` and `restoring` run beside them.
    enum class Phase { idle, scanning, results };
    Q_ENUM(Phase)

    // What the model works on. Only `clock` is required; every other member left empty means the
    // real one. `clock` must outlive the model.
    struct Services
    {
        // The program's clock; this model keeps no timer of its own.
        Clock& clock;
        // The browser privacy scanner (default: over the current user's places); its places also fix
        // the roots clean and undo may touch.
        std::optional<PrivacyScanner> scanner = std::nullopt;
        // The running applications (default: the desktop's).
        std::shared_ptr<Workspace> workspace = nullptr;
        // Where cleaned items go and come back from (default: the user's Trash).
        std::optional<Trash> trash = std::nullopt;
        // Shared with the other modules that undo through the Trash (null: one of its own). Must
        // outlive the model.
        RestoreTracker* restoreTracker = nullptr;
    };

    // Side files of a database in the undo report: each trashed database's id to its trashed side
    // files' ids. A database without side files has no entry.
    using SideFileLinks = std::map<QUuid, std::vector<QUuid>>;

    // Creates the model in `idle` with nothing found; starts no work.
    explicit PrivacyViewModel(Services services, QObject* parent = nullptr);
    // Stops a running scan; work still running on the pool finishes on its own and is dropped.
    ~PrivacyViewModel() override;

    // Readers of the properties above; each only returns the stored or session's value and none of them
    // scans. `items` are the plain items (selection included), `groups` the rows of `groupsModel`, a
    // model the view model owns.
    Phase phase() const { return m_phase; }
    const std::vector<PrivacyItem>& items() const { return m_items; }
    PrivacyGroupListModel* groupsModel() const { return m_groups.get(); }
    const std::vector<PrivacyGroupListModel::Group>& groups() const { return m_groups->groups(); }
    // The selected items, in order.
    std::vector<PrivacyItem> selectedItems() const;
    int selectedCount() const;
    // The summed bytes of the selected items as a byte count; "0 KB" when that is not positive.
    QString formattedSelected() const;
    // The undo report (none without one) and the side files of its databases; readers of the properties
    // above follow, each returning the session's value or wording it.
    const std::optional<CleanReport>& lastReport() const { return m_session.report(); }
    const SideFileLinks& sideFileLinks() const { return m_links; }
    bool hasLastReport() const { return m_session.hasReport(); }
    int lastReportTrashed() const { return hasLastReport() ? int(lastReport()->trashed.size()) : 0; }
    QString formattedFreed() const;
    bool showConfirm() const { return m_showConfirm; }
    // Shows or hides the clean confirmation; does not clean. Announced only when it changes.
    void setShowConfirm(bool show);
    // Readers of the properties above; each only returns the session's or the tracker's value.
    int cleanCompletions() const { return m_session.cleanCompletions(); }
    QString failureNote() const { return m_session.failureNote(); }
    bool failureFromUndo() const { return m_session.failureFromUndo(); }
    // Clearing it (an empty text) is what the failure alert does when dismissed.
    void setFailureNote(const QString& note);
    // Readers of the properties above; each only returns the session's or the tracker's state.
    bool isCleaning() const { return m_session.cleaning(); }
    bool restoring() const { return m_session.restoring(); }
    bool canUndo() const { return m_session.canUndo(); }
    bool anyRestoring() const { return m_session.tracker().anyRestoring(); }
    // The number of the newest scan; 0 before the first.
    int generation() const { return m_session.generation(); }

    // Starts a new scan, stopping a running one: withdraws the undo offer and empties the list until
    // the result lands. Ignored while cleaning. Returns at once.
    Q_INVOKABLE void scan();
    // Flips the selection of the item `id` (a UUID, braces optional); an unknown id changes nothing.
    Q_INVOKABLE void toggle(const QString& id);
    // The same for an id already parsed (for C++ callers and tests).
    void toggle(const QUuid& id);
    // Moves the selected items with their databases' side files to the Trash, unless a browser whose
    // history or cookies are selected is running (then nothing moves and `failureNote` says which).
    // Ignored while cleaning, while the Trash is emptied, or with nothing selected. Returns at once.
    Q_INVOKABLE void confirmClean();
    // Moves the items of the undo report back, each database's side files only beside their own
    // database, then rescans unless a scan started meanwhile. Words what could not come back; what is
    // still in the Trash stays on offer (a database with its side files), unless a scan started
    // meanwhile, except side files whose database came back without them. Ignored without a report or
    // while the Trash is emptied. Returns at once.
    Q_INVOKABLE void undoLast();

    // The sentence for a refused clean: "Quit <names> first — its history and cookies are in use
    // while it's open.", the names in code-point order joined with ", ".
    static QString runningRefusal(std::vector<QString> browsers);
    // The sentence for a clean with failure lines: "<n> item(s) couldn't be cleared.", a hint to quit
    // the browser unless every line is a refusal for safety, a line break and the first line that is
    // not such a refusal (else the first line). Empty for no lines.
    static QString failureWording(const std::vector<QString>& failures);

signals:
    // Emitted on the GUI thread when the phase changes.
    void phaseChanged();
    // Emitted on the GUI thread whenever the items are replaced: a scan starts (the list empties) or lands,
    // a clean moves items, or a toggle flips one.
    void itemsChanged();
    // Emitted with every itemsChanged; the selection may be the same.
    void selectionChanged();
    // Emitted on the GUI thread when the undo report is made, merged, taken by an undo or withdrawn.
    void lastReportChanged();
    // Emitted with any change of the undo report, the restore or the Trash's emptying; the value may be the
    // same.
    void canUndoChanged();
    // Emitted by setShowConfirm when the value changes.
    void showConfirmChanged();
    // Emitted on the GUI thread when a clean that moved at least one item has ended.
    void cleanCompletionsChanged();
    // Emitted on the GUI thread when the failure note changes (a refusal, a failed clean or undo, or the
    // screen clearing it).
    void failureNoteChanged();
    // Emitted on the GUI thread when a clean starts and when its result lands.
    void isCleaningChanged();
    // Emitted on the GUI thread when a restore (an undo, or a clean that may put a database back) starts
    // and when it ends.
    void restoringChanged();
    // Emitted on the GUI thread when any module's restore starts or the last one ends.
    void anyRestoringChanged();

private:
    // One item to clean: the item itself and, for a database, its side files that exist.
    struct Unit
    {
        ScanItem main;
        std::vector<ScanItem> sideFiles;
    };
    // What one clean did: the report (trashed items, one failure line and detail per item or unit
    // that stayed) and the side files of each database that stayed in the Trash.
    struct CleanOutcome
    {
        CleanReport report;
        SideFileLinks links;
    };

    static CleanOutcome cleanUnits(const std::vector<Unit>& units, const std::vector<Path>& roots,
                                   const Trash& trash);
    // What one undo did: the result over every item of the report (a database that stayed keeps its
    // side files with it, in the same state), and the side files whose database came back without them:
    // they stay in the Trash for good, since beside a database changed since an old side file spoils it.
    struct UndoOutcome
    {
        UndoResult result;
        std::set<QUuid> leftAlone;
    };

    static UndoOutcome undoUnits(const CleanReport& report, const SideFileLinks& links, const Trash& trash);

    Workspace& workspace();
    std::vector<Unit> unitsToClean() const;
    void setPhase(Phase phase);
    void setItems(std::vector<PrivacyItem> items);
    void applyScan(int generation, const std::shared_ptr<std::stop_source>& stop,
                   std::vector<PrivacyItem> items);
    void applyClean(const CleanReport& report, const SideFileLinks& links, bool heldRestore);
    void applyUndo(const CleanReport& taken, const SideFileLinks& links, const UndoOutcome& outcome,
                   bool current);

    Clock& m_clock;
    PrivacyScanner m_scanner;
    std::shared_ptr<Workspace> m_workspace;
    Trash m_trash;
    // The clean, the undo offer (until the next scan), the restore and the failure note; its
    // generation counts the scans.
    TrashSession m_session;
    std::unique_ptr<PrivacyGroupListModel> m_groups;

    Phase m_phase = Phase::idle;
    std::vector<PrivacyItem> m_items;
    // The side files of the record's databases: they go and come with the record.
    SideFileLinks m_links;
    bool m_showConfirm = false;

    std::shared_ptr<std::stop_source> m_scanStop;
};

} // namespace qm
