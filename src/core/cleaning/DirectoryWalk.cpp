#include "core/cleaning/DirectoryWalk.h"

#include "core/cleaning/FolderReader.h"
#include "core/cleaning/MountTable.h"
#include "platform/UniqueFd.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qm {
namespace {

// One getdents64 buffer per thread; a folder is read to its end before any sub-folder is opened.
constexpr std::size_t kBufferBytes = 64 * 1024;
// A large folder is split only past this many entries, in parts of this many.
constexpr std::size_t kSplitAfterEntries = 256;
constexpr std::size_t kSplitPart = 128;
// How long an idle helper keeps looking for a queued folder (yielding the processor between looks)
// before it sleeps.
constexpr std::chrono::microseconds kIdleLooking{100};

// Magic numbers of pseudo file systems that <linux/magic.h> does not name.
constexpr long kMqueueMagic = 0x19800202;
constexpr long kConfigfsMagic = 0x62656570;
constexpr long kFusectlMagic = 0x65735543;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
constexpr int kLinkedRootFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

std::atomic<DirectoryWalk::FolderHook> g_folderHook{nullptr};
std::atomic<DirectoryWalk::StepHook> g_stepHook{nullptr};

void beforeFolder(std::string_view folder)
{
    if (const DirectoryWalk::FolderHook hook = g_folderHook.load(std::memory_order_acquire))
        hook(folder);
}

void beforeStep(DirectoryWalk::ReadStep step, std::string_view path)
{
    if (const DirectoryWalk::StepHook hook = g_stepHook.load(std::memory_order_acquire))
        hook(step, path);
}

// Entries a bounded walk's reader lists and examines in one read, at most (plus one buffer's worth).
constexpr std::size_t kListBatch = 1024;

QString describe(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

// One entry a bounded walk's reader listed and examined.
struct Listed
{
    std::string name;
    int error = 0; // errno of its examination, or 0
    DirectoryWalk::Status status;
};

// A batch of a folder's entries listed and examined by a bounded walk's reader; owned by the read.
struct ListRead
{
    UniqueFd fd;        // a duplicate of the folder's: it shares its place in the listing
    std::string folder; // for the test hook
    std::unique_ptr<char[]> buffer{new char[kBufferBytes]};
    // What the read found.
    std::vector<Listed> entries;
    bool end = false;
    int error = 0;

    void operator()()
    {
        entries.clear();
        end = false;
        error = 0;
        beforeStep(DirectoryWalk::ReadStep::List, folder);
        for (;;) {
            const ssize_t got = ::getdents64(fd.get(), buffer.get(), kBufferBytes);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                end = true;
                break;
            }
            if (got == 0) {
                end = true;
                break;
            }
            for (ssize_t offset = 0; offset < got;) {
                const auto* d = reinterpret_cast<const struct dirent64*>(buffer.get() + offset);
                offset += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                entries.push_back(Listed{name, 0, {}});
            }
            if (entries.size() >= kListBatch)
                break;
        }
        const bool hooked = g_stepHook.load(std::memory_order_relaxed) != nullptr;
        for (Listed& entry : entries) {
            if (hooked)
                beforeStep(DirectoryWalk::ReadStep::Examine, folder + '/' + entry.name);
            struct stat st;
            if (::fstatat(fd.get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                entry.error = errno;
            else
                entry.status = DirectoryWalk::Status::of(st);
        }
    }
};

// An open made by a bounded walk's reader; owned by the read, which may return after the walk left it.
struct OpenRead
{
    UniqueFd at;          // a duplicate of the folder opened in; invalid: `name` is the root's path
    std::string name;     // the name in `at`, or the root's path
    std::string hookPath; // the folder's path for the test hook; empty: no hook (a parent reopened)
    int flags = 0;
    bool root = false; // also asks the file system's type
    // Set: once open, the folder's first batch of entries is listed and examined into it too, sparing
    // the walk a second wait.
    std::shared_ptr<ListRead> list;
    // What the read found.
    UniqueFd fd;
    struct stat status;
    int error = 0;
    std::optional<long> fileSystemType;

    void operator()()
    {
        if (!hookPath.empty())
            beforeFolder(hookPath);
        fd.reset(::openat(at.valid() ? at.get() : AT_FDCWD, name.c_str(), flags));
        if (!fd) {
            error = errno;
            return;
        }
        if (::fstat(fd.get(), &status) != 0) {
            error = errno;
            fd.reset();
            return;
        }
        struct statfs fs;
        if (root && ::fstatfs(fd.get(), &fs) == 0)
            fileSystemType = static_cast<long>(fs.f_type);
        if (list) {
            list->fd.reset(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
            list->folder = hookPath;
            if (!list->fd) {
                list->entries.clear();
                list->error = errno;
                list->end = true;
                return;
            }
            (*list)();
            list->fd.reset();
        }
    }
};

// An opened folder waiting to be walked, by whichever thread takes it.
struct Task
{
    UniqueFd fd;
    quint64 device = 0;
    quint64 inode = 0;
    std::string prefix; // the folder's path and a trailing "/"
    int depth = 0;      // 0 for the root
    // Part of a large folder's entries, to examine instead of reading the folder (fd is a duplicate);
    // in a bounded walk, examined already.
    std::vector<std::string> names;
    std::vector<Listed> listed;
};

struct SubFolder
{
    std::string name;
    quint64 device = 0; // as fstatat reported it, before the folder is opened
};

struct Frame
{
    UniqueFd fd; // closed while the frame is beyond the thread's descriptor budget
    quint64 device = 0;
    quint64 inode = 0;
    std::size_t prefixLength; // length of this folder's path plus the trailing "/" in the path buffer
    int depth = 0;
    std::vector<SubFolder> subFolders;
    std::size_t next = 0;
    bool unanswered = false; // its reading did not answer in time (a bounded walk)
};

// What the threads of one run share. Lives on the stack of `DirectoryWalk::run`, which joins every
// helper before it returns.
class RunState
{
public:
    RunState(const DirectoryWalk::Limits& limits, const DirectoryWalk::Shared& shared, std::stop_token stop,
             const DirectoryWalk::Visitor& visit, const DirectoryWalk::ErrorHandler& onError)
        : limits(limits), stop(std::move(stop)), visit(visit), onError(onError), m_mounts(shared.mounts),
          m_budget(shared.helpers)
    {}

    ~RunState()
    {
        for (std::thread& helper : m_helpers)
            helper.join();
        if (m_budget)
            m_budget->give(m_taken);
    }

    // The mount table of this run: the shared one, else the current one read once for every thread.
    const MountTable& mounts()
    {
        std::call_once(m_mountsRead, [this] {
            if (!m_mounts)
                m_mounts = std::make_shared<const MountTable>(MountTable::current());
        });
        return *m_mounts;
    }

    bool stopped() const { return m_ended.load(std::memory_order_relaxed) || stop.stop_requested(); }

    // The visitor asked for the end: every thread stops at its next entry, idle ones wake up.
    void end()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ended.store(true, std::memory_order_relaxed);
        }
        m_changed.notify_all();
    }

    // True when more helpers wait for work than is queued for them, so that an offer would be taken;
    // cheap enough to ask before every sub-folder.
    bool hungry() const
    {
        return m_hungry.load(std::memory_order_relaxed) > m_queued.load(std::memory_order_relaxed);
    }

    // Hands an opened folder to an idle helper when one is waiting for more than is queued already;
    // otherwise leaves `task` untouched and answers false, and the caller walks it itself. So the
    // queue, and the descriptors it holds, never outgrow the number of threads.
    bool offer(Task& task)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_idle <= int(m_queue.size()))
                return false;
            m_queue.push_back(std::move(task));
            m_queued.fetch_add(1, std::memory_order_relaxed);
        }
        m_changed.notify_one();
        return true;
    }

    // Starts helper threads up to `threads - 1` in all, as far as the budget allows; a thread that cannot
    // be started is simply not there. Only the caller's thread calls it.
    void addHelpers();
    // True when helpers run with fewer than asked for and the budget has some free again.
    bool wantsMoreHelpers() const
    {
        return m_budget && int(m_helpers.size()) < limits.threads - 1 && m_budget->available() > 0;
    }
    // Takes queued folders and walks them until nothing is queued and nobody is walking.
    void work(int worker);
    // The caller's thread has finished its own part.
    void finishRoot()
    {
        {
            const std::lock_guard lock(m_mutex);
            --m_active;
        }
        m_changed.notify_all();
    }
    bool helpersStarted() const { return m_helpersStarted; }

    const DirectoryWalk::Limits limits;
    const std::stop_token stop;
    const DirectoryWalk::Visitor& visit;
    const DirectoryWalk::ErrorHandler& onError;

