/*
 * Backs the Cloud Cleanup page: a scan lists and measures the drive folder's top-level items on
 * the job pool, the user selects items that have local bytes, and confirming evicts those items
 * and scans again to report the bytes freed. Each run, scan or eviction, first calls
 * bumpGeneration, which stops the previous job's stop_source and raises m_generation. The job
 * captures that number, and the apply* handlers drop any post whose number is stale. The private
 * setters are the only writers of state, and each emits the signals of every property derived from
 * it. start decides on each page show whether to scan, scan runs at any time except during
 * freeing, and confirmFree needs a non-empty selection.
 */
#include "app/models/CloudCleanupViewModel.h"

#include "app/models/PluralCount.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/PostTo.h"
#include "core/model/Formatting.h"
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

#include <utility>

namespace qm {

namespace {

// Worded when shown, so they read in the language installed by then.
constexpr const char* kScanFailed = QT_TRANSLATE_NOOP(
    "qm::CloudCleanupViewModel", "Couldn't read your cloud drive \u2014 it may be syncing or "
                                 "temporarily unavailable. Try scanning again.");
// Shown by applyFree when the re-scan after eviction reports readFailed; the list from before the
// run stays on screen.
constexpr const char* kRescanFailed = QT_TRANSLATE_NOOP(
    "qm::CloudCleanupViewModel", "The eviction ran, but Quillmere couldn't re-read your cloud "
                                 "drive to confirm what was freed. Try scanning again.");
// Shown by applyFree when the before/after comparison finds less than 1 byte freed.
constexpr const char* kNothingFreed =
    QT_TRANSLATE_NOOP("qm::CloudCleanupViewModel",
                      "Those files couldn't be made online-only right now \u2014 they may be open in "
                      "an app, or the system is still syncing them. Try again after closing them.");

// Local bytes per item path; on a repeated path the first item counts.
CloudCleanup::LocalBytesByPath localByPath(const std::vector<CloudItem>& items)
{
    // Keyed by the native path string, so applyFree can match an item measured before eviction to
    // the same item in the re-scan.
    CloudCleanup::LocalBytesByPath out;
    for (const CloudItem& item : items)
        out.emplace(item.url.native(), item.localBytes);
    return out;
}

// One QVariantMap per item, with the keys the page reads from `items`; localText is preformatted
// so the page never formats sizes itself.
QVariantMap itemMap(const CloudItem& item)
{
    return QVariantMap{
        {QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("isDirectory"), item.isDirectory},
        {QStringLiteral("localBytes"), item.localBytes},
        {QStringLiteral("localText"), Formatting::byteCount(item.localBytes)},
        {QStringLiteral("cloudBytes"), item.cloudBytes},
        {QStringLiteral("fraction"), item.fraction},
    };
}

} // namespace

// Empty Services makes the other constructor fall back to the system drive and a default
// FileSystem.
CloudCleanupViewModel::CloudCleanupViewModel(QObject* parent) : CloudCleanupViewModel(Services{}, parent) {}

// A drive or file manager left empty in Services is replaced by the real one, so m_drive is never
// null after construction.
CloudCleanupViewModel::CloudCleanupViewModel(Services services, QObject* parent)
    : QObject(parent),
      m_drive(services.drive ? std::move(services.drive) : std::make_shared<const SystemCloudDrive>()),
      m_fileManager(services.fileManager ? std::move(*services.fileManager) : FileSystem())
{}

// Stopping the token lets a running scan or eviction end early; applyScan also checks
// stop_requested, so a stopped scan's result is not published.
CloudCleanupViewModel::~CloudCleanupViewModel()
{
    if (m_stop)
        m_stop->request_stop();
}

// ---- derived values and texts ----

QString CloudCleanupViewModel::phaseName() const
{
    // Maps the enum to the names the page compares against.
    switch (m_phase) {
    case Phase::checking:
        return QStringLiteral("checking");
    case Phase::unavailable:
        return QStringLiteral("unavailable");
    case Phase::scanning:
        return QStringLiteral("scanning");
    // Falls through to the final return, so results, and any value outside the four cases, reads
    // "results".
    case Phase::results:
        break;
    }
    return QStringLiteral("results");
}

// Goes through selectedItems, so ids with no matching item are left out and the order is the
// list's, not the set's.
QStringList CloudCleanupViewModel::selectedIds() const
{
    QStringList ids;
    for (const CloudItem& item : selectedItems())
        ids.append(item.id.toString(QUuid::WithoutBraces));
    return ids;
}

double CloudCleanupViewModel::progress() const
{
    // Guards the division while nothing is listed yet: total 0 gives 0.0; 3 of 12 gives 0.25.
    return m_total < 1 ? 0.0 : double(m_scanned) / double(m_total);
}

QString CloudCleanupViewModel::progressText() const
{
    // Until the scan reports a total the text has no count to show.
    if (m_total < 1)
        return tr("Reading your cloud drive\u2026");
    //: %1 items of %2 measured so far.
    return tr("Measuring your cloud drive\u2026 %1 of %2")
        .arg(Formatting::count(m_scanned), Formatting::count(m_total));
}

qint64 CloudCleanupViewModel::totalLocal() const
{
    qint64 sum = 0;
    for (const CloudItem& item : m_items)
        sum += item.localBytes;
    return sum;
}

// Counts items with at least 1 local byte; fully online-only items (0 bytes) are left out.
int CloudCleanupViewModel::downloadedCount() const
{
    int count = 0;
    for (const CloudItem& item : m_items) {
        if (item.localBytes >= 1)
            ++count;
    }
    return count;
}

// Walks m_items, so the result keeps list order, and a selected id that the current items lack
// contributes nothing.
std::vector<CloudItem> CloudCleanupViewModel::selectedItems() const
{
    std::vector<CloudItem> out;
    for (const CloudItem& item : m_items) {
        if (m_selected.contains(item.id))
            out.push_back(item);
    }
    return out;
}

QString CloudCleanupViewModel::summaryText() const
{
    //: %1 is a size such as "1.2 GB"; %2 how many of the %n items have local copies.
    return tr("%1 downloaded locally \u00b7 %2 of %n item(s) on this computer", "",
              pluralCount(qint64(m_items.size())))
        .arg(Formatting::byteCount(totalLocal()), Formatting::count(downloadedCount()));
}

// Sums local bytes of the selected items; with none selected the sum is 0 and the formatted zero
// size is shown.
QString CloudCleanupViewModel::formattedSelected() const
{
    qint64 sum = 0;
    for (const CloudItem& item : selectedItems())
        sum += item.localBytes;
    return Formatting::byteCount(sum);
}

QString CloudCleanupViewModel::confirmTitle() const
{
    // Counts the ids in m_selected directly, not through selectedItems.
    return tr("Free %n item(s) locally?", "", pluralCount(qint64(m_selected.size())));
}

QString CloudCleanupViewModel::confirmButtonText() const
{
    //: A button that removes the local copies; %1 is their size, such as "1.2 GB".
    return tr("Free %1 locally").arg(formattedSelected());
}

// Order sets precedence: a running eviction hides the selection bar, and a selection hides the
// freed figure until it is cleared.
QString CloudCleanupViewModel::bottomBar() const
{
    if (m_freeing)
        return QStringLiteral("freeing");
    if (!m_selected.empty())
        return QStringLiteral("selection");
    if (m_lastFreed)
        return QStringLiteral("freed");
    return QStringLiteral("none");
}

// Each title follows the bar chosen by bottomBar, so the two always agree.
QString CloudCleanupViewModel::barTitle() const
{
    const QString bar = bottomBar();
    if (bar == QLatin1String("freeing"))
        //: Shown while local copies of cloud files are removed.
        return tr("Freeing space\u2026");
    if (bar == QLatin1String("selection"))
        return formattedSelected();
    if (bar == QLatin1String("freed")) {
        // Only reached when m_lastFreed has a value, since bottomBar returns "freed" only then.
        const QString freed = Formatting::byteCount(*m_lastFreed);
        //: %1 is the size freed, such as "1.2 GB".
        return m_lastFreedExact
                   ? tr("Freed %1 locally").arg(freed)
                   : /*: %1 is a size, such as "1.2 GB". */ tr("Freed up to %1 locally").arg(freed);
    }
    // The "none" bar has no title.
    return QString();
}

QString CloudCleanupViewModel::barSubtitle() const
{
    // Same dispatch as barTitle, with the second line of each bar.
    const QString bar = bottomBar();
    if (bar == QLatin1String("freeing"))
        return tr("Removing local copies");
    if (bar == QLatin1String("selection"))
        //: %1 is how many items are selected.
        return tr("%1 selected to free locally").arg(Formatting::count(qint64(m_selected.size())));
    if (bar == QLatin1String("freed")) {
        // Inexact figures come from a partial re-scan, so the wording says the size is an upper
        // bound.
        return m_lastFreedExact ? tr("Files stay in the cloud \u2014 open one to re-download")
                                : tr("Approximate \u2014 some folders couldn't be fully re-read. "
                                     "Files stay in the cloud.");
    }
    return QString();
}

// ---- setters ----

void CloudCleanupViewModel::setPhase(Phase phase)
{
    // Unchanged values emit nothing, which keeps repeated calls from scan and applyFree quiet.
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
    // canRescan reads the phase, so it is re-announced with it.
    emit canRescanChanged();
}

// Always emits, even for an equal list, so views refresh after every scan or eviction run.
void CloudCleanupViewModel::setItems(std::vector<CloudItem> items, bool partial)
{
    m_items = std::move(items);
    m_scanPartial = partial;
    // The QML list is rebuilt from scratch to stay index-aligned with m_items.
    m_itemList.clear();
    m_itemList.reserve(qsizetype(m_items.size()));
    for (const CloudItem& item : m_items)
        m_itemList.append(itemMap(item));
    emit itemsChanged();
    // The selection's figures follow the items they name.
    emit selectionChanged();
    emit bottomBarChanged();
}

// Takes the new set whole; comparing first avoids emitting when a toggle or clear changes nothing.
void CloudCleanupViewModel::setSelected(std::set<QUuid> selected)
{
    if (m_selected == selected)
        return;
    m_selected = std::move(selected);
    emit selectionChanged();
    emit bottomBarChanged();
}

// Both numbers share one signal, so one report of 3 of 12 updates scanned, total, progress and the
// text together.
void CloudCleanupViewModel::setProgress(int scanned, int total)
{
    if (m_scanned == scanned && m_total == total)
        return;
    m_scanned = scanned;
    m_total = total;
    emit progressChanged();
}

// Compares the optional and the flag together, so clearing the figure while keeping exactness
// still emits once.
void CloudCleanupViewModel::setLastFreed(std::optional<qint64> bytes, bool exact)
{
    if (m_lastFreed == bytes && m_lastFreedExact == exact)
        return;
    m_lastFreed = bytes;
    m_lastFreedExact = exact;
    emit lastFreedChanged();
    emit bottomBarChanged();
}

// freeing drives the bottom bar and canRescan, so both are re-announced.
void CloudCleanupViewModel::setFreeing(bool freeing)
{
    if (m_freeing == freeing)
        return;
    m_freeing = freeing;
    emit freeingChanged();
    emit bottomBarChanged();
    emit canRescanChanged();
}

void CloudCleanupViewModel::setShowConfirm(bool show)
{
    if (m_showConfirm == show)
        return;
    m_showConfirm = show;
    emit showConfirmChanged();
}

void CloudCleanupViewModel::setFailureNote(const QString& note)
{
    if (m_failureNote == note)
        return;
    m_failureNote = note;
    emit failureNoteChanged();
}

// Stops the old job before the number changes, so its late posts fail both the stop check and the
// generation check.
void CloudCleanupViewModel::bumpGeneration()
{
    if (m_stop)
        m_stop->request_stop();
    ++m_generation;
    emit generationChanged();
}

// ---- scanning ----

std::optional<Path> CloudCleanupViewModel::existingRoot() const
{
    // Both conditions are needed: the drive may name a folder that does not exist on this machine.
    const std::optional<Path> root = m_drive->root();
    if (!root || !m_fileManager.exists(*root))
        return std::nullopt;
    return root;
}

CloudScanner CloudCleanupViewModel::scannerFor(const Path& root) const
{
    // Builds a scanner from the current drive and file manager; the job captures this scanner, so
    // the worker never reads the model.
    return CloudScanner(root, m_drive, m_fileManager);
}

// Rescans neither when items are shown nor during scanning or results, so returning to the page
// keeps what was measured.
void CloudCleanupViewModel::start()
{
    if (!m_items.empty())
        return;
    if (m_phase != Phase::checking && m_phase != Phase::unavailable)
        return;
    // An unavailable page that gains a folder moves on to scanning here.
    if (!existingRoot()) {
        setPhase(Phase::unavailable);
        return;
    }
    scan();
}

void CloudCleanupViewModel::scan()
{
    // An eviction run is never interrupted, and its page keeps its list even when the folder goes
    // away meanwhile: the run's own re-scan says so.
    if (m_freeing)
        return;
    // The folder is looked up afresh each time, so it may appear or vanish between scans.
    const std::optional<Path> root = existingRoot();
    if (!root) {
        setPhase(Phase::unavailable);
        return;
    }
    // Bumped before any state is reset so that a post from the previous run arriving during the
    // resets is already stale.
    bumpGeneration();
    const int generation = m_generation;
    m_root = *root;

    // Resets exactness to true along with clearing the figure, so a new freed figure starts from
    // the exact wording.
    setLastFreed(std::nullopt, true);
    setSelected({});
    setPhase(Phase::scanning);
    // The list empties while the scan runs; the page shows progress instead.
    setItems({}, false);
    setProgress(0, 0);
    setFreeing(false);

    // A new stop source per run: stopping it affects only this job, and m_stop keeps it for the
    // next bumpGeneration or the destructor.
    auto stop = std::make_shared<std::stop_source>();
    m_stop = stop;
    const QPointer<CloudCleanupViewModel> self(this);
    startJob(
        jobPool(),
        [self, generation, stop, scanner = scannerFor(*root)] {
            // Each progress report is posted back tagged with this run's number; applyProgress
            // drops it if the run is no longer current.
            const auto progress = [&self, generation](int done, int total) {
                postTo(self, [generation, done, total](CloudCleanupViewModel& model) {
                    model.applyProgress(generation, done, total);
                });
            };
            // The result is held behind a shared_ptr that the posted closure captures and moves
            // out on the GUI thread.
            auto scan = std::make_shared<CloudScanner::Scan>(scanner.scan(progress, stop->get_token()));
            postTo(self, [generation, stop, scan](CloudCleanupViewModel& model) {
                model.applyScan(generation, stop, std::move(*scan));
            });
        },
        kUserInitiatedPriority);
}

// Both a newer generation and a phase other than scanning mean the report is stale.
void CloudCleanupViewModel::applyProgress(int generation, int done, int total)
{
    // A superseded run's late report never speaks for the page.
    if (generation != m_generation || m_phase != Phase::scanning)
        return;
    setProgress(done, total);
}

void CloudCleanupViewModel::applyScan(int generation, const std::shared_ptr<std::stop_source>& stop,
                                      CloudScanner::Scan scan)
{
    // The stop check also drops a result whose run was stopped without a newer one starting.
    if (generation != m_generation || stop->stop_requested())
        return;
    // Items are published even when readFailed is set, so whatever was read is shown with the
    // failure note.
    setItems(std::move(scan.items), scan.partial);
    setPhase(Phase::results);
    if (scan.readFailed)
        setFailureNote(tr(kScanFailed));
}

// ---- selection ----

void CloudCleanupViewModel::toggle(const QString& id)
{
    // QUuid::fromString accepts the id with or without braces and yields a null QUuid on bad
    // input, which is ignored.
    const QUuid uuid = QUuid::fromString(id);
    if (!uuid.isNull())
        toggle(uuid);
}

void CloudCleanupViewModel::toggle(const QUuid& id)
{
    // Linear search by id; an id matching no item falls out of the loop without changing the
    // selection.
    for (const CloudItem& item : m_items) {
        if (item.id != id)
            continue;
        // Items with no local copy cannot be selected, since evicting them would free nothing.
        if (item.localBytes < 1)
            return;
        // Works on a copy so setSelected can compare it with the old set; erase returning 0 means
        // the id was absent, so it is added.
        std::set<QUuid> selected = m_selected;
        if (!selected.erase(id))
            selected.insert(id);
        setSelected(std::move(selected));
        return;
    }
}

void CloudCleanupViewModel::clearSelection()
{
    setSelected({});
}

// An empty selection never opens the confirmation.
void CloudCleanupViewModel::requestFree()
{
    if (!m_selected.empty())
        setShowConfirm(true);
}

// Keeps the exactness flag, so only the figure disappears; lastFreedChanged fires only if a figure
// was shown.
void CloudCleanupViewModel::dismissFreed()
{
    setLastFreed(std::nullopt, m_lastFreedExact);
}

// ---- freeing ----

void CloudCleanupViewModel::confirmFree()
{
    // Built from m_items, so only selected ids that still name listed items are evicted.
    const std::vector<CloudItem> chosen = selectedItems();
    if (chosen.empty() || m_freeing)
        return;
    // Stops any running job; its result will be stale by generation.
    bumpGeneration();
    const int generation = m_generation;
    setFreeing(true);

    std::vector<Path> urls;
    for (const CloudItem& item : chosen)
        urls.push_back(item.url);
    // Local sizes from the last scan, taken before eviction, are the baseline the re-scan is
    // compared against.
    const CloudCleanup::LocalBytesByPath before = localByPath(chosen);

    auto stop = std::make_shared<std::stop_source>();
    m_stop = stop;
    const QPointer<CloudCleanupViewModel> self(this);
    startJob(
        jobPool(),
        [self, generation, stop, urls, before, scanner = scannerFor(m_root)] {
            // What evict returns is not reported: the figure comes from measuring again.
            for (const Path& url : urls)
                (void)scanner.evict(url, stop->get_token());
            // Measures again with no progress callback; the page shows freeing rather than scan
            // progress.
            auto after = std::make_shared<CloudScanner::Scan>(scanner.scan({}, stop->get_token()));
            postTo(self, [generation, before, after](CloudCleanupViewModel& model) {
                model.applyFree(generation, before, std::move(*after));
            });
        },
        kUserInitiatedPriority);
}

// Only the generation is checked; the job already ran every eviction, so its re-scan is the best
// picture of the disk.
void CloudCleanupViewModel::applyFree(int generation, const CloudCleanup::LocalBytesByPath& before,
                                      CloudScanner::Scan after)
{
    if (generation != m_generation)
        return;
    // Cleared before the branches, so the freeing bar goes away on failure as well as success.
    setFreeing(false);
    // On a failed re-scan the old items and phase stay; only the selection and the note change.
    if (after.readFailed) {
        setSelected({});
        setFailureNote(tr(kRescanFailed));
        return;
    }
    // Taken before the items are moved into setItems, which empties after.items.
    const CloudCleanup::LocalBytesByPath post = localByPath(after.items);
    const bool partial = after.partial;
    setItems(std::move(after.items), partial);
    setSelected({});
    setPhase(Phase::results);
    // A partial re-scan is passed on so the comparison can mark the figure as inexact.
    const CloudCleanup::Freed freed = CloudCleanup::freedBytes(before, post, partial);
    // Less than 1 byte counts as nothing freed, e.g. files still open; no figure is shown and the
    // note explains why.
    if (freed.bytes < 1) {
        setLastFreed(std::nullopt, m_lastFreedExact);
        setFailureNote(tr(kNothingFreed));
        return;
    }
    setLastFreed(freed.bytes, freed.exact);
    // Counts only runs that freed something; the page plays its celebration when this rises.
    ++m_freeCompletions;
    emit freeCompletionsChanged();
}

} // namespace qm
