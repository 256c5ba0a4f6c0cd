#include "FloorWalk.h"

#include "../support/BenchSupport.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace qm::bench {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr unsigned kStatxMask = STATX_TYPE | STATX_NLINK | STATX_INO | STATX_BLOCKS;

struct LinuxDirent64
{
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// A folder to read: its name inside a folder whose descriptor stays open while any such task waits.
struct Task
{
    std::shared_ptr<const UniqueFd> parent;
    std::string name;
    int child = 0;
};

struct alignas(64) Queue
{
    std::mutex mutex;
    std::deque<Task> tasks;
};

struct Key
{
    unsigned long long device;
    unsigned long long inode;
    int child;
    bool operator==(const Key&) const = default;
};

struct KeyHash
{
    std::size_t operator()(const Key& k) const noexcept
    {
        return std::size_t((k.inode * 0x9E3779B97F4A7C15ull) ^ k.device ^ (unsigned long long)k.child << 48);
    }
};

class Walk
{
public:
    Walk(int threads, int children) : m_queues(std::size_t(threads)), m_totals(std::size_t(threads))
    {
        for (auto& totals : m_totals)
            totals.assign(std::size_t(children), 0);
    }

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

    void run(int self)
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
            read(self, task, buffer);
            if (m_pending.fetch_sub(1) == 1) {
                {
                    const std::lock_guard lock(m_idleMutex);
                }
                m_wake.notify_all();
                return;
            }
        }
    }

    long long total() const
    {
        long long sum = 0;
        for (const auto& totals : m_totals)
            for (const long long bytes : totals)
                sum += bytes;
        return sum;
    }

    std::vector<std::vector<long long>>& totals() { return m_totals; }

private:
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

    bool firstTime(const Key& key)
    {
        Shard& shard = m_shards[KeyHash()(key) % m_shards.size()];
        const std::lock_guard lock(shard.mutex);
        return shard.keys.insert(key).second;
    }

    void read(int self, Task& task, std::vector<char>& buffer)
    {
        auto fd = std::make_shared<const UniqueFd>(
            ::openat(task.parent->get(), task.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        task.parent.reset();
        if (!fd->valid())
            return;
        long long& total = m_totals[std::size_t(self)][std::size_t(task.child)];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, fd->get(), buffer.data(), buffer.size());
            if (got <= 0)
                return;
            for (long at = 0; at < got;) {
                const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer.data() + at);
                at += d->d_reclen;
                if (isDotOrDotDot(d->d_name))
                    continue;
                struct statx sx;
                if (::statx(fd->get(), d->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) !=
                    0)
                    continue;
                const bool folder = S_ISDIR(sx.stx_mode);
                if (sx.stx_nlink < 2 ||
                    firstTime(Key{(unsigned long long)sx.stx_dev_major << 32 | sx.stx_dev_minor, sx.stx_ino,
                                  task.child}))
                    total += (long long)sx.stx_blocks * 512;
                if (folder)
                    push(self, Task{fd, d->d_name, task.child});
            }
        }
    }

    struct alignas(64) Shard
    {
        std::mutex mutex;
        std::unordered_set<Key, KeyHash> keys;
    };

    std::vector<Queue> m_queues;
    std::vector<std::vector<long long>> m_totals; // per thread, per child
    std::array<Shard, 64> m_shards;
    std::atomic<long> m_pending{0}; // folders queued or being read
    std::atomic<long> m_queued{0};  // folders queued
    std::atomic<int> m_idle{0};
    std::mutex m_idleMutex;
    std::condition_variable m_wake;
};

} // namespace

long long FloorWalk::sizeChildren(const std::filesystem::path& folder) const
{
    const auto root =
        std::make_shared<const UniqueFd>(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root->valid())
        fail("open " + folder.native());
    // The listing, on this thread: each non-hidden child's own allocation, or a task for a folder.
    std::vector<char> buffer(kBufferBytes);
    std::vector<Task> folders;
    long long files = 0;
    int children = 0;
    for (;;) {
        const long got = ::syscall(SYS_getdents64, root->get(), buffer.data(), buffer.size());
        if (got < 0)
            fail("read " + folder.native());
        if (got == 0)
            break;
        for (long at = 0; at < got;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer.data() + at);
            at += d->d_reclen;
            if (d->d_name[0] == '.')
                continue;
            struct statx sx;
            if (::statx(root->get(), d->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0)
                continue;
            if (S_ISDIR(sx.stx_mode))
                folders.push_back(Task{root, d->d_name, children++});
            else
                files += (long long)sx.stx_blocks * 512;
        }
    }
    if (folders.empty())
        return files;
    Walk walk(m_threads, children);
    // Dealt out round robin, as the first thing each thread takes.
    for (std::size_t i = 0; i < folders.size(); ++i)
        walk.push(int(i % std::size_t(m_threads)), std::move(folders[i]));
    std::vector<std::jthread> threads;
    for (int t = 0; t < m_threads; ++t)
        threads.emplace_back([&walk, t] { walk.run(t); });
    threads.clear();
    return files + walk.total();
}

} // namespace qm::bench
