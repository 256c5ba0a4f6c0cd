/*
 * Drives the smart-scan screen: it scans the junk categories on the job pool, keeps what was found
 * and what is selected, moves the selected items to the Trash and undoes that. `scan` starts a
 * background job whose progress and result are posted back to the GUI thread, each tagged with the
 * session generation and the scan's stop source; `applyProgress` and `applyScan` drop whatever
 * belongs to a replaced scan. Cleaning and undo go through the shared `TrashSession`, whose
 * generation, report, cleaning, restoring and note changes this class re-emits as its own signals.
 * `m_selection` holds the shown categories, and the count and byte readers only delegate to it.
 * The phase becomes scanning in `scan` and when an undo is accepted, and results in `applyScan`.
 */
#include "app/models/SmartScanViewModel.h"

#include "app/models/FileToolCleaning.h"
#include "core/cleaning/Cleaner.h"
#include "core/cleaning/SafetyGuard.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/PostTo.h"
#include "core/model/Formatting.h"
#include "core/permissions/FullDiskAccessWatch.h"
#include "platform/Clock.h"
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

namespace qm {

namespace {

// The undo window of 15 seconds, handed to the session's `expireAfter` together with the injected
// clock.
constexpr std::chrono::milliseconds kUndoWindow{15'000};

} // namespace

SmartScanViewModel::SmartScanViewModel(Services services, QObject* parent)
    : QObject(parent), m_clock(services.clock),
      m_scanner(services.scanner ? std::move(*services.scanner) : CleanupScanner()),
      m_trash(services.trash ? std::move(*services.trash) : Trash()),
      m_fullDiskAccess(std::move(services.fullDiskAccess)), m_scan(std::move(services.scan)),
      m_session(services.restoreTracker)
{
    m_session.expireAfter(m_clock, kUndoWindow);
    connect(&m_session, &TrashSession::generationChanged, this, &SmartScanViewModel::generationChanged);
    connect(&m_session, &TrashSession::reportChanged, this, &SmartScanViewModel::lastReportChanged);
    connect(&m_session, &TrashSession::cleaningChanged, this, &SmartScanViewModel::isCleaningChanged);
    connect(&m_session, &TrashSession::restoringChanged, this, &SmartScanViewModel::restoringChanged);
    connect(&m_session, &TrashSession::restoredNoteChanged, this, &SmartScanViewModel::restoredNoteChanged);
    // canUndo is announced again both when the session's offer changes and when cleaning starts or
    // ends.
    for (const auto signal : {&TrashSession::canUndoChanged, &TrashSession::cleaningChanged})
        connect(&m_session, signal, this, &SmartScanViewModel::canUndoChanged);
    connect(&m_session, &TrashSession::failureNoteChanged, this, &SmartScanViewModel::failureNoteChanged);
    connect(&m_session, &TrashSession::cleanCompletionsChanged, this,
            &SmartScanViewModel::cleanCompletionsChanged);
    if (!m_fullDiskAccess) {
        // Without an injected reader, the last known access state comes from FullDiskAccessWatch,
        // which reports later changes through setFullDiskAccessGranted.
        m_fullDiskAccess = FullDiskAccessWatch::lastKnown(
            this, m_scanner.places(), [this](bool granted) { setFullDiskAccessGranted(granted); },
            m_scanner.fileManager());
    }
    if (!m_scan) {
        // The default scan runs the scanner's scanAll over the requested kinds, passing on
        // progress and the stop token.
        m_scan = [](const CleanupScanner& scanner, const std::vector<JunkKind>& kinds,
                    const CleanupScanner::Progress& progress,
                    std::stop_token stop) { return scanner.scanAll(kinds, progress, std::move(stop)); };
    }
    // Read once here, so the property holds a value before the first scan.
    m_fullDiskAccessGranted = m_fullDiskAccess();
}

SmartScanViewModel::~SmartScanViewModel()
{
    // A scan still running is only asked to stop; the destructor does not wait for it.
    if (m_scanStop)
        m_scanStop->request_stop();
}

// ---- derived values ----

int SmartScanViewModel::selectedCount() const
{
    return m_selection.selectedCount();
}

int SmartScanViewModel::totalItems() const
{
    return m_selection.totalItems();
}

qint64 SmartScanViewModel::totalBytes() const
{
    return m_selection.totalBytes();
}

qint64 SmartScanViewModel::selectedBytes() const
{
    return m_selection.selectedBytes();
}

SmartScanViewModel::FoundComponents SmartScanViewModel::foundComponents() const
{
    // The formatter already writes "0 KB" for anything below one byte.
    const Formatting::SizeParts parts = Formatting::byteCountParts(totalBytes());
    return {parts.figure, parts.unit};
}

bool SmartScanViewModel::didCleanEverything() const
{
    // True only on the results screen, after a clean that emptied the selection; `scan` clears the
    // flag.
    return m_phase == Phase::results && m_cleanedEverything && m_selection.empty();
}

QString SmartScanViewModel::lastReportFreed() const
{
    // With no report, the freed text is empty and the count is 0.
    return m_session.hasReport() ? m_session.report()->formattedFreed() : QString();
}

int SmartScanViewModel::lastReportCount() const
{
    return m_session.hasReport() ? int(m_session.report()->trashed.size()) : 0;
}

// ---- setters ----

void SmartScanViewModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    // summaryChanged goes with the phase because didCleanEverything reads it.
    emit phaseChanged();
    emit summaryChanged();
}

void SmartScanViewModel::publishCategories()
{
    emit categoriesChanged();
    emit summaryChanged();
}

void SmartScanViewModel::setScanProgress(double fraction)
{
    // Every report is announced, also one that repeats the value.
    m_scanProgress = fraction;
    emit scanProgressChanged();
}

void SmartScanViewModel::setShowConfirm(bool show)
{
    if (m_showConfirm == show)
        return;
    m_showConfirm = show;
    emit showConfirmChanged();
}

void SmartScanViewModel::setFailureNote(const QString& note)
{
    m_session.setFailureNote(note);
}

void SmartScanViewModel::setCleanedEverything(bool value)
{
    if (m_cleanedEverything == value)
        return;
    m_cleanedEverything = value;
    emit summaryChanged();
}

void SmartScanViewModel::setFullDiskAccessGranted(bool value)
{
    if (m_fullDiskAccessGranted == value)
        return;
    m_fullDiskAccessGranted = value;
    emit fullDiskAccessGrantedChanged();
}

void SmartScanViewModel::refreshFullDiskAccess()
{
    setFullDiskAccessGranted(m_fullDiskAccess());
}

// Static, so the clean job can build it on the pool from a copied Places without touching the
// model.
SafetyGuard SmartScanViewModel::guard(const Places& places)
{
    return CleanupScanner::guard(places, JunkKinds::smartScanKinds());
}

// ---- scanning ----

void SmartScanViewModel::scan()
{
    if (m_session.cleaning())
        return;
    if (m_scanStop)
        m_scanStop->request_stop();
    // Advancing the generation makes every later post of the replaced scan stale: a scan at
    // generation 5 replaced by one at 6 may still post, but each post carries 5 and is dropped.
    const int generation = m_session.advance();
    setFullDiskAccessGranted(m_fullDiskAccess());

    // Withdraws any standing undo offer, as dismissUndo does, and empties the selection, so the
    // screen shows no old categories while it scans.
    m_session.withdraw();
    setCleanedEverything(false);
    setPhase(Phase::scanning);
    setScanProgress(0);
    m_selection.set({});
    publishCategories();

    // Each scan gets its own stop source, shared with its job and every post it makes, so a result
    // is checked against the very scan that produced it.
    auto stop = std::make_shared<std::stop_source>();
    m_scanStop = stop;
    const QPointer<SmartScanViewModel> self(this);
    startJob(
        jobPool(),
        [self, generation, stop, scanner = m_scanner, run = m_scan] {
            // Captures self and stop by reference; both live in the job lambda for the whole `run`
            // call that uses this callback.
            const auto progress = [&self, generation, &stop](double fraction, const QString&) {
                postTo(self, [generation, stop, fraction](SmartScanViewModel& model) {
                    model.applyProgress(generation, stop, fraction);
                });
            };
            // The vector travels behind a shared_ptr, so the posted lambda copies only the pointer
            // and applyScan receives the vector by move.
            auto found = std::make_shared<std::vector<JunkCategory>>(
                run(scanner, JunkKinds::smartScanKinds(), progress, stop->get_token()));
            postTo(self, [generation, stop, found](SmartScanViewModel& model) {
                model.applyScan(generation, stop, std::move(*found));
            });
        },
        kUserInitiatedPriority);
}

void SmartScanViewModel::applyProgress(int generation, const std::shared_ptr<std::stop_source>& stop,
                                       double fraction)
{
    // A replaced scan no longer speaks for the screen.
    if (generation != m_session.generation() || stop->stop_requested())
        return;
    setScanProgress(fraction);
}

void SmartScanViewModel::applyScan(int generation, const std::shared_ptr<std::stop_source>& stop,
                                   std::vector<JunkCategory> categories)
{
    if (stop->stop_requested() || generation != m_session.generation())
        return;
    // The categories are published before the phase switches, so the results screen appears with
    // its data already in place.
    m_selection.setShown(std::move(categories));
    publishCategories();
    setPhase(Phase::results);
}

// ---- selection ----

void SmartScanViewModel::toggleCategory(const QString& id)
{
    if (m_selection.toggleCategory(id))
        publishCategories();
}

// ---- clean and undo ----

void SmartScanViewModel::confirmClean()
{
    const std::vector<ScanItem> selected = m_selection.selectedItems();
    // While an undo moves items back, its closing rescan must not be refused by a running clean (the
    // screen would stay on `scanning`).
    if (selected.empty() || m_session.cleaning() || restoring())
        return;

    // A clean made while the offer stands extends it: Undo gives back both. The guard lists folders,
    // so it is made on the pool.
    m_session.clean([places = m_scanner.places(), trash = m_trash,
                     selected] { return Cleaner(guard(places), trash).clean(selected); },
                    [this](const CleanReport& report, bool current) { applyClean(report, current); });
}

void SmartScanViewModel::applyClean(const CleanReport& report, bool current)
{
    // Failures are shown for every clean, whether or not it still belongs to the current scan.
    m_session.showCleanFailures(report, m_fullDiskAccess);
    // A scan started meanwhile owns the categories.
    if (!current)
        return;

    // Paths compare byte for byte.
    const bool cleanedAll = m_selection.prune(report.trashedOriginals()) && !report.trashed.empty();
    publishCategories();
    if (cleanedAll)
        setCleanedEverything(true);
}

void SmartScanViewModel::undoLast()
{
    // An emptying of the Trash would delete what this moves back (`canUndo` refuses then). What came
    // back the rescan shows; what did not, the note says.
    if (canUndo() &&
        m_session.undo(
            [trash = m_trash](const CleanReport& report) { return Cleaner::undoWithinScope(report, trash); },
            [this](const UndoResult& result, bool) {
                if (const std::optional<QString> note =
                        FileToolCleaning::restoreShortfallNote(result, FileToolCleaning::Noun::item))
                    m_session.showUndoFailure(*note);
                scan();
            }))
        setPhase(Phase::scanning);
}

void SmartScanViewModel::dismissUndo()
{
    // Same as the withdrawal that `scan` performs, without starting a scan.
    m_session.withdraw();
}

} // namespace qm
