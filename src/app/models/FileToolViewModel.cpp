/*
 * Implements the shared base of the file tools: the constructor fills in defaults from `Common`
 * and relays the session's signals, and the readers recompute the chosen files on each call
 * through `forEachChosen`. `scan` advances the session's generation, drops the undo record, resets
 * the shown state and records `m_scannedRoot`. It then hands the folder to `m_firstRead`, whose
 * answer starts `runSearch` only if that generation still holds and no stop was requested. Cleans
 * and undos go through `m_session`: the pool work gets copies of what it needs, and each result
 * callback is told whether its generation is still current.
 */
#include "app/models/FileToolViewModel.h"

#include "app/models/FileToolCleaning.h"
#include "app/models/PublishedValue.h"
#include "app/platform/GuiFolderPicker.h"
#include "core/cleaning/Cleaner.h"
#include "core/cleaning/SafetyGuard.h"
#include "core/junk/CleanupScanner.h"
#include "core/model/Formatting.h"
#include "core/permissions/FullDiskAccessWatch.h"
#include "platform/Workspace.h"

#include <QMetaEnum>
#include <QPointer>

#include <utility>

namespace qm {

// `common.clock` is dereferenced here without a check. `m_scannedRoot` starts equal to `m_root`,
// so a clean before any search stays below the first folder.
FileToolViewModel::FileToolViewModel(Common common, QObject* parent)
    : QObject(parent), m_trash(common.trash ? std::move(*common.trash) : Trash()),
      m_fullDiskAccess(std::move(common.fullDiskAccess)), m_picker(std::move(common.folderPicker)),
      m_chooseMessage(std::move(common.chooseMessage)), m_firstRead(*common.clock),
      m_session(common.restoreTracker),
      m_root(common.home.empty() ? FileSystem::homeDirectory() : common.home), m_scannedRoot(m_root)
{
    // The session keeps the undo record, the clean and restore flags and the notes, so its signals
    // are relayed as this object's own notify signals for the QML properties that read them.
    connect(&m_session, &TrashSession::reportChanged, this, &FileToolViewModel::lastReportChanged);
    connect(&m_session, &TrashSession::cleaningChanged, this, &FileToolViewModel::cleaningChanged);
    connect(&m_session, &TrashSession::restoringChanged, this, &FileToolViewModel::restoringChanged);
    connect(&m_session, &TrashSession::restoredNoteChanged, this, &FileToolViewModel::restoredNoteChanged);
    connect(&m_session, &TrashSession::failureNoteChanged, this, &FileToolViewModel::failureNoteChanged);
    // The default probe reports later changes through `setFullDiskAccessGranted`, so the flag's
    // signal fires only when the answer differs.
    if (!m_fullDiskAccess)
        m_fullDiskAccess =
            FullDiskAccessWatch::lastKnown(this, CleanupScanner::placesOf(m_root),
                                           [this](bool granted) { setFullDiskAccessGranted(granted); });
    if (!m_picker)
        m_picker = std::make_shared<GuiFolderPicker>();
    // Stored directly rather than published, because during construction nothing can be connected
    // yet.
    m_fullDiskAccessGranted = m_fullDiskAccess();
}

FileToolViewModel::~FileToolViewModel()
{
    // Requesting the stop makes a first-read answer that arrives later return at its
    // `stop_requested` check.
    stopSearch();
}

QString FileToolViewModel::phaseName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Phase>().valueToKey(int(m_phase)));
}

QUrl FileToolViewModel::rootUrl() const
{
    return Workspace::fileUrl(m_root);
}

QString FileToolViewModel::rootPath() const
{
    return FileSystem::displayName(m_root);
}

// ---- derived values ----

std::vector<FileEntry> FileToolViewModel::selectedFiles() const
{
    std::vector<FileEntry> selected;
    forEachChosen([&](const FileEntry& file) { selected.push_back(file); });
    return selected;
}

int FileToolViewModel::selectedCount() const
{
    int count = 0;
    forEachChosen([&](const FileEntry&) { ++count; });
    return count;
}

QString FileToolViewModel::formattedSelected() const
{
    // Summed in 64 bits so a large selection does not overflow `int`; with nothing chosen the sum
    // stays 0.
    qint64 sum = 0;
    forEachChosen([&](const FileEntry& file) { sum += file.bytes; });
    return Formatting::byteCount(sum);
}

QString FileToolViewModel::formattedFreed() const
{
    // `hasUndo` guards the dereference of `lastReport()`, which is empty without a record.
    return hasUndo() ? lastReport()->formattedFreed() : QString();
}

int FileToolViewModel::trashedCount() const
{
    return hasUndo() ? int(lastReport()->trashed.size()) : 0;
}

// ---- setters ----

void FileToolViewModel::setPhase(Phase phase)
{
    publish(this, m_phase, phase, &FileToolViewModel::phaseChanged);
}

void FileToolViewModel::setRoot(const Path& root)
{
    // Compares the native path text exactly, so two spellings of one folder count as different and
    // are announced.
    if (m_root.native() == root.native())
        return;
    m_root = root;
    emit rootChanged();
}

void FileToolViewModel::setScanIncomplete(bool value)
{
    publish(this, m_scanIncomplete, value, &FileToolViewModel::scanIncompleteChanged);
}

void FileToolViewModel::setShowConfirm(bool show)
{
    publish(this, m_showConfirm, show, &FileToolViewModel::showConfirmChanged);
}

void FileToolViewModel::setFailureNote(const QString& note)
{
    // Announced even when the text repeats, so a dismissed alert comes up again.
    m_session.showFailure(note);
}

