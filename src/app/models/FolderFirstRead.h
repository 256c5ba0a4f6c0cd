#pragma once

#include "core/cleaning/FolderReader.h"
#include "core/files/FileScanner.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace qm {

// The first read of a folder a scan is about to walk (open it and read its first entries, as the walk
// does), made before the scan goes to the job pool: on a thread of its own, waited for at most `limit`
// on the model's clock, as the folder chooser waits for its listing. A folder on a share that stopped
// answering holds that one thread in the kernel, never a thread of the pool; while a read of the folder
// is still out (this one's, or a walk's that did not answer: FolderReads), a new read of the same
// folder waits for that one rather than starting another, so a dead share holds one thread, not one
// more at every scan. The scan that follows reads every folder below within the same limit (`bounded`).
// Lives on the GUI thread; answers there.
class FolderFirstRead : public QObject
{
    Q_OBJECT

public:
    // How long the read may take: the folder chooser's listing limit.
    static constexpr std::chrono::milliseconds limit{5'000};

    explicit FolderFirstRead(Clock& clock, QObject* parent = nullptr);
    ~FolderFirstRead() override;

    // Reads `folder` and calls `then(true)` once it answered (a read that fails, such as a folder that is
    // gone or denied, answered too), or `then(false)` when `limit` passed first, always later, from the
    // event loop. A new start, or `drop`, leaves the one before unanswered.
    void start(const Path& folder, std::function<void(bool answered)> then);
    // Leaves the read under way unanswered (it finishes on its own thread and is forgotten).
    void drop();
    // Of the last read that answered: the folder is not there (nothing at its path, or no folder), as
    // its own thread saw it right after the read.
    bool lastMissing() const { return m_lastMissing; }

    // `scanner` with every read of a folder made off the calling thread and waited for at most `limit`
    // (FileScanner::Services::readLimit), unless it was given a limit of its own: a folder below the
    // chosen one that stops answering is left out of the scan rather than holding its pool thread.
    static FileScanner bounded(const FileScanner& scanner);
    // The sentence a scan screen shows beside its result when `count` folders did not answer during
    // the scan and were left out; empty for none.
    static QString unansweredNote(int count);

private:
    void finish(unsigned generation, bool answered);

    Clock& m_clock;
    unsigned m_generation = 0;
    std::function<void(bool)> m_then;
    std::shared_ptr<FolderRead> m_read;
    bool m_lastMissing = false;
    // Looks, in real time, whether the read is done.
    QTimer m_poll;
};

} // namespace qm
