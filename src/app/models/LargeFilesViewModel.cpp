/*
 * Implements the Large & Old search and its results on top of the file tool base class. runSearch
 * starts a pool job whose live counts and final result are posted back to the GUI thread and
 * applied only while that job's generation is current and, for the result, no stop was requested.
 * The files sit in a list model changed in place by toggle and prune. applyCount throttles the
 * live count with the injected clock, and searchStarting resets that throttle.
 */
#include "app/models/LargeFilesViewModel.h"

#include "app/models/PublishedValue.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/PostTo.h"
#include "platform/Clock.h"
#include "platform/ThreadHandOver.h"

#include <QPointer>
#include <QThreadPool>

#include <chrono>
#include <utility>

namespace qm {
namespace {

// The live count is published at most this often.
constexpr std::chrono::milliseconds kCountInterval{150};

} // namespace

LargeFilesViewModel::LargeFilesViewModel(Services services, QObject* parent)
    : FileToolViewModel(Common{std::move(services.home), std::move(services.trash),
                               std::move(services.fullDiskAccess), std::move(services.folderPicker),
                               services.restoreTracker, tr("Choose a folder to scan for large files"),
                               &services.clock},
                        parent),
      m_clock(services.clock), m_search(std::move(services.search))
{
    // Without an injected search, the default wraps a copy of the given scanner, or a default
    // FileScanner, built once here and reused by every later search.
    if (!m_search) {
        // A folder below the chosen one that stops answering is left out rather than holding the pool.
        m_search = [scanner = FolderFirstRead::bounded(services.scanner ? *services.scanner : FileScanner())](
                       const Path& root, qint64 minBytes, std::optional<int> months,
                       const FileScanner::VisitSink& progress, std::stop_token stop) {
            return scanner.scanLargeFiles(root, minBytes, months, progress, std::move(stop));
        };
    }
}

// ---- derived values ----

void LargeFilesViewModel::forEachChosen(const std::function<void(const FileEntry&)>& visit) const
{
    for (const FileEntry& file : files()) {
        // Entries flagged sharesInode are skipped even when selected.
        if (file.isSelected && !file.sharesInode)
            visit(file);
    }
}

// ---- thresholds and results ----

void LargeFilesViewModel::setMinMB(double value)
{
    publish(this, m_minMB, value, &LargeFilesViewModel::minMBChanged);
}

void LargeFilesViewModel::setOlderThanMonths(int months)
{
    publish(this, m_olderThanMonths, months, &LargeFilesViewModel::olderThanMonthsChanged);
}

void LargeFilesViewModel::setFiles(std::vector<FileEntry> files)
{
    // Replacing the rows announces both the list and the selection, since the new rows bring their
    // own selection.
    m_files.replace(std::move(files));
    emit filesChanged();
    emit selectionChanged();
}

void LargeFilesViewModel::clearResults()
{
    setFiles({});
}

void LargeFilesViewModel::applyCount(qint64 count)
{
    const auto now = m_clock.monotonicNow();
    // The first count after searchStarting always passes because no time is stored; later ones
    // within 150 ms of the last published one are dropped. Counts at 0, 100 and 160 ms publish at
    // 0 and 160, and the count at 100 is lost.
    if (m_lastCountUpdate && now - *m_lastCountUpdate < kCountInterval)
        return;
    m_lastCountUpdate = now;
    m_scannedCount = count;
    emit scannedCountChanged();
}

// ---- search ----

void LargeFilesViewModel::searchStarting()
{
    m_scannedCount = 0;
    emit scannedCountChanged();
    // Clearing the time lets the new search's first count through at once.
    m_lastCountUpdate.reset();
}

void LargeFilesViewModel::runSearch(int generation, std::shared_ptr<std::stop_source> stop,
                                    const Path& folder)
{
    // Truncated toward zero: 100 MB is 100,000,000 bytes.
    const qint64 minBytes = qint64(m_minMB * 1'000'000.0);
    // Zero months means any age and becomes no age argument at all.
    const std::optional<int> months =
        m_olderThanMonths == 0 ? std::nullopt : std::optional<int>(m_olderThanMonths);
    const QPointer<LargeFilesViewModel> self(this);
    // The job captures copies of the search function, the folder and the thresholds, so it reads
    // no model member on the pool thread; self is a QPointer, so the job never holds a raw pointer
    // to the model.
    startJob(jobPool(), [self, generation, stop, search = m_search, folder, minBytes, months] {
        const auto progress = [self, generation](qint64 count) {
            postTo(self, [generation, count](LargeFilesViewModel& model) {
                // Counts from an older generation are ignored, so a superseded search cannot move
                // the new search's figure.
                if (model.generation() == generation)
                    model.applyCount(count);
            });
        };
        FileScanner::LargeFiles found = search(folder, minBytes, months, progress, stop->get_token());
        postTo(self, [generation, stop, found = std::move(found)](LargeFilesViewModel& model) mutable {
            // A stopped or superseded search leaves the model as it is.
            if (stop->stop_requested() || model.generation() != generation)
                return;
            model.setFiles(std::move(found.entries));
            model.setScanIncomplete(found.incomplete);
            model.setUnanswered(found.unanswered);
            // The phase changes last, after the files and the coverage flags are in place.
            model.setPhase(Phase::results);
        });
    });
}

// ---- selection ----

void LargeFilesViewModel::toggle(const QUuid& id)
{
    const std::vector<FileEntry>& all = files();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Only the first row with the id is flipped; an unknown id leaves the loop without any
        // signal.
        if (all[i].id != id)
            continue;
        // Only this row is announced; the list keeps every other item.
        m_files.setSelected(int(i), !all[i].isSelected);
        emit selectionChanged();
        return;
    }
}

// ---- clean ----

void LargeFilesViewModel::prune(const std::set<Path::string_type>& trashed)
{
    // The files left keep their rows.
    m_files.removeIf([&](const FileEntry& file) { return trashed.contains(file.url.native()); });
    // Rows whose path bytes match a trashed path exactly are gone at this point; the signal lets
    // fileCount be reread.
    emit filesChanged();
}

} // namespace qm