void FileToolViewModel::setUnanswered(int count)
{
    publish(this, m_unanswered, count, &FileToolViewModel::unansweredChanged);
}

void FileToolViewModel::setFolderUnanswering(bool value)
{
    publish(this, m_folderUnanswering, value, &FileToolViewModel::folderUnansweringChanged);
}

void FileToolViewModel::setFullDiskAccessGranted(bool value)
{
    publish(this, m_fullDiskAccessGranted, value, &FileToolViewModel::fullDiskAccessGrantedChanged);
}

void FileToolViewModel::refreshFullDiskAccess()
{
    setFullDiskAccessGranted(m_fullDiskAccess());
}

// ---- folder and search ----

void FileToolViewModel::stopSearch()
{
    // Null until the first `scan`.
    if (m_searchStop)
        m_searchStop->request_stop();
}

void FileToolViewModel::chooseFolder()
{
    if (cleaning() || restoring())
        return;
    // The picker answers through a callback; the `QPointer` turns into null if this object is
    // destroyed first, so a late answer does nothing.
    const QPointer<FileToolViewModel> self(this);
    m_picker->choose(m_chooseMessage, m_root, [self](const std::optional<Path>& folder) {
        if (self)
            self->applyFolder(folder);
    });
}

void FileToolViewModel::applyFolder(const std::optional<Path>& folder)
{
    // The chooser does not block: what changed while it was open is checked now.
    if (!folder || cleaning() || restoring() || folder->native() == m_root.native())
        return;
    // The generation is advanced before the state is reset, so a search or clean result from the
    // old folder fails its generation check and is dropped.
    stopSearch();
    m_session.advance();
    setRoot(*folder);
    setFolderUnanswering(false);
    setUnanswered(0);
    setPhase(Phase::idle);
    clearResults();
    m_session.withdraw();
}

void FileToolViewModel::scan()
{
    if (cleaning() || restoring())
        return;
    // The old search is stopped before the generation moves on. Example: generation 3 is running
    // and `scan` advances to 4; the late answer for 3 meets `generation() != 3` and returns.
    stopSearch();
    const int generation = m_session.advance();
    setFullDiskAccessGranted(m_fullDiskAccess());
    m_session.withdraw();
    setPhase(Phase::scanning);
    searchStarting();
    clearResults();
    setScanIncomplete(false);
    setFolderUnanswering(false);
    setUnanswered(0);
    // Set before the search runs, so a clean started now is held to this folder even though
    // results are still coming.
    m_scannedRoot = m_root;
    // Each search gets its own stop source, shared with its callbacks; `m_searchStop` always
    // points at the newest one.
    auto stop = std::make_shared<std::stop_source>();
    m_searchStop = stop;
    // A folder on a share that stopped answering must not take a thread of the pool: the search starts
    // only once the folder answered its first read.
    m_firstRead.start(m_root, [this, generation, stop, root = m_root](bool answered) {
        // Drops the answer if `cancel` or a newer search or folder change came in between. `root`
        // was captured by value, so a later `setRoot` cannot change which folder is searched.
        if (stop->stop_requested() || this->generation() != generation)
            return;
        if (answered) {
            runSearch(generation, stop, root);
            return;
        }
        // The folder did not answer within the limit, so nothing is searched and the tool goes
        // back to idle with the flag set.
        setFolderUnanswering(true);
        setPhase(Phase::idle);
    });
}

void FileToolViewModel::cancel()
{
    stopSearch();
    // A cancelled search keeps the results already listed, if any.
    setPhase(hasResults() ? Phase::results : Phase::idle);
}

// ---- clean and undo ----

void FileToolViewModel::confirmClean()
{
    // A restore under way ends in a search that a clean would race.
    if (cleaning() || restoring())
        return;
    std::vector<ScanItem> items = FileToolCleaning::itemsFrom(selectedFiles());
    if (items.empty())
        return;
    // The pool work captures copies of the scanned root, the Trash and the items, because the GUI
    // may change the members while it runs.
    cleanStarting(items);
    // Only paths strictly below the searched folder may go.
    m_session.clean([root = m_scannedRoot, trash = m_trash,
                     items] { return Cleaner(SafetyGuard({root}), trash).clean(items); },
                    [this](const CleanReport& report, bool current) { applyClean(report, current); });
}

void FileToolViewModel::applyClean(const CleanReport& report, bool current)
{
    // Called first and for every result, so the tool's clean display also ends for a clean from an
    // older generation.
    cleanEnding();
    if (const std::optional<QString> note = FileToolCleaning::cleanNote(report))
        setFailureNote(*note);
    // A stale clean's paths belong to an older list of results, so only its note is shown and
    // nothing is pruned.
    if (!current)
        return;
    prune(report.trashedOriginals());
    emit selectionChanged();
}

void FileToolViewModel::undoLast()
{
    if (cleaning())
        return;
    // The record was made by cleans rooted at the folder searched then; the restore is held to it too,
    // whatever folder is searched now.
    m_session.undo(
        [trash = m_trash](const CleanReport& report) { return Cleaner::undoWithinScope(report, trash); },
        [this](const UndoResult& result, bool current) {
            // Sent through `showUndoFailure` rather than `setFailureNote`, unlike the clean's
            // note.
            if (const std::optional<QString> note = FileToolCleaning::undoNote(result))
                m_session.showUndoFailure(*note);
            // The fresh search runs only when no newer search or folder change came while the undo
            // ran.
            if (current)
                scan();
        });
}

} // namespace qm
