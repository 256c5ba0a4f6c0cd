/*
 * Runs one administrator uninstall at a time. `start` marks the road running, raises the
 * generation, makes a fresh child scope and moves the folder on a thread of its own; the answer is
 * posted back to the GUI thread. There `applyMove` takes the answer only if the generation still
 * matches and the road still runs. `cancel` raises the generation and ends the child scope, so a
 * late answer is dropped. After a successful move with leftovers chosen, the leftovers move on the
 * job pool, and `done` is called on the GUI thread.
 */
#include "app/models/AdminUninstallRoad.h"

#include "app/models/PublishedValue.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/OwnThread.h"
#include "core/jobs/PostTo.h"
#include "platform/ThreadHandOver.h"

#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace qm {

AdminUninstallRoad::AdminUninstallRoad(Uninstaller uninstaller, QObject* parent)
    : QObject(parent), m_uninstaller(std::move(uninstaller))
{}

void AdminUninstallRoad::setRunning(bool value)
{
    publish(this, m_running, value, &AdminUninstallRoad::runningChanged);
}

void AdminUninstallRoad::setLastName(std::optional<QString> name)
{
    // The Trash folder of the last move goes with its name.
    if (!name)
        m_lastTrashFiles.reset();
    publish(this, m_lastName, std::move(name), &AdminUninstallRoad::lastNameChanged);
}

void AdminUninstallRoad::remember(const QString& name, const Path& trashFiles)
{
    setLastName(name);
    // An empty path means no known Trash folder; the owner's `openTrash` then falls back to the
    // home Trash.
    m_lastTrashFiles = trashFiles.empty() ? std::nullopt : std::optional<Path>(trashFiles);
}

bool AdminUninstallRoad::start(const InstalledApp& app, UninstallPlan plan, Done done)
{
    if (m_running)
        return false;
    setRunning(true);
    // The number this road's answer must still carry. For example, start gives 3 and a cancel
    // raises it to 4, so the answer posted for 3 is ignored.
    const quint64 generation = ++m_generation;
    m_children = ChildScope::make();
    const QPointer<AdminUninstallRoad> self(this);
    // The administrator prompt stays open for as long as the user leaves it: never on the job pool.
    startOnOwnThread([self, generation, children = m_children, app, plan = std::move(plan),
                      done = std::move(done), uninstaller = m_uninstaller] {
        // Ties the prompt's process to this road's scope, which `cancel` ends.
        const ChildScope::Within within(children);
        const PrivilegedUninstall::Result result = uninstaller.moveAsAdministrator(plan);
        // Posted through a guarded pointer: if the road is gone by then, nothing runs and `done`
        // is never called.
        postTo(self, [generation, app, plan, result, done](AdminUninstallRoad& road) {
            if (generation == road.m_generation && road.m_running)
                road.applyMove(app, plan, result, done);
        });
    });
    return true;
}

void AdminUninstallRoad::cancel()
{
    if (!m_running)
        return;
    ++m_generation;
    // A road set running by its setter alone started no prompt.
    if (m_children)
        m_children->end();
    setRunning(false);
}

void AdminUninstallRoad::applyMove(const InstalledApp& app, const UninstallPlan& plan,
                                   const PrivilegedUninstall::Result& result, const Done& done)
{
    setRunning(false);
    // A cancelled or failed move, or a plan with no leftovers, ends here with an empty leftovers
    // report.
    if (result.kind != PrivilegedUninstall::Result::Kind::success || plan.leftovers.empty()) {
        done(app, Outcome{result, CleanReport{}});
        return;
    }
    const QPointer<AdminUninstallRoad> self(this);
    startJob(
        jobPool(),
        [self, app, plan, result, done, uninstaller = m_uninstaller] {
            // Held by a shared pointer so the pool job and the GUI-thread callback refer to one
            // outcome.
            auto outcome = std::make_shared<Outcome>(Outcome{result, uninstaller.moveLeftovers(plan)});
            // Not checked against the generation: `running` is already false, so a later `cancel`
            // returns early and cannot drop this answer.
            postTo(self, [app, outcome, done](AdminUninstallRoad&) { done(app, *outcome); });
        },
        kUserInitiatedPriority);
}

} // namespace qm
