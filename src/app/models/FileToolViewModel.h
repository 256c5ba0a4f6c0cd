#pragma once

#include "app/models/FolderFirstRead.h"
#include "app/models/RestoreTracker.h"
#include "app/models/TrashSession.h"
#include "core/files/FileEntry.h"
#include "core/model/CleanReport.h"
#include "core/model/ScanItem.h"
#include "platform/FolderPicker.h"
#include "platform/Trash.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

namespace qm {

// What the Duplicates and Large & Old models share: the folder searched and the one of the latest
// search, the phase, the chosen files' count and size, moving them to the Trash and undoing that
// (successive cleans after one search merge into one undo record), the failure note and the Full Disk
// Access state. A tool supplies its search, its list of results and what a clean prunes from it. Lives
// on the GUI thread and never blocks it: the search, the clean and the undo run on the thread pool, and
// each result is applied only while the generation it started with still holds. While an undo runs
// (`restoring`, holding the shared restore tracker's token) no search, clean or folder change starts;
// the undo ends with a fresh search.
class FileToolViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    // Where the tool is: idle (no search yet, or the folder changed), scanning, or results.
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The phase's name ("idle", "scanning", "results"), as QML compares it.
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    // The folder the next search covers, as a file address.
    Q_PROPERTY(QUrl root READ rootUrl NOTIFY rootChanged)
    // The same folder's path as display text (bytes that are not UTF-8 shown as replacement marks).
    Q_PROPERTY(QString rootPath READ rootPath NOTIFY rootChanged)
    // The last search met folders or files it could not read, so its results may be short.
    Q_PROPERTY(bool scanIncomplete READ scanIncomplete NOTIFY scanIncompleteChanged)
    // The last search's folder did not answer its first read within FolderFirstRead::limit (a share that
    // stopped answering): nothing was searched and the tool is back to idle.
    Q_PROPERTY(bool folderUnanswering READ folderUnanswering NOTIFY folderUnansweringChanged)
    // Folders below the searched one that did not answer within FolderFirstRead::limit during the last
    // search, left out of its results: how many, and the sentence saying so (empty for none).
    Q_PROPERTY(int unansweredCount READ unansweredCount NOTIFY unansweredChanged)
    Q_PROPERTY(QString unansweredNote READ unansweredNote NOTIFY unansweredChanged)
    // An undo record is held (the moves since the last search can be taken back), with its freed-space
    // text and the number of its items in the Trash (empty and 0 without one).
    Q_PROPERTY(bool hasUndo READ hasUndo NOTIFY lastReportChanged)
    Q_PROPERTY(QString formattedFreed READ formattedFreed NOTIFY lastReportChanged)
    Q_PROPERTY(int trashedCount READ trashedCount NOTIFY lastReportChanged)
    // The clean confirmation is shown; set and cleared by the page.
    Q_PROPERTY(bool showConfirm READ showConfirm WRITE setShowConfirm NOTIFY showConfirmChanged)
    // A clean is moving the chosen files to the Trash.
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)
    // Moving items back out of the Trash, from the undo's start until its result is applied.
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)
    // What the last undo put back, for a screen reader (`TrashSession::restoredNote`).
    Q_PROPERTY(QString restoredNote READ restoredNote NOTIFY restoredNoteChanged)
    // A failure sentence to show once; the page clears it when its alert is dismissed.
    Q_PROPERTY(QString failureNote READ failureNote WRITE setFailureNote NOTIFY failureNoteChanged)
    // The failure note tells what an undo could not put back (not what a removal could not move).
    Q_PROPERTY(bool failureFromUndo READ failureFromUndo NOTIFY failureNoteChanged)
    // The read-access probe found the home's protected places readable (asked at creation, at each search
    // and by refreshFullDiskAccess).
    Q_PROPERTY(bool fullDiskAccessGranted READ fullDiskAccessGranted NOTIFY fullDiskAccessGrantedChanged)
    // How many files are chosen (linked ones never count) and their size ("0 KB" when none).
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString formattedSelected READ formattedSelected NOTIFY selectionChanged)

