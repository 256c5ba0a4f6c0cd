#include "core/cleaning/BoundedSizer.h"

#include "core/cleaning/DirectoryWalk.h"
#include "core/cleaning/FileErrors.h"
#include "core/cleaning/RootFolders.h"
#include "core/cleaning/WalkerThreads.h"
#include "platform/Processors.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace qm {
namespace {

// The longest the caller waits between looks at cancellation and the deadline.
constexpr std::chrono::milliseconds kLongestWait{250};
// Deadlines beyond this are treated as this, so that adding them to the clock cannot overflow.
constexpr double kLongestDeadlineSeconds = 10.0 * 365 * 24 * 3600;

// Threads that measure the children of one root side by side (sizeChildren): one per processor.
int walkThreads()
{
    static const int threads = Processors::count();
    return threads;
}

// The most threads one walk may use, its own included: four per processor, as many as the Space Lens
// walk sizes children with. Helpers beyond the walk's own thread come from one budget of that size
// shared by every walk of the process, so walks running side by side stay within that bound in all,
// and none waits for one.
int mostThreadsPerWalk()
{
    static const int threads = 4 * Processors::count();
    return threads;
}

// Entries the calling thread reports before helpers join a walk: early enough that a large tree's
// few big sub-folders are handed out while the first is still being read, late enough that a small
// item is measured on one thread.
constexpr qint64 kHelpersAfter = 256;

// The threads one walk asks for when it starts (see BoundedSizer::walkWidth).
int threadsPerWalk()
{
    return BoundedSizer::walkWidth(Processors::count(), Processors::othersRunnable());
}

const std::shared_ptr<DirectoryWalk::HelperBudget>& helperBudget()
{
    static const auto budget = std::make_shared<DirectoryWalk::HelperBudget>(mostThreadsPerWalk() - 1);
    return budget;
}

// Folder descriptors each walking thread may hold: the budget's helpers and a generous number of walks
// at once stay well below the descriptor limit.
int foldersPerThread()
{
    static const int folders = [] {
        struct rlimit limit;
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return 64;
        const rlim_t reserve = std::min<rlim_t>(256, limit.rlim_cur / 4);
        const rlim_t threads = rlim_t(mostThreadsPerWalk() + walkThreads() + 16);
        return int(std::clamp<rlim_t>((limit.rlim_cur - reserve) / threads, 2, 64));
    }();
    return folders;
}

// The running total of one walking thread, alone on its cache line.
struct alignas(64) TotalSlot
{
    std::atomic<qint64> bytes{0};
    // The newest modification times (ns since the epoch) of the entries this thread saw: of those that
    // are not folders, and of folders.
    std::atomic<qint64> newestNs{std::numeric_limits<qint64>::min()};
    std::atomic<qint64> newestFolderNs{std::numeric_limits<qint64>::min()};
};

// What the caller and the walker threads share. Whoever lets go last frees it, so a walker abandoned
// after a deadline or a cancellation never touches freed memory.
struct WalkState
{
    explicit WalkState(int threads) : totals(std::size_t(threads)) {}

    // The bytes counted so far by all walking threads.
    qint64 total() const
    {
        qint64 sum = 0;
        for (const TotalSlot& slot : totals)
            sum += slot.bytes.load(std::memory_order_relaxed);
        return sum;
    }
    // The newest time of the entries that are not folders, else of the folders below the root, else
    // nothing.
    std::optional<qint64> newestWrittenNs() const
    {
        qint64 files = std::numeric_limits<qint64>::min();
        qint64 folders = std::numeric_limits<qint64>::min();
        for (const TotalSlot& slot : totals) {
            files = std::max(files, slot.newestNs.load(std::memory_order_relaxed));
            folders = std::max(folders, slot.newestFolderNs.load(std::memory_order_relaxed));
        }
        if (files != std::numeric_limits<qint64>::min())
            return files;
        if (folders != std::numeric_limits<qint64>::min())
            return folders;
        return std::nullopt;
    }

    std::vector<TotalSlot> totals; // one per walking thread
    std::atomic<qint64> taken{0};  // entries claimed against the node cap
    std::atomic<bool> coverageHit{false};
    std::stop_source stop;