private:
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_hungry{0};
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Task> m_queue;     // guarded by m_mutex
    std::atomic<int> m_queued{0}; // its size, for an idle helper to watch without the lock
    int m_idle = 0;               // guarded by m_mutex
    // Threads walking a folder, the caller's root walk included; changed under m_mutex, read without it
    // only by an idle helper looking for work.
    std::atomic<int> m_active{1};
    bool m_helpersStarted = false;
    std::vector<std::thread> m_helpers;
    std::shared_ptr<const MountTable> m_mounts;
    std::once_flag m_mountsRead;
    std::shared_ptr<DirectoryWalk::HelperBudget> m_budget;
    int m_taken = 0; // threads taken from the budget, given back when the run ends
};

// One thread's walk of one folder tree (the root, or a folder handed over by another thread).
class Walker
{
public:
    Walker(RunState& shared, int worker) : m_shared(shared), m_worker(worker)
    {
        if (m_shared.limits.readLimit.count() > 0)
            m_reader.emplace(m_shared.limits.readLimit);
        else
            m_buffer.reset(new char[kBufferBytes]);
    }

    // The caller's thread: opens the root and walks the whole tree below it. Fails only when the root
    // cannot be opened as a folder (or, in a bounded walk, does not answer).
    Result<void> openAndWalkRoot(const Path& root, bool followLink)
    {
        const int flags = followLink ? kLinkedRootFlags : kFolderFlags;
        UniqueFd fd;
        struct stat st;
        std::optional<long> fileSystemType;
        if (bounded()) {
            auto read = std::make_shared<OpenRead>();
            read->name = root.native();
            read->hookPath = root.native();
            read->flags = flags;
            read->root = true;
            if (!readBounded(root.native(), read, false))
                return m_shared.stop.stop_requested() ? Result<void>{}
                                                      : Error::posix(ETIMEDOUT, describe(root.native()));
            if (read->error != 0)
                return Error::posix(read->error, describe(root.native()));
            fd = std::move(read->fd);
            st = read->status;
            fileSystemType = read->fileSystemType;
        } else {
            beforeFolder(root.native());
            fd.reset(::open(root.c_str(), flags));
            if (!fd)
                return Error::posix(errno, describe(root.native()));
            if (::fstat(fd.get(), &st) != 0)
                return Error::posix(errno, describe(root.native()));
        }
        walkRoot(std::move(fd), st, root.native(), fileSystemType);
        return {};
    }

