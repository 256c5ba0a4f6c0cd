/*
 * Gates job completions on the application's end: one flag, set once under the same mutex each
 * posting holds, so a completion is either queued whole before the end begins or not at all.
 */
#include "core/jobs/ExitGate.h"

#include "core/jobs/JobPool.h"
#include "platform/ChildProcesses.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace qm {
namespace {

std::atomic<bool> g_exitBegun{false};
// Held while a completion is posted and while the end begins.
std::mutex g_posting;

} // namespace

void watchExit(QCoreApplication& application)
{
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, &beginExit);
    qAddPostRoutine(&beginExit);
}

void beginExit()
{
    {
        // Taken before the flag is set, so the end waits for any posting under way to finish
        // queuing.
        const std::lock_guard lock(g_posting);
        if (g_exitBegun.exchange(true))
            return;
    }
    ChildProcesses::endAll(kJobsAtExitLimit);
}

bool exitHasBegun()
{
    return g_exitBegun;
}

bool unlessExiting(const std::function<void()>& post)
{
    const std::lock_guard lock(g_posting);
    if (g_exitBegun)
        return false;
    post();
    return true;
}

} // namespace qm
