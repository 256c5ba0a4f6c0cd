#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string_view>

namespace qm {

// One read of a folder that may sit on a share that stopped answering (an open, a listing, an
// examination of its entries), shared by everyone who waits for it. Whoever makes the read owns what it
// writes; the others only learn when it returned.
class FolderRead
{
public:
    // The read has returned (in time or late).
    bool done() const { return m_done.load(std::memory_order_acquire); }
    // Waits until the read returns, `until` passes or `stop` is triggered; true when it returned.
    bool waitUntil(std::chrono::steady_clock::time_point until, std::stop_token stop = {});
    // Called once, by the thread that made the read, when it returned.
    void markDone();

    // What the read found, in words its maker chooses (the first read of a chosen folder: whether the
    // folder is gone); written before `markDone`.
    std::atomic<int> answer{0};

private:
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
};

// The reads of folders still out, process-wide, by folder (the path's bytes as the reader gives them):
// while a read of a folder is out (a share that stopped answering holds its thread in the kernel), a new
// read of the same folder waits for that one rather than starting another, so a dead share holds one
// thread per folder that did not answer, not one more at every scan. Never destroyed: a read that
// returns while the process ends must still find it.
class FolderReads
{
public:
    // The read of `folder` still out and false, or a new read recorded as out and true: the caller then
    // makes it and ends it with `end`.
    static std::pair<std::shared_ptr<FolderRead>, bool> claim(std::string_view folder);
    // The read of `folder` still out, or none; costs one atomic load while none is out anywhere.
    static std::shared_ptr<FolderRead> outstanding(std::string_view folder);
    // Records `read`, left behind by its waiter, as out for `folder` (unless it returned meanwhile).
    static void record(std::string_view folder, const std::shared_ptr<FolderRead>& read);
    // The read returned: it is no longer out (if it was the one recorded for `folder`) and marked done.
    static void end(std::string_view folder, const std::shared_ptr<FolderRead>& read);
    // Reads out now, for tests.
    static int count();
};

// A walk's reader: runs each read of a folder on a thread that is not the walking one and waits for it
// at most `limit` of real time, so that a thread of the job pool never waits in the kernel for a share
// that stopped answering. One reader thread serves one walking thread, read after read; a read that
// does not answer in time keeps that thread (it is recorded in FolderReads, and the thread goes back to
// the process's idle readers once the read returns), and the next read gets another. Idle reader
// threads end after a few seconds. Not thread-safe: one per walking thread.
class FolderReader
{
public:
    enum class Outcome {
        answered,   // the read returned in time
        unanswered, // it did not (or a read of the same folder still out did not): left behind
        stopped     // `stop` was triggered first: left behind
    };

    explicit FolderReader(std::chrono::milliseconds limit);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Runs `read`, which reads `folder`, on the reader thread and waits for it. While a read of `folder`
    // is still out it first waits for that one, within the same limit, and answers `unanswered` if it
    // does not return. `read` may run on long after this call returned: it owns everything it touches.
    // When no reader thread can be started the read is not made (`unanswered`).
    Outcome run(std::string_view folder, std::function<void()> read, std::stop_token stop = {});

    std::chrono::milliseconds limit() const { return m_limit; }

    // Reader threads now: serving a walk, idle, or held by a read that did not answer.
    static int threads();
    // Of those, the ones held by a read their walk left behind (it did not answer, or the walk was
    // stopped), until the read returns.
    static int heldThreads();

    // One reader thread's hand-over (opaque).
    struct Channel;

private:
    std::chrono::milliseconds m_limit;
    std::shared_ptr<Channel> m_channel;
};

} // namespace qm