    void walkRoot(UniqueFd rootFd, const struct stat& rootStatus, std::string rootPath,
                  std::optional<long> fileSystemType)
    {
        if (isPseudoRoot(rootFd.get(), static_cast<quint64>(rootStatus.st_dev), fileSystemType))
            return;
        if (rootPath.empty() || rootPath.back() != '/')
            rootPath += '/';
        walk(Task{std::move(rootFd),
                  static_cast<quint64>(rootStatus.st_dev),
                  static_cast<quint64>(rootStatus.st_ino),
                  std::move(rootPath),
                  0,
                  {},
                  {}});
    }

    void walk(Task task)
    {
        m_path = std::move(task.prefix);
        m_frames.clear();
        m_frames.push_back(
            Frame{std::move(task.fd), task.device, task.inode, m_path.size(), task.depth, {}, 0});
        m_openCount = 1;
        m_lowestOpen = 0;
        m_listed = false;
        if (!task.listed.empty()) {
            for (const Listed& entry : task.listed) {
                if (!visitListed(m_frames.back(), entry))
                    return;
            }
        } else if (!task.names.empty()) {
            for (const std::string& name : task.names) {
                if (!visitName(m_frames.back(), name.c_str()))
                    return;
            }
        } else if (!readFolder(m_frames.back())) {
            return;
        }

        while (!m_frames.empty()) {
            if (m_shared.stopped())
                return;
            Frame& top = m_frames.back();
            if (top.next >= top.subFolders.size()) {
                if (!leave())
                    return;
                continue;
            }
            if (m_shared.hungry() && shareShallowest())
                continue;
            const SubFolder sub = std::move(top.subFolders[top.next++]);
            if (top.next == top.subFolders.size())
                std::vector<SubFolder>().swap(top.subFolders);
            struct stat st;
            UniqueFd fd = openSubFolder(top, sub, m_path, st, true);
            if (!fd)
                continue;
            const auto device = static_cast<quint64>(st.st_dev);
            const int depth = top.depth + 1;
            if (m_openCount >= maxOpen()) {
                m_frames[m_lowestOpen].fd.reset();
                ++m_lowestOpen;
                --m_openCount;
            }
            m_frames.push_back(
                Frame{std::move(fd), device, static_cast<quint64>(st.st_ino), m_path.size(), depth, {}, 0});
            ++m_openCount;
            if (!readFolder(m_frames.back()))
                return;
        }
    }

private:
    // Opens `sub`, a sub-folder of `parent`, and leaves its path and a trailing "/" in `path`, which
    // holds the parent's path up to `parent.prefixLength`. Invalid when it is to be left out (a kernel
    // pseudo file system) or cannot be opened or examined (reported).
    // `listToo`: a bounded walk's reader lists the folder's first batch with the open (when it is on
    // the parent's device: a mount may be left out), for the readFolder that follows.
    UniqueFd openSubFolder(const Frame& parent, const SubFolder& sub, std::string& path, struct stat& st,
                           bool listToo = false)
    {
        m_listed = false;
        path.resize(parent.prefixLength);
        path += sub.name;
        if (sub.device != parent.device && mounts().isPseudoDevice(sub.device))
            return {};
        UniqueFd fd;
        bool listedWithOpen = false;
        if (bounded()) {
            auto read = std::make_shared<OpenRead>();
            read->at.reset(::fcntl(parent.fd.get(), F_DUPFD_CLOEXEC, 0));
            if (!read->at) {
                report(path, errno);
                return {};
            }
            read->name = sub.name;
            read->hookPath = path;
            read->flags = kFolderFlags;
            if (listToo && sub.device == parent.device) {
                if (!m_listRead)
                    m_listRead = std::make_shared<ListRead>();
                read->list = m_listRead;
            }
            if (!readBounded(path, read)) {
                if (read->list)
                    m_listRead.reset(); // left behind with the read
                return {};
            }
            if (read->error != 0) {
                report(path, read->error);
                return {};
            }
            fd = std::move(read->fd);
            st = read->status;
            listedWithOpen = read->list != nullptr;
        } else {
            beforeFolder(path);
            fd.reset(::openat(parent.fd.get(), sub.name.c_str(), kFolderFlags));
            if (!fd) {
                report(path, errno);
                return {};
            }
            if (::fstat(fd.get(), &st) != 0) {
                report(path, errno);
                return {};
            }
        }
        const auto device = static_cast<quint64>(st.st_dev);
        // Replaced between listing and opening: judge what was opened.
        if (device != sub.device && device != parent.device && mounts().isPseudoDevice(device))
            return {};
        path += '/';
        m_listed = listedWithOpen;
        return fd;
    }

