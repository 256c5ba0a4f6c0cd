#include "app/models/FolderFirstRead.h"

#include "core/cleaning/DirectoryWalk.h"
#include "core/files/FolderPresence.h"
#include "core/jobs/OwnThread.h"

#include <string_view>
#include <utility>

namespace qm {
namespace {

// What a first read answers besides its return (FolderRead::answer).
constexpr int kFolderMissing = 1;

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
        if (m_read && m_read->done())
            finish(m_generation, true);
    });
}

FolderFirstRead::~FolderFirstRead() = default;

void FolderFirstRead::start(const Path& folder, std::function<void(bool answered)> then)
{
    const unsigned generation = ++m_generation;
    m_then = std::move(then);
    // A read of the same folder still out (a share that stopped answering, or simply one just begun) is
    // waited for rather than joined by another thread.
    auto [read, fresh] = FolderReads::claim(folder.native());
    m_read = std::move(read);
    if (fresh) {
        // The read owns what it uses: it may return long after this object is gone.
        startOnOwnThread([folder, read = m_read] {
            readFirstEntries(folder);
            read->answer.store(folderPresence(folder) == FolderPresence::missing ? kFolderMissing : 0,
                               std::memory_order_relaxed);
            FolderReads::end(folder.native(), read);
        });
    }
    m_poll.start();
    // A read done since the last look answered in time, however far the clock jumped.
    m_clock.callAfter(limit, this, [this, generation] { finish(generation, m_read && m_read->done()); });
}

FileScanner FolderFirstRead::bounded(const FileScanner& scanner)
{
    if (scanner.services().readLimit.count() > 0)
        return scanner;
    FileScanner::Services services = scanner.services();
    services.readLimit = limit;
    return FileScanner(std::move(services));
}

QString FolderFirstRead::unansweredNote(int count)
{
    if (count <= 0)
        return {};
    //: Shown beside a scan's result (Space Lens, Large & Old, Duplicates) when folders inside the chosen
    //: one, on a network share say, stopped answering during the scan; they are not in the result.
    return tr("%n folder(s) did not answer and were left out.", "", count);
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
    m_lastMissing = answered && m_read && m_read->answer.load(std::memory_order_relaxed) == kFolderMissing;
    m_read.reset();
    m_poll.stop();
    then(answered);
}

} // namespace qm
