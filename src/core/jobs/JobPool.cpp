#include "core/jobs/JobPool.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

namespace qm {
namespace {

// A scan and a clean run side by side even on one processor.
constexpr int kMinimumThreads = 2;

QThreadPool* makePool()
{
    static QThreadPool pool;
    pool.setObjectName(QStringLiteral("Quillmere jobs"));
    pool.setMaxThreadCount(std::max(kMinimumThreads, QThread::idealThreadCount()));
    // Results are posted to objects that end with the application: no job outlives it.
    qAddPostRoutine([] { pool.waitForDone(); });
    return &pool;
}

} // namespace

QThreadPool* jobPool()
{
    static QThreadPool* const pool = makePool();
    return pool;
}

} // namespace qm