    std::mutex mutex;
    std::condition_variable_any finished;
    bool done = false; // guarded by `mutex`
};

struct WalkRequest
{
    Path root;
    std::vector<std::string> excluded; // standardized paths
    qint64 nodeLimit = 0;
    bool flagCapAsIncomplete = false;
};

bool isExcluded(std::string_view path, const std::vector<std::string>& excluded)
{
    for (const std::string& ex : excluded) {
        if (path.size() < ex.size() || path.compare(0, ex.size(), ex) != 0)
            continue;
        if (path.size() == ex.size() || path[ex.size()] == '/' || ex == "/")
            return true;
    }
    return false;
}

void walk(const WalkRequest& request, WalkState& state)
{
    // Called from every walking thread at once: each entry claims one place under the cap (so exactly
    // nodeLimit + 1 entries are measured) and adds to its own thread's total.
    const auto visit = [&](const DirectoryWalk::Entry& entry) {
        if (state.taken.fetch_add(1, std::memory_order_relaxed) > request.nodeLimit) {
            if (request.flagCapAsIncomplete)
                state.coverageHit.store(true, std::memory_order_relaxed);
            return DirectoryWalk::Action::Stop;
        }
        if (!request.excluded.empty() && isExcluded(entry.path, request.excluded))
            return DirectoryWalk::Action::SkipChildren;
        TotalSlot& slot = state.totals[std::size_t(entry.worker)];
        if (!entry.status.isDirectory() && entry.status.allocated != 0) {
            std::atomic<qint64>& own = slot.bytes;
            own.store(own.load(std::memory_order_relaxed) + entry.status.allocated,
                      std::memory_order_relaxed);
        }
        // Only this thread writes its slot.
        std::atomic<qint64>& newest = entry.status.isDirectory() ? slot.newestFolderNs : slot.newestNs;
        if (entry.status.modifiedNs > newest.load(std::memory_order_relaxed))
            newest.store(entry.status.modifiedNs, std::memory_order_relaxed);
        return DirectoryWalk::Action::Continue;
    };
    const auto onError = [&](std::string_view, const Error& error) {
        if (FileErrors::isPermissionDenied(error))
            state.coverageHit.store(true, std::memory_order_relaxed);
    };
    DirectoryWalk::Limits limits;
    limits.threads = int(state.totals.size());
    limits.maxOpenFolders = foldersPerThread();
    limits.splitLargeFolders = true; // a sum does not depend on the order of entries
    limits.parallelAfterEntries = kHelpersAfter;
    const Result<void> outcome = DirectoryWalk(limits, DirectoryWalk::Shared{nullptr, helperBudget()})
                                     .run(request.root, state.stop.get_token(), visit, onError);
    if (!outcome && FileErrors::isPermissionDenied(outcome.error()))
        state.coverageHit.store(true, std::memory_order_relaxed);
}

using Measured = BoundedSizer::ChildSize;

// The part of a measurement after the walk: when to ask whether a 0-byte child could be read, else
// its modification time.
void finish(const FileSystem& fileManager, const Path& child, Measured& out)
{
    if (out.bytes < 1) {
        out.unreadable = !RootFolders::isReadable(child);
    } else if (const auto status = fileManager.status(child)) {
        out.modified = status->modified;
        if (!status->isDirectory())
            out.newestWritten = status->modified;
    }
}

// A walk's newest written time, when it saw every entry: it ended on its own, under the cap, without a
// denial.
std::optional<QDateTime> newestWrittenOf(const WalkState& state, qint64 nodeLimit)
{
    if (state.stop.stop_requested() || state.coverageHit.load(std::memory_order_relaxed) ||
        state.taken.load(std::memory_order_relaxed) > nodeLimit)
        return std::nullopt;
    const std::optional<qint64> ns = state.newestWrittenNs();
    if (!ns)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ns / 1'000'000);
}