public:
    // The tool's phases; a clean or an undo runs beside them (`cleaning`, `restoring`).
    enum class Phase { idle, scanning, results };
    Q_ENUM(Phase)

    // Stops a running search; pool work still running finishes on its own and is dropped.
    ~FileToolViewModel() override;

    // Readers of the properties above; each only returns the stored or session's value or words it, and
    // none of them reads the disk. `root` is the folder the next search covers; `scannedRoot` the one of
    // the latest search (the first root before any), below which alone a clean may move files.
    // `lastReport` is the undo record behind `hasUndo` (none without one).
    Phase phase() const { return m_phase; }
    QString phaseName() const;
    const Path& root() const { return m_root; }
    const Path& scannedRoot() const { return m_scannedRoot; }
    QUrl rootUrl() const;
    QString rootPath() const;
    bool scanIncomplete() const { return m_scanIncomplete; }
    bool folderUnanswering() const { return m_folderUnanswering; }
    int unansweredCount() const { return m_unanswered; }
    QString unansweredNote() const { return FolderFirstRead::unansweredNote(m_unanswered); }
    const std::optional<CleanReport>& lastReport() const { return m_session.report(); }
    bool hasUndo() const { return m_session.hasReport(); }
    QString formattedFreed() const;
    int trashedCount() const;
    bool showConfirm() const { return m_showConfirm; }
    // Shows or hides the clean confirmation; does not clean. Announced only when it changes.
    void setShowConfirm(bool show);
    bool cleaning() const { return m_session.cleaning(); }
    bool restoring() const { return m_session.restoring(); }
    QString restoredNote() const { return m_session.restoredNote(); }
    QString failureNote() const { return m_session.failureNote(); }
    bool failureFromUndo() const { return m_session.failureFromUndo(); }
    // Sets the failure note (empty: none), announced even when the text repeats so a dismissed alert comes
    // up again; the page clears it with an empty text.
    void setFailureNote(const QString& note);
    bool fullDiskAccessGranted() const { return m_fullDiskAccessGranted; }
    // The number of the newest search or folder change; 0 at creation.
    int generation() const { return m_session.generation(); }

    // Every chosen file that frees space when moved (linked copies never do), in list order.
    std::vector<FileEntry> selectedFiles() const;
    // The count and the size (allocated bytes, as text) of `selectedFiles`, computed on each call.
    int selectedCount() const;
    QString formattedSelected() const;

    // Asks the folder picker for another folder; a different one resets the tool to `idle` and drops
    // the undo record. Ignored while cleaning or restoring, also when the answer comes.
    Q_INVOKABLE void chooseFolder();
    // Starts a search of `root`, stopping a running one and dropping the undo record. Ignored while
    // cleaning or restoring.
    Q_INVOKABLE void scan();
    // Stops the running search; back to `results` with results, else `idle`.
    Q_INVOKABLE void cancel();
    // Asks the read-access probe again whether the scanned folders can be read (the screen calls it whenever
    // the application becomes active).
    Q_INVOKABLE void refreshFullDiskAccess();
    // Moves the selected files to the Trash. Ignored while cleaning or restoring, or with none.
    Q_INVOKABLE void confirmClean();
    // Moves the undo record's files back, then searches again; words what could not come back and keeps
    // on offer what is still in the Trash. Ignored while cleaning or restoring, while the Trash is
    // emptied, or with no record.
    Q_INVOKABLE void undoLast();

signals:
    // Emitted on the GUI thread when the phase changes.
    void phaseChanged();
    // Emitted when the folder picker's answer names another folder.
    void rootChanged();
    // The chosen files changed: a toggle, or new or pruned results.
    void selectionChanged();
    // Emitted when a search starts or ends and that changes the flag.
    void scanIncompleteChanged();
    void folderUnansweringChanged();
    void unansweredChanged();
    // Emitted on the GUI thread when the undo record is made, merged, replaced or dropped.
    void lastReportChanged();
    // Emitted by setShowConfirm when the value changes.
    void showConfirmChanged();
    // Emitted on the GUI thread when a clean starts and when its result lands.
    void cleaningChanged();
    // Emitted on the GUI thread when an undo starts and when its result has been applied.
    void restoringChanged();
    void restoredNoteChanged();
    // Emitted on the GUI thread on every setting of the failure note, repeated texts included.
    void failureNoteChanged();
    // Emitted when a probe (at a search or refreshFullDiskAccess) answers differently than the last one.
    void fullDiskAccessGrantedChanged();

protected:
    // What a tool hands over; empty members mean the real ones (the user's home, the user's Trash,
    // the last known read access of the home's places (`FullDiskAccessWatch`), the desktop's folder
    // dialog, a tracker of its own).
    struct Common
    {
        Path home;
        std::optional<Trash> trash;
        std::function<bool()> fullDiskAccess;
        std::shared_ptr<FolderPicker> folderPicker;
        RestoreTracker* restoreTracker = nullptr;
        // The folder chooser's title.
        QString chooseMessage;
        // Times each folder's first read before a search; must be set.
        Clock* clock = nullptr;
    };
    explicit FileToolViewModel(Common common, QObject* parent);

    // Calls `visit` with every chosen file that frees space, in list order.
    virtual void forEachChosen(const std::function<void(const FileEntry&)>& visit) const = 0;
    // Whether any result is listed.
    virtual bool hasResults() const = 0;
    // Empties the list of results.
    virtual void clearResults() = 0;
    // Resets what the tool shows of a search under way; called as a search starts.
    virtual void searchStarting() {}
    // Runs the search of `folder` on the pool and applies its result while `generation` holds and
    // `stop` was not requested.
    virtual void runSearch(int generation, std::shared_ptr<std::stop_source> stop, const Path& folder) = 0;
    // A clean of `items` starts.
    virtual void cleanStarting(const std::vector<ScanItem>& items) { (void)items; }
    // The clean has ended, before anything else is applied.
    virtual void cleanEnding() {}
    // Takes the files at `trashed` (raw path bytes) out of the results, after a clean of the current
    // generation; announces its own list change.
    virtual void prune(const std::set<Path::string_type>& trashed) = 0;

    // Setters for the tool's search result; each announces only a change.
    void setPhase(Phase phase);
    void setScanIncomplete(bool value);
    void setUnanswered(int count);

private:
    void setRoot(const Path& root);
    void setFullDiskAccessGranted(bool value);
    void setFolderUnanswering(bool value);
    void applyFolder(const std::optional<Path>& folder);
    void applyClean(const CleanReport& report, bool current);
    void stopSearch();

    Trash m_trash;
    std::function<bool()> m_fullDiskAccess;
    std::shared_ptr<FolderPicker> m_picker;
    QString m_chooseMessage;
    // The searched folder's first read, made before each search goes to the pool.
    FolderFirstRead m_firstRead;
    // The clean, the undo record (held until the next search or folder change), the restore and the
    // failure note.
    TrashSession m_session;

    Phase m_phase = Phase::idle;
    Path m_root;
    Path m_scannedRoot;
    bool m_scanIncomplete = false;
    bool m_folderUnanswering = false;
    int m_unanswered = 0;
    bool m_showConfirm = false;
    bool m_fullDiskAccessGranted = false;
    std::shared_ptr<std::stop_source> m_searchStop;
};

} // namespace qm
