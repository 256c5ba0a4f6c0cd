#include "core/cleaning/FolderReader.h"

#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace qm {
namespace {

// How long an idle reader thread waits for another walk before it ends.
constexpr std::chrono::seconds kIdleLifetime{5};
// How long a walk looks for its read's answer, and a reader for the walk's next read, before sleeping:
// a folder's read takes a few microseconds and the next comes about as soon, while a sleep and a wake
// cost several times that.
constexpr std::chrono::microseconds kLooking{50};

// Looks at `ready` (yielding the processor between looks) until it holds or `kLooking` passed.
template <typename Ready> bool lookFor(const Ready& ready)
{
    const auto until = std::chrono::steady_clock::now() + kLooking;
    for (int i = 0;; ++i) {
        if (ready())
            return true;
        if (i % 8 == 7 && std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::yield();
    }
}

struct Registry
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FolderRead>, std::less<>> out; // guarded by `mutex`
    std::atomic<int> count{0};                                           // its size
};

Registry& registry()
{
    static Registry* const made = new Registry;
    return *made;
}

} // namespace

struct FolderReader::Channel
{
    std::mutex mutex;
    std::condition_variable wake;
    // The read handed over and not yet taken by the thread, and the one under way; guarded by `mutex`.
    std::function<void()> job;
    // Whether `job` is set, for the thread to look at without the lock.
    std::atomic<bool> pending{false};
    std::shared_ptr<FolderRead> read;
    // The walk left the read under way behind, for this folder; guarded by `mutex`.
    bool abandoned = false;
    std::string folder;
};

namespace {

// The reader threads of the process: those idle, waiting for a walk, and how many there are. Never
// destroyed: a reader held by a share may return while the process ends.
struct Readers
{
    std::mutex mutex;
    std::vector<std::shared_ptr<FolderReader::Channel>> idle; // guarded by `mutex`
    int threads = 0;                                          // guarded by `mutex`
    std::atomic<int> held{0};                                 // held by reads left behind
};

Readers& readers()
{
    static Readers* const made = new Readers;
    return *made;
}

void giveBack(std::shared_ptr<FolderReader::Channel> channel)
{
    Readers& all = readers();
    const std::lock_guard lock(all.mutex);
    all.idle.push_back(std::move(channel));
}

// Takes the channel out of the idle list so that its thread may end; false when a walk took it first.
bool retire(const std::shared_ptr<FolderReader::Channel>& channel)
{
    Readers& all = readers();
    const std::lock_guard lock(all.mutex);
    for (auto it = all.idle.begin(); it != all.idle.end(); ++it) {
        if (*it == channel) {
            all.idle.erase(it);
            --all.threads;
            return true;
        }
    }
    return false;
}

void serve(const std::shared_ptr<FolderReader::Channel>& channel)
{
    FolderReader::Channel& c = *channel;
    std::unique_lock lock(c.mutex);
    for (;;) {
        if (!c.job) {
            lock.unlock();
            lookFor([&] { return c.pending.load(std::memory_order_acquire); });
            lock.lock();
        }
        if (!c.job && !c.wake.wait_for(lock, kIdleLifetime, [&] { return bool(c.job); })) {
            lock.unlock();
            if (retire(channel))
                return;
            lock.lock(); // taken by a walk just now: its read comes
            continue;
        }
        std::function<void()> job = std::move(c.job);
        c.job = nullptr;
        c.pending.store(false, std::memory_order_relaxed);
        const std::shared_ptr<FolderRead> read = c.read;
        lock.unlock();
        job();
        job = nullptr; // what the read owns goes before its waiter learns it returned
        lock.lock();
        // Under the channel's lock, so that the walk either sees the read done or leaves it behind.
        read->markDone();
        c.read.reset();
        if (c.abandoned) {
            c.abandoned = false;
            readers().held.fetch_sub(1, std::memory_order_relaxed);
            FolderReads::end(c.folder, read);
            lock.unlock();
            giveBack(channel);
            lock.lock();
        }
    }
}

std::shared_ptr<FolderReader::Channel> acquire()
{
    Readers& all = readers();
    {
        const std::lock_guard lock(all.mutex);
        if (!all.idle.empty()) {
            std::shared_ptr<FolderReader::Channel> channel = std::move(all.idle.back());
            all.idle.pop_back();
            return channel;
        }
        ++all.threads;
    }
    auto channel = std::make_shared<FolderReader::Channel>();
    try {
        std::thread([channel] { serve(channel); }).detach();
    } catch (const std::system_error&) {
        const std::lock_guard lock(all.mutex);
        --all.threads;
        return nullptr;
    }
    return channel;
}

} // namespace

