/*
 * Keeps one process-wide record of live child processes, each the leader of its own process group,
 * with the scope it was started in. ChildRegistry::startRecorded spawns and records a child under
 * one lock; reapRecorded and forget remove it, and they wake waiters once none remain.
 * ChildScope::end kills the groups of one scope with SIGKILL, and ChildProcesses::endAll kills
 * every group and waits for the record to empty. ChildScope::Within sets the calling thread's
 * scope while it lives and then restores the previous one.
 */
#include "platform/ChildProcesses.h"

#include "platform/linux/ChildRegistry.h"

#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>

namespace qm {
namespace {

struct Registry
{
    std::mutex mutex;
    std::condition_variable emptied;
    // Each live child (its id leads its process group) and the scope it was started in (may be null).
    std::map<pid_t, std::shared_ptr<ChildScope>> live;
    bool ending = false;
};

// Never destroyed: a runner's thread may still reap while the process ends.
Registry& registry()
{
    static auto* const instance = new Registry;
    return *instance;
}

// The scope that new children on this thread are recorded with. A Within on one thread leaves
// children started on other threads alone.
thread_local std::shared_ptr<ChildScope> t_scope;

// The negative id signals the whole group the child leads, so what it started in that group ends
// too.
void endGroup(pid_t pid)
{
    ::kill(-pid, SIGKILL);
}

} // namespace

std::shared_ptr<ChildScope> ChildScope::make()
{
    return std::make_shared<ChildScope>();
}

void ChildScope::end()
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    // This is set under the lock that startRecorded takes, so once end returns, no new child of
    // this scope can be spawned.
    m_ended = true;
    for (const auto& [pid, scope] : r.live) {
        if (scope.get() == this)
            endGroup(pid);
    }
}

bool ChildScope::ended() const
{
    return m_ended;
}

ChildScope::Within::Within(std::shared_ptr<ChildScope> scope) : m_previous(std::move(t_scope))
{
    t_scope = std::move(scope);
}

ChildScope::Within::~Within()
{
    t_scope = std::move(m_previous);
}

namespace ChildProcesses {

bool endAll(std::chrono::milliseconds within)
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.ending = true;
    for (const auto& entry : r.live)
        endGroup(entry.first);
    // False when the wait runs out with children still recorded; reapRecorded and forget notify
    // when the map empties.
    return r.emptied.wait_for(lock, within, [&r] { return r.live.empty(); });
}

int liveCount()
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return int(r.live.size());
}

} // namespace ChildProcesses

namespace ChildRegistry {

int startRecorded(const std::function<int(pid_t& pid)>& spawn, pid_t& pid)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    if (r.ending || (t_scope && t_scope->ended()))
        return ECANCELED;
    const int failed = spawn(pid);
    if (failed == 0)
        r.live.emplace(pid, t_scope);
    return failed;
}

pid_t reapRecorded(pid_t pid, int* status)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    pid_t got = -1;
    do {
        got = ::waitpid(pid, status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    const int savedErrno = errno;
    // ECHILD means the child can no longer be waited for, so it is forgotten too. A result of 0
    // (still running) keeps it recorded.
    if (got == pid || (got < 0 && savedErrno == ECHILD)) {
        r.live.erase(pid);
        if (r.live.empty())
            r.emptied.notify_all();
    }
    errno = savedErrno;
    return got;
}

void forget(pid_t pid)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.live.erase(pid);
    if (r.live.empty())
        r.emptied.notify_all();
}

} // namespace ChildRegistry

} // namespace qm