// The children of one root, measured by a few cached walker threads that each claim the next child in
// listing order and walk it themselves, while the caller only watches cancellation and every child's
// deadline. So a small child costs no thread start and no hand-off. A walk still running at its
// deadline is given up by the caller with the total so far, and another thread takes over claiming;
// the abandoned thread finds its child taken and leaves. Shared by the caller and the threads; whoever
// lets go last frees it.
struct ChildBatch
{
    struct Child
    {
        std::shared_ptr<WalkState> state; // set when claimed
        std::chrono::steady_clock::time_point end;
        bool finished = false;  // measured to the end by its thread
        bool abandoned = false; // given up by the caller (cancellation or deadline)
        Measured result;        // valid once finished or abandoned
    };

    ChildBatch(FileSystem fileManager, Path of, std::vector<Path> names, std::stop_token stop,
               double deadline)
        : fileManager(std::move(fileManager)), of(std::move(of)), children(names.size()),
          names(std::move(names)), stop(std::move(stop)), deadline(deadline)
    {}

    // Claims and measures children until none is left, the scan is cancelled or the caller gives up
    // the child this thread measures.
    void work()
    {
        for (;;) {
            std::size_t index = 0;
            // Read before the lock: the width looks at the machine.
            std::shared_ptr<WalkState> state = std::make_shared<WalkState>(threadsPerWalk());
            {
                const std::lock_guard lock(mutex);
                if (next >= names.size() || stop.stop_requested()) {
                    --running;
                    changed.notify_all();
                    return;
                }
                index = next++;
                children[index].state = state;
                children[index].end = std::chrono::steady_clock::now() +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(deadline));
            }
            const Path child = of / names[index];
            Measured out;
            const auto status = fileManager.statusWithoutTime(child);
            if (!status) {
                out.bytes = 0;
            } else if (!status->isDirectory()) {
                out.bytes = status->allocated;
            } else {
                WalkRequest request;
                request.root = FileSystem::standardize(child);
                request.nodeLimit = BoundedSizer::kNodeLimit;
                walk(request, *state);
                out.bytes = state->total();
                out.coverageHit = state->coverageHit.load(std::memory_order_relaxed);
            }
            finish(fileManager, child, out);
            if (status && status->isDirectory() && out.bytes > 0)
                out.newestWritten = newestWrittenOf(*state, BoundedSizer::kNodeLimit);
            {
                const std::lock_guard lock(mutex);
                Child& c = children[index];
                if (c.abandoned)
                    return; // another thread claims in this one's place
                c.result = std::move(out);
                c.finished = true;
            }
            changed.notify_all();
        }
    }

    const FileSystem fileManager;
    const Path of;
    std::mutex mutex;
    std::condition_variable_any changed;
    std::vector<Child> children; // guarded by `mutex`, as are the fields below
    std::size_t next = 0;        // children claimed
    int running = 0;             // threads claiming

private:
    const std::vector<Path> names;
    const std::stop_token stop;
    const double deadline; // seconds each child may take
};

} // namespace

BoundedSizer::BoundedSizer(FileSystem fileManager) : m_fileManager(std::move(fileManager)) {}

int BoundedSizer::walkWidth(int processors, int othersRunnable)
{
    const int p = std::max(1, processors);
    return std::clamp(p + std::max(0, othersRunnable), p, 4 * p);
}