    // Hands an idle helper the last sub-folder still waiting in the shallowest open frame: the one
    // most likely to hold a large part of the tree, so that a helper walks a subtree of its own for a
    // while rather than coming back for more after every small folder. Leaves the frames (and the path
    // buffer) as they were when nobody takes it. True when one was handed over or left out.
    bool shareShallowest()
    {
        for (std::size_t k = m_lowestOpen; k < m_frames.size(); ++k) {
            Frame& frame = m_frames[k];
            if (frame.next >= frame.subFolders.size() || !frame.fd.valid())
                continue;
            SubFolder sub = std::move(frame.subFolders.back());
            frame.subFolders.pop_back();
            std::string path(m_path, 0, frame.prefixLength);
            struct stat st;
            UniqueFd fd = openSubFolder(frame, sub, path, st);
            if (!fd)
                return true;
            Task task{std::move(fd),
                      static_cast<quint64>(st.st_dev),
                      static_cast<quint64>(st.st_ino),
                      std::move(path),
                      frame.depth + 1,
                      {},
                      {}};
            if (m_shared.offer(task))
                return true;
            frame.subFolders.push_back(std::move(sub));
            return false;
        }
        return false;
    }

    std::size_t maxOpen() const { return std::size_t(std::max(m_shared.limits.maxOpenFolders, 2)); }

