/*
 * Starts each job on a detached thread, and hands it to the shared job pool when creating the
 * thread throws system_error.
 */
#include "core/jobs/OwnThread.h"

#include "core/jobs/JobPool.h"
#include "platform/ThreadHandOver.h"

#include <QThreadPool>

#include <system_error>
#include <thread>
#include <utility>

namespace qm {

void startOnOwnThread(std::function<void()> job)
{
    try {
        std::thread([job] { job(); }).detach();
    } catch (const std::system_error&) {
        startJob(jobPool(), std::move(job));
    }
}

} // namespace qm
