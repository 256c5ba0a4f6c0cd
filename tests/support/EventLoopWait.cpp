/*
 * Waits in the event loop for tests: `settle` polls a condition, `drain` empties the job pool,
 * `widenPool` raises its thread count and `spin` runs the loop for a fixed time.
 */
#include "support/EventLoopWait.h"

#include "core/jobs/JobPool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <algorithm>

namespace qm::test {

bool settle(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The condition is checked again, so a timeout that races with completion still answers true.
    return done();
}

void drain()
{
    // Ten rounds because a result processed on this thread may start further jobs.
    for (int round = 0; round < 10; ++round) {
        jobPool()->waitForDone();
        QCoreApplication::processEvents();
    }
}

void widenPool()
{
    QThreadPool* pool = jobPool();
    pool->setMaxThreadCount(std::max(8, pool->maxThreadCount()));
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace qm::test