    // Pops the finished top frame, first reopening its parent through ".." when the parent's
    // descriptor was given up. False when the parent is no longer where it was: this thread's part
    // of the walk ends there.
    bool leave()
    {
        const std::size_t top = m_frames.size() - 1;
        if (top > 0 && !m_frames[top - 1].fd.valid()) {
            Frame& parent = m_frames[top - 1];
            UniqueFd up;
            struct stat st;
            int error = 0;
            if (bounded()) {
                // Through a folder that did not answer the way up would not answer either: the parent
                // is opened by its path instead, and held to what it was all the same.
                const bool byPath = m_frames[top].unanswered;
                auto read = std::make_shared<OpenRead>();
                if (!byPath)
                    read->at.reset(::fcntl(m_frames[top].fd.get(), F_DUPFD_CLOEXEC, 0));
                read->name = byPath ? std::string(folderPath(parent)) : std::string("..");
                read->flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;
                if ((!byPath && !read->at) || !readBounded(folderPath(parent), read))
                    return false;
                up = std::move(read->fd);
                st = read->status;
                error = read->error;
            } else {
                up.reset(
                    ::openat(m_frames[top].fd.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
                error = up.valid() ? (::fstat(up.get(), &st) == 0 ? 0 : ESTALE) : errno;
            }
            const bool same = error == 0 && static_cast<quint64>(st.st_dev) == parent.device &&
                              static_cast<quint64>(st.st_ino) == parent.inode;
            if (!same) {
                report(folderPath(parent), up.valid() ? ESTALE : error);
                return false;
            }
            parent.fd = std::move(up);
            m_lowestOpen = top - 1;
            ++m_openCount;
        }
        --m_openCount;
        m_frames.pop_back();
        return true;
    }

    // Reports every entry of the frame's folder and remembers its sub-folders. False when the walk
    // is to end (stopped by the token or by the visitor).
    bool readFolder(Frame& frame)
    {
        if (bounded())
            return readFolderBounded(frame);
        beforeStep(DirectoryWalk::ReadStep::List, folderPath(frame));
        const bool sorted = m_shared.limits.sortedNames;
        if (sorted)
            m_names.clear();
        const bool split = !sorted && m_shared.limits.splitLargeFolders && m_shared.limits.threads > 1;
        std::size_t seen = 0;
        std::vector<std::string> part; // names past kSplitAfterEntries not examined yet
        char* const buffer = m_buffer.get();
        for (;;) {
            const ssize_t got = ::getdents64(frame.fd.get(), buffer, kBufferBytes);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                report(folderPath(frame), errno);
                break;
            }
            if (got == 0)
                break;
            for (ssize_t offset = 0; offset < got;) {
                const auto* d = reinterpret_cast<const struct dirent64*>(buffer + offset);
                offset += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                if (sorted) {
                    m_names.emplace_back(name);
                } else if (split && ++seen > kSplitAfterEntries) {
                    part.emplace_back(name);
                    if (part.size() >= kSplitPart && !handOver(frame, part))
                        return false;
                } else if (!visitName(frame, name)) {
                    return false;
                }
            }
        }
        for (const std::string& name : part) {
            if (!visitName(frame, name.c_str()))
                return false;
        }
        if (!sorted)
            return true;
        // std::string compares as unsigned bytes, so "a\xff" sorts after "b".
        std::sort(m_names.begin(), m_names.end());
        for (const std::string& name : m_names) {
            if (!visitName(frame, name.c_str()))
                return false;
        }
        std::vector<std::string>().swap(m_names);
        return true;
    }

    bool bounded() const { return m_reader.has_value(); }

    // Has the reader make `read` of `folder`. False when it was left behind: stopped, or not answering
    // in time (reported, unless `reportUnanswered` is false).
    template <typename Read>
    bool readBounded(std::string_view folder, const std::shared_ptr<Read>& read, bool reportUnanswered = true)
    {
        switch (m_reader->run(
            folder, [read] { (*read)(); }, m_shared.stop)) {
        case FolderReader::Outcome::answered:
            return true;
        case FolderReader::Outcome::unanswered:
            if (reportUnanswered)
                report(folder, ETIMEDOUT);
            return false;
        case FolderReader::Outcome::stopped:
            break;
        }
        return false;
    }

    // readFolder of a bounded walk: the reader lists and examines a batch of entries at a time; a
    // folder that does not answer is left there (what it gave so far stays reported).
    bool readFolderBounded(Frame& frame)
    {
        const bool sorted = m_shared.limits.sortedNames;
        const bool split = !sorted && m_shared.limits.splitLargeFolders && m_shared.limits.threads > 1;
        std::size_t seen = 0;
        std::vector<Listed> part; // entries past kSplitAfterEntries not reported yet
        std::vector<Listed> all;  // every entry, when sorted
        for (;;) {
            // The last read's buffers are used again; one left behind is never touched again. The
            // first batch may have come with the folder's open.
            if (!m_listRead)
                m_listRead = std::make_shared<ListRead>();
            ListRead& read = *m_listRead;
            if (m_listed) {
                m_listed = false;
            } else {
                read.fd.reset(::fcntl(frame.fd.get(), F_DUPFD_CLOEXEC, 0));
                if (!read.fd) {
                    report(folderPath(frame), errno);
                    break;
                }
                read.folder.assign(folderPath(frame));
                if (!readBounded(folderPath(frame), m_listRead)) {
                    m_listRead.reset(); // left behind with the read
                    if (m_shared.stopped())
                        return false;
                    frame.unanswered = true;
                    std::vector<SubFolder>().swap(frame.subFolders);
                    part.clear();
                    all.clear();
                    break;
                }
            }
            read.fd.reset();
            for (Listed& entry : read.entries) {
                if (sorted) {
                    all.push_back(std::move(entry));
                } else if (split && ++seen > kSplitAfterEntries) {
                    part.push_back(std::move(entry));
                    if (part.size() >= kSplitPart && !handOver(frame, part))
                        return false;
                } else if (!visitListed(frame, entry)) {
                    return false;
                }
            }
            if (read.error != 0)
                report(folderPath(frame), read.error);
            if (read.end)
                break;
        }
        for (const Listed& entry : part) {
            if (!visitListed(frame, entry))
                return false;
        }
        // std::string compares as unsigned bytes, so "a\xff" sorts after "b".
        std::sort(all.begin(), all.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
        for (const Listed& entry : all) {
            if (!visitListed(frame, entry))
                return false;
        }
        return true;
    }

    // Gives `part` (names of the frame's folder, or in a bounded walk its entries examined already) to an
    // idle helper with a duplicate of the folder's descriptor, or reports it here when none is waiting or
    // no descriptor is to be had; empties it. False when the walk is to end.
    template <typename Item> bool handOver(Frame& frame, std::vector<Item>& part)
    {
        if (m_shared.hungry()) {
            UniqueFd copy(::fcntl(frame.fd.get(), F_DUPFD_CLOEXEC, 0));
            if (copy.valid()) {
                Task task{
                    std::move(copy), frame.device, frame.inode, std::string(m_path, 0, frame.prefixLength),
                    frame.depth,     {},           {}};
                std::vector<Item>& handed = partOf(task, part);
                handed = std::move(part);
                if (m_shared.offer(task)) {
                    part.clear();
                    return true;
                }
                part = std::move(handed);
            }
        }
        for (const Item& item : part) {
            if (!visitItem(frame, item))
                return false;
        }
        part.clear();
        return true;
    }
    static std::vector<std::string>& partOf(Task& task, const std::vector<std::string>&)
    {
        return task.names;
    }
    static std::vector<Listed>& partOf(Task& task, const std::vector<Listed>&) { return task.listed; }
    bool visitItem(Frame& frame, const std::string& name) { return visitName(frame, name.c_str()); }
    bool visitItem(Frame& frame, const Listed& entry) { return visitListed(frame, entry); }

    // Examines and reports one entry of the frame's folder and remembers it when it is a sub-folder to
    // walk. False when the walk is to end.
    bool visitName(Frame& frame, const char* name)
    {
        if (m_shared.stopped())
            return false;
        m_path.resize(frame.prefixLength);
        m_path += name;
        beforeStep(DirectoryWalk::ReadStep::Examine, m_path);
        struct stat st;
        if (::fstatat(frame.fd.get(), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            report(m_path, errno);
            return true;
        }
        return visitStatus(frame, name, DirectoryWalk::Status::of(st));
    }

    // The same for an entry a bounded walk's reader examined already.
    bool visitListed(Frame& frame, const Listed& entry)
    {
        if (m_shared.stopped())
            return false;
        m_path.resize(frame.prefixLength);
        m_path += entry.name;
        if (entry.error != 0) {
            report(m_path, entry.error);
            return true;
        }
        return visitStatus(frame, entry.name.c_str(), entry.status);
    }

    // Reports the entry whose path the path buffer holds, with its status.
    bool visitStatus(Frame& frame, const char* name, const DirectoryWalk::Status& status)
    {
        const std::string_view path(m_path);
        const DirectoryWalk::Entry entry{
            path, path.substr(frame.prefixLength), frame.depth + 1, frame.fd.get(), m_worker, status};
        const DirectoryWalk::Action action = m_shared.visit(entry);
        if (action == DirectoryWalk::Action::Stop) {
            m_shared.end();
            return false;
        }
        if (m_worker == 0) {
            // Go parallel once the tree proves large; with a shared budget, take more helpers later
            // when other walks have given theirs back.
            ++m_reported;
            if (!m_shared.helpersStarted() ? m_reported >= m_shared.limits.parallelAfterEntries
                                           : m_reported % 1024 == 0 && m_shared.wantsMoreHelpers())
                m_shared.addHelpers();
        }
        if (action != DirectoryWalk::Action::Continue || !status.isDirectory())
            return true;
        if (frame.depth + 2 > m_shared.limits.maxDepth) {
            report(m_path, ELOOP);
            return true;
        }
        frame.subFolders.push_back(SubFolder{std::string(name), status.device});
        return true;
    }

    std::string_view folderPath(const Frame& frame) const
    {
        // The path buffer still holds every open ancestor's prefix; drop the trailing "/" except for
        // the file-system root itself.
        const std::size_t length = frame.prefixLength > 1 ? frame.prefixLength - 1 : frame.prefixLength;
        return std::string_view(m_path).substr(0, length);
    }

    void report(std::string_view path, int errnoValue) const
    {
        if (m_shared.onError)
            m_shared.onError(path, Error::posix(errnoValue, describe(path)));
    }

    // `fileSystemType`: what fstatfs said of the root already (a bounded walk's reader asked).
    bool isPseudoRoot(int fd, quint64 device, std::optional<long> fileSystemType)
    {
        if (!fileSystemType) {
            struct statfs fs;
            if (::fstatfs(fd, &fs) != 0)
                return false;
            fileSystemType = static_cast<long>(fs.f_type);
        }
        switch (*fileSystemType) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case SECURITYFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case static_cast<long>(BPF_FS_MAGIC):
        case PSTOREFS_MAGIC:
        case kMqueueMagic:
        case static_cast<long>(HUGETLBFS_MAGIC):
        case kConfigfsMagic:
        case kFusectlMagic:
        case BINFMTFS_MAGIC:
        case AUTOFS_SUPER_MAGIC:
            return true;
        case TMPFS_MAGIC:
            // devtmpfs reports the tmpfs magic; only the mount table tells them apart.
            return mounts().isPseudoDevice(device);
        default:
            return false;
        }
    }

    // Read once per run, and only when a walk meets another device.
    const MountTable& mounts() { return m_shared.mounts(); }

    RunState& m_shared;
    const int m_worker;
    std::unique_ptr<char[]> m_buffer; // an unbounded walk's getdents64 buffer
    // A bounded walk's reader, and its last listing read (buffers used again); `m_listed`: that read
    // holds the first batch of the folder just opened.
    std::optional<FolderReader> m_reader;
    std::shared_ptr<ListRead> m_listRead;
    bool m_listed = false;
    std::string m_path;
    std::vector<Frame> m_frames;
    std::vector<std::string> m_names; // one folder's names while they are sorted
    std::size_t m_openCount = 0;
    std::size_t m_lowestOpen = 0;
    qint64 m_reported = 0;
};

void RunState::addHelpers()
{
    m_helpersStarted = true;
    int wanted = limits.threads - 1 - int(m_helpers.size());
    if (m_budget)
        wanted = m_budget->take(wanted);
    int started = 0;
    for (; started < wanted; ++started) {
        const int worker = int(m_helpers.size()) + 1;
        try {
            m_helpers.emplace_back([this, worker] { work(worker); });
        } catch (const std::system_error&) {
            break;
        }
    }
    if (m_budget) {
        m_taken += started;
        m_budget->give(wanted - started);
    }
}

void RunState::work(int worker)
{
    std::optional<Walker> walker;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            ++m_idle;
            m_hungry.fetch_add(1, std::memory_order_relaxed);
            const auto ready = [&] {
                return m_ended.load(std::memory_order_relaxed) || !m_queue.empty() ||
                       m_active.load(std::memory_order_relaxed) == 0;
            };
            if (!ready()) {
                // Small folders come and go quickly: look for the next one for a moment before
                // sleeping, as a wake-up costs far more than walking one.
                lock.unlock();
                const auto until = std::chrono::steady_clock::now() + kIdleLooking;
                for (int i = 0; m_queued.load(std::memory_order_relaxed) == 0 &&
                                !m_ended.load(std::memory_order_relaxed) &&
                                m_active.load(std::memory_order_relaxed) > 0 && !stop.stop_requested();
                     ++i) {
                    if (i % 8 == 7 && std::chrono::steady_clock::now() >= until)
                        break;
                    std::this_thread::yield();
                }
                lock.lock();
            }
            m_changed.wait(lock, stop, ready);
            --m_idle;
            m_hungry.fetch_sub(1, std::memory_order_relaxed);
            if (stopped() || m_queue.empty())
                return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
            m_queued.fetch_sub(1, std::memory_order_relaxed);
            ++m_active;
        }
        if (!walker)
            walker.emplace(*this, worker);
        walker->walk(std::move(task));
        {
            const std::lock_guard lock(m_mutex);
            --m_active;
        }
        m_changed.notify_all();
    }
}

} // namespace

