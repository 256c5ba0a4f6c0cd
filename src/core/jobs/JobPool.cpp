#include "core/jobs/JobPool.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace qm {
namespace {

// A scan and a clean run side by side even on one processor.
constexpr int kMinimumThreads = 2;

// The status `exit` was called with, once it has been: what the process ends with should it end
// before its jobs.
std::atomic<int> exitStatus{EXIT_SUCCESS};

void noteExitStatus(int status, void*)
{
    exitStatus = status;
}

// Ends the process at once with `status` unless every job of `pool` has ended meanwhile: no static is
// destroyed, no thread joined. Standard output and error are flushed first.
void endUnlessDone(int status, void* pool)
{
    if (static_cast<QThreadPool*>(pool)->activeThreadCount() == 0)
        return;
    std::fflush(nullptr);
    ::_exit(status);
}

int limitMs()
{
    return int(kJobsAtExitLimit.count());
}

// The pool itself, made once: at the end of the process it waits for its jobs at most the limit and
// then ends the process without them.
class Pool final : public QThreadPool
{
public:
    ~Pool() override
    {
        // `exit` has run the handler that notes its status, registered after this pool was made.
        if (!waitForDone(limitMs()))
            endUnlessDone(exitStatus, this);
    }
};

QThreadPool* makePool()
{
    static Pool pool;
    // Registered after the pool, so `exit` runs it before the pool's destructor.
    on_exit(noteExitStatus, nullptr);
    pool.setObjectName(QStringLiteral("Quillmere jobs"));
    pool.setMaxThreadCount(std::max(kMinimumThreads, QThread::idealThreadCount()));
    // Results are posted to objects that end with the application: jobs still running when it goes are
    // waited for at most the limit. One that outlasts it (stuck in the kernel on a share that stopped
    // answering) is not waited for: the process ends as soon as `exit` is called, before any static
    // is destroyed under it (a handler registered now runs before every one registered earlier).
    qAddPostRoutine([] {
        if (!pool.waitForDone(limitMs()))
            on_exit(endUnlessDone, &pool);
    });
    return &pool;
}

} // namespace

QThreadPool* jobPool()
{
    static QThreadPool* const pool = makePool();
    return pool;
}

} // namespace qm