bool FolderRead::waitUntil(std::chrono::steady_clock::time_point until, std::stop_token stop)
{
    if (lookFor([&] { return done(); }))
        return true;
    std::unique_lock lock(m_mutex);
    return m_changed.wait_until(lock, stop, until, [&] { return done(); });
}

void FolderRead::markDone()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done.store(true, std::memory_order_release);
    }
    m_changed.notify_all();
}

std::pair<std::shared_ptr<FolderRead>, bool> FolderReads::claim(std::string_view folder)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    const auto found = r.out.find(folder);
    if (found != r.out.end())
        return {found->second, false};
    auto read = std::make_shared<FolderRead>();
    r.out.emplace(std::string(folder), read);
    r.count.fetch_add(1, std::memory_order_relaxed);
    return {std::move(read), true};
}

std::shared_ptr<FolderRead> FolderReads::outstanding(std::string_view folder)
{
    Registry& r = registry();
    if (r.count.load(std::memory_order_relaxed) == 0)
        return nullptr;
    const std::lock_guard lock(r.mutex);
    const auto found = r.out.find(folder);
    return found == r.out.end() ? nullptr : found->second;
}

void FolderReads::record(std::string_view folder, const std::shared_ptr<FolderRead>& read)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    // Another read of the folder already recorded stays the one later reads wait for.
    if (read->done() || r.out.find(folder) != r.out.end())
        return;
    r.out.emplace(std::string(folder), read);
    r.count.fetch_add(1, std::memory_order_relaxed);
}

void FolderReads::end(std::string_view folder, const std::shared_ptr<FolderRead>& read)
{
    {
        Registry& r = registry();
        const std::lock_guard lock(r.mutex);
        const auto found = r.out.find(folder);
        if (found != r.out.end() && found->second == read) {
            r.out.erase(found);
            r.count.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    read->markDone();
}

int FolderReads::count()
{
    return registry().count.load(std::memory_order_relaxed);
}

FolderReader::FolderReader(std::chrono::milliseconds limit) : m_limit(limit) {}

FolderReader::~FolderReader()
{
    if (m_channel)
        giveBack(std::move(m_channel));
}

FolderReader::Outcome FolderReader::run(std::string_view folder, std::function<void()> read,
                                        std::stop_token stop)
{
    const auto until = std::chrono::steady_clock::now() + m_limit;
    const auto leftBehind = [&] { return stop.stop_requested() ? Outcome::stopped : Outcome::unanswered; };
    if (const std::shared_ptr<FolderRead> out = FolderReads::outstanding(folder)) {
        if (!out->waitUntil(until, stop))
            return leftBehind();
    }
    if (!m_channel)
        m_channel = acquire();
    if (!m_channel)
        return Outcome::unanswered;
    Channel& c = *m_channel;
    auto made = std::make_shared<FolderRead>();
    {
        const std::lock_guard lock(c.mutex);
        c.job = std::move(read);
        c.read = made;
        c.pending.store(true, std::memory_order_release);
    }
    c.wake.notify_one();
    if (made->waitUntil(until, stop))
        return Outcome::answered;
    {
        const std::lock_guard lock(c.mutex);
        if (made->done())
            return Outcome::answered;
        c.abandoned = true;
        readers().held.fetch_add(1, std::memory_order_relaxed);
        c.folder.assign(folder);
        FolderReads::record(folder, made);
    }
    // The thread stays with its read; it goes back to the idle readers once the read returns.
    m_channel.reset();
    return leftBehind();
}

int FolderReader::heldThreads()
{
    return readers().held.load(std::memory_order_relaxed);
}

int FolderReader::threads()
{
    Readers& all = readers();
    const std::lock_guard lock(all.mutex);
    return all.threads;
}

} // namespace qm