DirectoryWalk::Status DirectoryWalk::Status::of(const struct stat& st)
{
    constexpr qint64 kMostSeconds = std::numeric_limits<qint64>::max() / 1'000'000'000 - 1;
    Status s;
    s.mode = st.st_mode;
    s.device = static_cast<quint64>(st.st_dev);
    s.inode = static_cast<quint64>(st.st_ino);
    s.links = static_cast<quint64>(st.st_nlink);
    s.owner = st.st_uid;
    s.group = st.st_gid;
    s.size = static_cast<qint64>(st.st_size);
    s.allocated = static_cast<qint64>(st.st_blocks) * 512;
    const qint64 seconds = st.st_mtim.tv_sec;
    if (seconds > kMostSeconds)
        s.modifiedNs = std::numeric_limits<qint64>::max();
    else if (seconds < -kMostSeconds)
        s.modifiedNs = std::numeric_limits<qint64>::min();
    else
        s.modifiedNs = seconds * 1'000'000'000 + st.st_mtim.tv_nsec;
    return s;
}

bool DirectoryWalk::Status::isDirectory() const
{
    return S_ISDIR(mode);
}

bool DirectoryWalk::Status::isSymlink() const
{
    return S_ISLNK(mode);
}

bool DirectoryWalk::Status::isRegular() const
{
    return S_ISREG(mode);
}

int DirectoryWalk::HelperBudget::take(int wanted)
{
    int free = m_free.load(std::memory_order_relaxed);
    for (;;) {
        const int taken = std::clamp(wanted, 0, free);
        if (taken == 0)
            return 0;
        if (m_free.compare_exchange_weak(free, free - taken, std::memory_order_relaxed))
            return taken;
    }
}

void DirectoryWalk::setFolderHook(FolderHook hook)
{
    g_folderHook.store(hook, std::memory_order_release);
}

void DirectoryWalk::setStepHook(StepHook hook)
{
    g_stepHook.store(hook, std::memory_order_release);
}

Result<void> DirectoryWalk::run(const Path& root, std::stop_token stop, const Visitor& visit,
                                const ErrorHandler& onError) const
{
    RunState shared(m_limits, m_shared, std::move(stop), visit, onError);
    {
        Walker walker(shared, 0);
        Result<void> opened = walker.openAndWalkRoot(root, m_limits.followRootLink);
        if (!opened)
            return opened;
    }
    shared.finishRoot();
    if (shared.helpersStarted())
        shared.work(0);
    return {};
}

} // namespace qm
