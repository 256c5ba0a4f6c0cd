/*
 * Implements the shared Trash lifecycle on the GUI thread. `clean` and `undo` hand their work to
 * the job pool and come back through `postTo`, which is given a QPointer to the session; the
 * generation captured at the start tells `applied` whether an `advance` happened meanwhile. The
 * report token, the counts of running jobs and the restore token's hold keep the record and the
 * flags consistent when jobs overlap. `merged` and `remainderOf` build records from reports and
 * results, and `restoredNoteOf` words an undo's outcome.
 */
#include "app/models/TrashSession.h"

#include "app/models/CleanFailureNote.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/PostTo.h"
#include "core/model/Formatting.h"
#include "platform/Clock.h"
#include "platform/ThreadHandOver.h"

#include <QPointer>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

namespace qm {

// `m_ownTracker` is declared before `m_tracker`, so it is built first and `m_tracker` can take its
// pointer.
TrashSession::TrashSession(RestoreTracker* tracker, QObject* parent)
    : QObject(parent), m_ownTracker(tracker ? nullptr : std::make_unique<RestoreTracker>()),
      m_tracker(tracker ? tracker : m_ownTracker.get())
{
    // `canUndo` reads the record, the undo flag and the tracker's emptying state, so each of these
    // signals is forwarded to canUndoChanged.
    for (const auto signal : {&TrashSession::reportChanged, &TrashSession::restoringChanged})
        connect(this, signal, this, &TrashSession::canUndoChanged);
    connect(m_tracker, &RestoreTracker::emptyingTrashChanged, this, &TrashSession::canUndoChanged);
}

void TrashSession::expireAfter(Clock& clock, std::chrono::milliseconds window)
{
    // Only stores the clock and the window; a record made before this call gets no timer.
    m_clock = &clock;
    m_window = window;
}

int TrashSession::advance()
{
    ++m_generation;
    emit generationChanged();
    return m_generation;
}

bool TrashSession::canUndo() const
{
    return m_report.has_value() && !m_undoing && !m_tracker->emptyingTrash();
}

void TrashSession::setReport(std::optional<CleanReport> report)
{
    // Replacing one record with another always emits, even when the two are equal.
    if (!m_report && !report)
        return;
    m_report = std::move(report);
    emit reportChanged();
}

void TrashSession::record(std::optional<CleanReport> report)
{
    // The token grows on every call, withdrawals included. For example, record A (token 1) arms a
    // timer, then withdraw (token 2), then record B (token 3): A's timer sees 3, not 1, and leaves
    // B alone.
    const int token = ++m_reportToken;
    const bool present = report.has_value();
    setReport(std::move(report));
    if (!present || !m_clock)
        return;
    // The timer dies with the session; an older record's timer finds a newer token and does nothing.
    m_clock->callAfter(m_window, this, [this, token] {
        if (m_reportToken == token)
            setReport(std::nullopt);
    });
}

void TrashSession::withdraw()
{
    // Read when the undo's result is applied, to decide whether what it left in the Trash is
    // offered again.
    if (m_undoing)
        m_withdrawnWhileUndoing = true;
    record(std::nullopt);
}

void TrashSession::beginCleaning()
{
    if (m_cleanJobs++ == 0)
        emit cleaningChanged();
}

void TrashSession::endCleaning()
{
    // An unmatched end is ignored, so the count never goes below zero.
    if (m_cleanJobs == 0)
        return;
    if (--m_cleanJobs == 0)
        emit cleaningChanged();
}

void TrashSession::beginRestoring()
{
    // Held for exactly as long as this module may move items back, so no module empties the Trash
    // meanwhile.
    if (m_restoreJobs++ == 0) {
        // One hold covers every restoring job; it is taken by the first job and released by the
        // last.
        m_tracker->setHeld(m_restoreToken, true);
        emit restoringChanged();
    }
}

void TrashSession::endRestoring()
{
    if (m_restoreJobs == 0)
        return;
    if (--m_restoreJobs == 0) {
        m_tracker->setHeld(m_restoreToken, false);
        emit restoringChanged();
    }
}

void TrashSession::countCompletion()
{
    ++m_cleanCompletions;
    emit cleanCompletionsChanged();
}

std::optional<CleanReport> TrashSession::merged(const std::optional<CleanReport>& earlier,
                                                const CleanReport& latest)
{
    // For example, an earlier record of 2 items and a clean that moved nothing give the same 2
    // items back, with the latest clean's failures. Recording that restarts their expiry.
    std::vector<TrashedItem> trashed = earlier ? earlier->trashed : std::vector<TrashedItem>{};
    trashed.insert(trashed.end(), latest.trashed.begin(), latest.trashed.end());
    if (trashed.empty())
        return std::nullopt;
    // A clean that moved nothing widens nothing.
    UndoScope scope = earlier ? earlier->scope : UndoScope();
    if (!latest.trashed.empty())
        scope = scope.joined(latest.scope);
    // Every unit the joined cleans stopped is read again and started by the one undo.
    std::vector<StoppedUnit> units = earlier ? earlier->stoppedUnits : std::vector<StoppedUnit>{};
    units.insert(units.end(), latest.stoppedUnits.begin(), latest.stoppedUnits.end());
    return CleanReport{std::move(trashed), latest.failures, latest.failureDetails, std::move(scope),
                       std::move(units)};
}

std::optional<CleanReport> TrashSession::remainderOf(const CleanReport& report, const UndoResult& result)
{
    std::set<QUuid> inTrash;
    // Only items said to be still in the Trash are offered again; items in any other state are
    // left out.
    for (const NotRestored& item : result.notRestored) {
        if (item.state == NotRestored::State::inTrash)
            inTrash.insert(item.item.id);
    }
    // The units go with what is offered again: starting one already running changes nothing.
    CleanReport remainder{{}, report.failures, report.failureDetails, report.scope, report.stoppedUnits};
    std::copy_if(report.trashed.begin(), report.trashed.end(), std::back_inserter(remainder.trashed),
                 [&inTrash](const TrashedItem& item) { return inTrash.contains(item.id); });
    if (remainder.trashed.empty())
        return std::nullopt;
    return remainder;
}

void TrashSession::clean(CleanWork work, CleanApplied applied, Recording recording)
{
    beginCleaning();
    // Compared with the session's generation when the result is applied; `advance` in between
    // makes `current` false.
    const int generation = m_generation;
    const QPointer<TrashSession> self(this);
    startJob(
        jobPool(),
        [self, generation, recording, work = std::move(work), applied = std::move(applied)] {
            CleanReport report = work();
            postTo(self, [generation, recording, applied, report = std::move(report)](TrashSession& session) {
                session.endCleaning();
                // With byModule the record is left alone, and the module records what it means to
                // offer.
                if (recording == Recording::joined)
                    session.record(merged(session.m_report, report));
                if (!report.trashed.empty())
                    session.countCompletion();
                applied(report, generation == session.m_generation);
            });
        },
        kUserInitiatedPriority);
}

bool TrashSession::undo(UndoWork work, UndoApplied applied, Recording recording)
{
    if (!canUndo())
        return false;
    // The record is moved into one shared const copy that both lambdas use. The
    // `record(std::nullopt)` that follows clears the emptied optional and bumps the token, so the
    // old expiry no longer applies.
    auto report = std::make_shared<const CleanReport>(std::move(*m_report));
    record(std::nullopt);
    if (!m_restoredNote.isEmpty()) {
        m_restoredNote.clear();
        emit restoredNoteChanged();
    }
    // Set before `beginRestoring`, so the canUndoChanged that restoringChanged triggers already
    // reads `canUndo` as false.
    m_undoing = true;
    m_withdrawnWhileUndoing = false;
    beginRestoring();
    const int generation = m_generation;
    const QPointer<TrashSession> self(this);
    startJob(
        jobPool(),
        [self, generation, recording, work = std::move(work), applied = std::move(applied), report] {
            auto result = std::make_shared<const UndoResult>(work(*report));
            postTo(self, [generation, recording, applied, report, result](TrashSession& session) {
                // Cleared before `endRestoring`, which emits only when the last restoring job
                // ends; otherwise the check below announces a record made meanwhile.
                session.m_undoing = false;
                session.endRestoring();
                if (session.hasReport()) // recorded by a clean while this undo ran
                    emit session.canUndoChanged();
                // What the module closed while the undo ran it would have closed with the record.
                const bool keepOffer = recording == Recording::joined && !session.m_withdrawnWhileUndoing;
                session.m_restoredNote = restoredNoteOf(*report, *result);
                emit session.restoredNoteChanged();
                applied(*result, generation == session.m_generation);
                if (!keepOffer)
                    return;
                // For example, an undo of 3 items that leaves 1 in the Trash, while a clean
                // recorded 2 others, records that 1 item followed by the 2, with the scopes joined
                // and a fresh expiry.
                if (std::optional<CleanReport> remainder = remainderOf(*report, *result)) {
                    if (session.m_report)
                        remainder = merged(remainder, *session.m_report);
                    session.record(std::move(remainder));
                }
            });
        },
        kUserInitiatedPriority);
    return true;
}

QString TrashSession::restoredNoteOf(const CleanReport& report, const UndoResult& result)
{
    // Covers zero and any negative count.
    if (result.restored <= 0) {
        //: Said to a screen reader after an undo that moved nothing back to its place.
        return tr("Nothing came back from the Trash");
    }
    // For example, with total 5 and restored 3, a result that names only 1 missing item leaves the
    // other unknown, so the size is left out.
    if (qint64(result.notRestored.size()) < result.total - result.restored) {
        // Worded by its counts alone: which items stayed behind, and so the size that came back, is
        // not known.
        //: Said to a screen reader after an undo: %n items went back to their places.
        return tr("Put back %n item(s) from the Trash", "", int(result.restored));
    }
    qint64 bytes = 0;
    for (const TrashedItem& item : report.trashed)
        bytes += item.bytes;
    for (const NotRestored& missing : result.notRestored)
        bytes -= missing.item.bytes;
    //: Said to a screen reader after an undo: %n items went back to their places; %1 is their size
    //: ("1.2 MB").
    return tr("Put back %n item(s) from the Trash (%1)", "", int(result.restored))
        .arg(Formatting::byteCount(std::max<qint64>(bytes, 0)));
}

void TrashSession::setFailureNote(const QString& note)
{
    if (m_failureNote == note)
        return;
    m_failureNote = note;
    emit failureNoteChanged();
}

void TrashSession::showFailure(const QString& note, bool needsFullDiskAccess)
{
    // Assigns and emits with no equality check, unlike `setFailureNote`, so a dismissed alert
    // comes up again.
    m_failureNote = note;
    m_failureNeedsFullDiskAccess = needsFullDiskAccess;
    m_failureFromUndo = false;
    emit failureNoteChanged();
}

void TrashSession::showUndoFailure(const QString& note)
{
    m_failureNote = note;
    m_failureNeedsFullDiskAccess = false;
    m_failureFromUndo = true;
    emit failureNoteChanged();
}

void TrashSession::showCleanFailures(const CleanReport& report, const std::function<bool()>& fullDiskAccess)
{
    if (report.failures.empty())
        return;
    // The count covers all failures; the first permission denial, when there is one, goes to the
    // wording separately.
    const std::vector<CleanFailure> denied = report.permissionDenied();
    const CleanFailureNote note = CleanFailureNote::word(
        qint64(report.failures.size()), report.failures.front(),
        denied.empty() ? std::nullopt : std::optional<CleanFailure>(denied.front()), fullDiskAccess);
    showFailure(note.text, note.needsFullDiskAccess);
}

} // namespace qm
