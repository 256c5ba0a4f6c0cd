#include "app/models/FolderFirstRead.h"

#include "core/cleaning/DirectoryWalk.h"
#include "core/files/FolderPresence.h"
#include "core/jobs/OwnThread.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace qm {

struct FolderFirstRead::Outstanding
{
    std::atomic<bool> done{false};
    // Written before `done`.
    std::atomic<bool> missing{false};
};

namespace {

// The reads still out, by folder. Made once and never destroyed: a read that returns while the process
// ends must still find it.
struct Reads
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FolderFirstRead::Outstanding>, std::less<>> out;
};

Reads& reads()
{
    static Reads* const made = new Reads;
    return *made;
}

// Opens `folder` as the scans' walks open it (through a final link) and reads up to its first entry.
void readFirstEntries(const Path& folder)
{
    DirectoryWalk::Limits limits;
    limits.followRootLink = true;
    (void)DirectoryWalk(limits).run(
        folder, {}, [](const DirectoryWalk::Entry&) { return DirectoryWalk::Action::Stop; },
        [](std::string_view, const Error&) {});
}

// How often the GUI thread looks whether the read is done, in real time.
constexpr std::chrono::milliseconds kPollInterval{10};

} // namespace

FolderFirstRead::FolderFirstRead(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (m_read && m_read->done.load(std::memory_order_acquire))
            finish(m_generation, true);
    });
}

FolderFirstRead::~FolderFirstRead() = default;

void FolderFirstRead::start(const Path& folder, std::function<void(bool answered)> then)
{
    const unsigned generation = ++m_generation;
    m_then = std::move(then);
    bool fresh = false;
    {
        Reads& all = reads();
        const std::lock_guard lock(all.mutex);
        std::shared_ptr<Outstanding>& slot = all.out[folder.native()];
        if (!slot) {
            slot = std::make_shared<Outstanding>();
            fresh = true;
        }
        m_read = slot;
    }
    // A read of the same folder still out (a share that stopped answering, or simply one just begun) is
    // waited for rather than joined by another thread.
    if (fresh) {
        // The read owns what it uses: it may return long after this object is gone.
        startOnOwnThread([folder, read = m_read] {
            readFirstEntries(folder);
            read->missing.store(folderPresence(folder) == FolderPresence::missing, std::memory_order_relaxed);
            {
                Reads& all = reads();
                const std::lock_guard lock(all.mutex);
                const auto found = all.out.find(folder.native());
                if (found != all.out.end() && found->second == read)
                    all.out.erase(found);
            }
            read->done.store(true, std::memory_order_release);
        });
    }
    m_poll.start();
    // A read done since the last look answered in time, however far the clock jumped.
    m_clock.callAfter(limit, this, [this, generation] {
        finish(generation, m_read && m_read->done.load(std::memory_order_acquire));
    });
}

void FolderFirstRead::drop()
{
    ++m_generation;
    m_then = {};
    m_read.reset();
    m_poll.stop();
}

void FolderFirstRead::finish(unsigned generation, bool answered)
{
    if (generation != m_generation || !m_then)
        return;
    std::function<void(bool)> then = std::move(m_then);
    m_then = {};
    m_lastMissing = answered && m_read && m_read->missing.load(std::memory_order_relaxed);
    m_read.reset();
    m_poll.stop();
    then(answered);
}

} // namespace qm
