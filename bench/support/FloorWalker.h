#pragma once

// The least work a parallel walk over a folder tree can do, as the floor the program's walks are
// measured against: `threads` threads, each reading folders with getdents64 and examining every entry
// with one statx (links never followed), taking its next folder from its own queue (newest first) and
// stealing the oldest folder of another thread's queue when its own is empty. What is done with each
// entry is the caller's: the visitor gets the thread's index, the folder's context, the entry's name
// and status, and answers whether to walk it (a folder), giving the sub-folder's context. No
// cancellation, no mount checks, no depth or descriptor bounds, no ordering: a measuring stick, not a
// walker for the program. Benchmarks only.

#include "BenchSupport.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qm::bench {

// Reads every entry of `fd` (a folder) with getdents64 into `buffer` and calls `each(name)` for each
// but "." and ".."; false when the folder cannot be read.
template <typename Each> bool readEntries(int fd, std::vector<char>& buffer, Each&& each)
{
    struct LinuxDirent64
    {
        ino64_t d_ino;
        off64_t d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        char d_name[];
    };
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (long at = 0; at < got;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer.data() + at);
            at += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            each(name);
        }
    }
}

template <typename Context> class FloorWalker
{
public:
    static constexpr std::size_t kBufferBytes = 64 * 1024;

    // A folder to read: its name inside a folder whose descriptor stays open while any such task waits.
    struct Task
    {
        std::shared_ptr<const UniqueFd> parent;
        std::string name;
        Context context;
    };

    explicit FloorWalker(int threads) : m_queues(std::size_t(threads < 1 ? 1 : threads)) {}

    int threads() const { return int(m_queues.size()); }

    // Walks `tasks` (dealt out round robin, as the first thing each thread takes) and everything below
    // them. `visit(int thread, const Context& folder, const char* name, const struct statx& status,
    // Context& sub)` returns true for a folder to walk with the context it left in `sub`.
    template <typename Visit> void run(std::vector<Task> tasks, unsigned statxMask, Visit& visit)
    {
        for (std::size_t i = 0; i < tasks.size(); ++i)
            push(int(i % m_queues.size()), std::move(tasks[i]));
        if (m_pending.load() == 0)
            return;
        std::vector<std::jthread> workers;
        for (int t = 1; t < threads(); ++t)
            workers.emplace_back([this, t, statxMask, &visit] { work(t, statxMask, visit); });
        work(0, statxMask, visit);
    }

private:
    struct alignas(64) Queue
    {
        std::mutex mutex;
        std::deque<Task> tasks;
    };

    void push(int self, Task task)
    {
        m_pending.fetch_add(1);
        {
            const std::lock_guard lock(m_queues[std::size_t(self)].mutex);
            m_queues[std::size_t(self)].tasks.push_back(std::move(task));
        }
        m_queued.fetch_add(1);
        if (m_idle.load() > 0) {
            {
                const std::lock_guard lock(m_idleMutex);
            }
            m_wake.notify_one();
        }
    }

    bool take(int self, Task& task)
    {
        const std::size_t n = m_queues.size();
        for (std::size_t i = 0; i < n; ++i) {
            Queue& q = m_queues[(std::size_t(self) + i) % n];
            const std::lock_guard lock(q.mutex);
            if (q.tasks.empty())
                continue;
            // Its own newest folder (depth first, descriptors few); another's oldest (the largest part).
            if (i == 0) {
                task = std::move(q.tasks.back());
                q.tasks.pop_back();
            } else {
                task = std::move(q.tasks.front());
                q.tasks.pop_front();
            }
            m_queued.fetch_sub(1);
            return true;
        }
        return false;
    }

    template <typename Visit> void work(int self, unsigned statxMask, Visit& visit)
    {
        std::vector<char> buffer(kBufferBytes);
        for (;;) {
            Task task;
            if (!take(self, task)) {
                std::unique_lock lock(m_idleMutex);
                m_idle.fetch_add(1);
                m_wake.wait(lock, [&] { return m_queued.load() > 0 || m_pending.load() == 0; });
                m_idle.fetch_sub(1);
                if (m_pending.load() == 0)
                    return;
                continue;
            }
            read(self, task, buffer, statxMask, visit);
            if (m_pending.fetch_sub(1) == 1) {
                {
                    const std::lock_guard lock(m_idleMutex);
                }
                m_wake.notify_all();
                return;
            }
        }
    }

    template <typename Visit>
    void read(int self, Task& task, std::vector<char>& buffer, unsigned statxMask, Visit& visit)
    {
        auto fd = std::make_shared<const UniqueFd>(
            ::openat(task.parent->get(), task.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        task.parent.reset();
        if (!fd->valid())
            return;
        readEntries(fd->get(), buffer, [&](const char* name) {
            struct statx sx;
            if (::statx(fd->get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, statxMask, &sx) != 0)
                return;
            Context sub{};
            if (visit(self, task.context, name, sx, sub))
                push(self, Task{fd, name, std::move(sub)});
        });
    }

    std::vector<Queue> m_queues;
    std::atomic<long> m_pending{0}; // folders queued or being read
    std::atomic<long> m_queued{0};  // folders queued
    std::atomic<int> m_idle{0};
    std::mutex m_idleMutex;
    std::condition_variable m_wake;
};

// An open descriptor of the folder `path` for a floor walk's first tasks, or fails.
inline std::shared_ptr<const UniqueFd> openFloorRoot(const std::string& path)
{
    auto root = std::make_shared<const UniqueFd>(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root->valid())
        fail("open " + path);
    return root;
}

} // namespace qm::bench