qint64 BoundedSizer::size(const Path& of, const std::vector<Path>& excluding, qint64 nodeLimit,
                          bool flagCapAsIncomplete, double deadline, CoverageFlag* coverage,
                          std::stop_token stop) const
{
    const auto status = m_fileManager.status(of);
    if (!status)
        return 0;
    if (!status->isDirectory())
        return status->allocated;
    if (!(deadline > 0)) {
        if (coverage)
            coverage->markHit();
        return 0;
    }

    auto request = std::make_shared<WalkRequest>();
    request->root = FileSystem::standardize(of);
    request->excluded.reserve(excluding.size());
    for (const Path& path : excluding)
        request->excluded.push_back(FileSystem::standardize(path).native());
    request->nodeLimit = nodeLimit;
    request->flagCapAsIncomplete = flagCapAsIncomplete;

    const auto state = std::make_shared<WalkState>(threadsPerWalk());
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(std::min(deadline, kLongestDeadlineSeconds)));
    const bool started = WalkerThreads::start([request, state] {
        walk(*request, *state);
        {
            const std::lock_guard lock(state->mutex);
            state->done = true;
        }
        state->finished.notify_all();
    });
    if (!started) {
        // No thread to walk with: the figure is as short as it gets.
        if (coverage)
            coverage->markHit();
        return 0;
    }

    std::unique_lock lock(state->mutex);
    for (;;) {
        if (state->done) {
            if (coverage && state->coverageHit.load(std::memory_order_relaxed))
                coverage->markHit();
            break;
        }
        if (stop.stop_requested()) {
            state->stop.request_stop();
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            state->stop.request_stop();
            if (coverage)
                coverage->markHit();
            break;
        }
        // Wakes at once when the walk ends or the caller is cancelled, and never sleeps past the
        // deadline.
        const auto wait = std::min<std::chrono::steady_clock::duration>(kLongestWait, end - now);
        state->finished.wait_for(lock, stop, wait, [&] { return state->done; });
    }
    return state->total();
}

BoundedSizer::ChildSizes BoundedSizer::sizeChildren(const Path& of, const std::vector<Path>& names,
                                                    std::stop_token stop, double deadline) const
{
    ChildSizes result;
    if (names.empty())
        return result;

    const auto batch = std::make_shared<ChildBatch>(
        m_fileManager, of, names, stop, deadline > 0 ? std::min(deadline, kLongestDeadlineSeconds) : 0.0);
    // Starts a claiming thread; false when none could be started.
    const auto startWorker = [&] {
        if (WalkerThreads::start([batch] { batch->work(); }))
            return true;
        const std::lock_guard lock(batch->mutex);
        --batch->running;
        return false;
    };
    const std::size_t width = std::min<std::size_t>(std::size_t(walkThreads()), names.size());
    batch->running = int(width);
    int started = 0;
    for (std::size_t i = 0; i < width; ++i)
        started += startWorker() ? 1 : 0;
    if (started == 0) {
        // No thread to walk with: nothing is measured.
        result.noThread = true;
        return result;
    }

    // Abandoned children are finished here, after the wait, as a measurement cut short would be.
    std::vector<std::size_t> cutShort;
    {
        std::unique_lock lock(batch->mutex);
        for (;;) {
            if (batch->running == 0)
                break;
            if (stop.stop_requested()) {
                for (std::size_t i = 0; i < batch->next; ++i) {
                    ChildBatch::Child& c = batch->children[i];
                    if (c.finished)
                        continue;
                    c.state->stop.request_stop();
                    c.abandoned = true;
                    c.result.bytes = c.state->total();
                    cutShort.push_back(i);
                }
                break;
            }
            const auto now = std::chrono::steady_clock::now();
            auto wake = now + kLongestWait;
            int replacements = 0;
            for (std::size_t i = 0; i < batch->next; ++i) {
                ChildBatch::Child& c = batch->children[i];
                if (c.finished || c.abandoned)
                    continue;
                if (now < c.end) {
                    wake = std::min(wake, c.end);
                    continue;
                }
                c.state->stop.request_stop();
                c.abandoned = true;
                c.result.bytes = c.state->total();
                c.result.coverageHit = true;
                cutShort.push_back(i);
                ++replacements; // the stuck thread counts no more; another claims in its place
            }
            if (replacements > 0) {
                lock.unlock();
                for (int i = 0; i < replacements; ++i)
                    startWorker();
                lock.lock();
                continue;
            }
            batch->changed.wait_until(lock, stop, wake, [&] { return batch->running == 0; });
        }
    }
    std::vector<Measured> measured;
    {
        const std::lock_guard lock(batch->mutex);
        measured.reserve(batch->next);
        for (std::size_t i = 0; i < batch->next; ++i)
            measured.push_back(batch->children[i].result);
    }
    for (const std::size_t i : cutShort)
        finish(m_fileManager, of / names[i], measured[i]);
    result.sizes = std::move(measured);
    return result;
}

} // namespace qm
