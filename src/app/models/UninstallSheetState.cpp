/*
 * Holds one uninstall sheet's state and runs its wait for the application to quit. Setters hand
 * their value to `publish`, while `toggleLeftover` and `refreshRunning` emit without comparing. A
 * `RunningAppWatcher` exists only while there is an application and the sheet is not retired, and
 * its launch and termination signals re-run `refreshRunning`. `quitAndConfirm` asks each running
 * instance to terminate, then `pollQuit` reschedules itself on the clock until the instances are
 * gone or the deadline passes. It ends by showing a confirmation or the quit-refused message.
 * `m_quitWait` numbers the waits, so that a newer wait or `retire` silences an older one.
 */
#include "app/models/UninstallSheetState.h"

#include "app/models/PublishedValue.h"
#include "app/models/UninstallFailureNote.h"
#include "core/apps/RunningApps.h"
#include "core/model/ProgramIdentity.h"
#include "platform/Clock.h"
#include "platform/RunningAppWatcher.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <utility>

namespace qm {

// `watch` builds its watcher from `m_workspace` and `m_clock`, so it must run after both are
// initialised.
UninstallSheetState::UninstallSheetState(std::optional<InstalledApp> app, WorkspaceOf workspace, Clock& clock,
                                         QObject* parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_clock(clock), m_app(std::move(app))
{
    watch(m_app.has_value());
}

UninstallSheetState::~UninstallSheetState() = default;

void UninstallSheetState::carryOver(const UninstallSheetState& closed, bool answers)
{
    // Assigned directly rather than through the setters, so nothing is emitted while the new sheet
    // copies these values.
    m_running = closed.m_running;
    m_leftoverScanIncomplete = closed.m_leftoverScanIncomplete;
    if (!answers)
        return;
    m_showConfirm = closed.m_showConfirm;
    m_showAdminConfirm = closed.m_showAdminConfirm;
    m_quitRefusedMessage = closed.m_quitRefusedMessage;
}

void UninstallSheetState::retire()
{
    m_retired = true;
    // Any `pollQuit` already scheduled now sees a stale wait number and returns, so no
    // confirmation or refusal follows retirement.
    ++m_quitWait;
    // Retiring may run inside the watcher's own signal: it goes once that returns.
    if (m_watcher) {
        m_watcher->disconnect(this);
        // Released from the unique_ptr and parented to this object, so the deferred deletion frees
        // it; if this object is destroyed first, its parent frees it instead. `watch` returns
        // early once `m_retired` is set, so no new watcher replaces it.
        RunningAppWatcher* const watcher = m_watcher.release();
        watcher->setParent(this);
        watcher->deleteLater();
    }
}

void UninstallSheetState::setApp(std::optional<InstalledApp> app)
{
    // Setting the same application again does nothing. Switching from one application to another
    // keeps the current watcher, because `watch` only creates or drops it.
    if (m_app == app)
        return;
    m_app = std::move(app);
    watch(m_app.has_value());
    emit appChanged();
}

void UninstallSheetState::setLeftovers(std::vector<LeftoverItem> leftovers)
{
    publish(this, m_leftovers, std::move(leftovers), &UninstallSheetState::leftoversChanged);
}

bool UninstallSheetState::toggleLeftover(const QUuid& id)
{
    // Finds the first leftover with `id` by linear search.
    const auto found = std::find_if(m_leftovers.begin(), m_leftovers.end(),
                                    [&](const LeftoverItem& item) { return item.id == id; });
    if (found == m_leftovers.end())
        return false;
    found->isSelected = !found->isSelected;
    emit leftoversChanged();
    return true;
}

void UninstallSheetState::setFindingLeftovers(bool value)
{
    publish(this, m_findingLeftovers, value, &UninstallSheetState::findingLeftoversChanged);
}

void UninstallSheetState::setLeftoverScanIncomplete(bool value)
{
    publish(this, m_leftoverScanIncomplete, value, &UninstallSheetState::leftoverScanIncompleteChanged);
}

void UninstallSheetState::setShowConfirm(bool value)
{
    publish(this, m_showConfirm, value, &UninstallSheetState::showConfirmChanged);
}

void UninstallSheetState::setShowAdminConfirm(bool value)
{
    publish(this, m_showAdminConfirm, value, &UninstallSheetState::showAdminConfirmChanged);
}

void UninstallSheetState::setRunning(bool value)
{
    publish(this, m_running, value, &UninstallSheetState::runningChanged);
}

void UninstallSheetState::setQuitting(bool value)
{
    publish(this, m_quitting, value, &UninstallSheetState::quittingChanged);
}

void UninstallSheetState::setQuitRefusedMessage(std::optional<QString> message)
{
    publish(this, m_quitRefusedMessage, std::move(message), &UninstallSheetState::quitRefusedMessageChanged);
}

qint64 UninstallSheetState::selectedLeftoverBytes() const
{
    qint64 total = 0;
    for (const LeftoverItem& item : m_leftovers) {
        if (item.isSelected)
            total += item.bytes;
    }
    return total;
}

int UninstallSheetState::uninstallItemCount() const
{
    // Example: with two of three leftovers chosen, this gives 2 + 1 = 3, or 2 when the application
    // stays. Without an application `appStays` is false, so this still adds 1; `canUninstall`
    // therefore also checks `m_app`.
    return int(std::count_if(m_leftovers.begin(), m_leftovers.end(),
                             [](const LeftoverItem& item) { return item.isSelected; })) +
           (appStays() ? 0 : 1);
}

void UninstallSheetState::refreshRunning()
{
    // Assigned directly and emitted unconditionally, so listeners hear every check, even one that
    // gives an unchanged answer.
    m_running = m_app && !runningInstances(m_workspace(), *m_app).empty();
    emit runningChanged();
}

bool UninstallSheetState::quitAndConfirm(bool needsAdmin)
{
    if (!m_app || m_quitting || m_retired)
        return false;
    // The incremented counter identifies this wait; polls of any earlier wait stop at their next
    // check.
    const qint64 wait = ++m_quitWait;
    setQuitRefusedMessage(std::nullopt);
    setQuitting(true);
    for (const RunningApplication& instance : runningInstances(m_workspace(), *m_app))
        m_workspace().terminate(instance);
    // The first poll runs synchronously, so if nothing runs any more the confirmation appears at
    // once. Otherwise polls every 250 ms against a deadline 10,000 ms from now allow about 40
    // checks.
    pollQuit(*m_app, wait, needsAdmin,
             m_clock.monotonicNow() + std::chrono::milliseconds(kQuitWaitMilliseconds));
    return true;
}

void UninstallSheetState::pollQuit(const InstalledApp& app, qint64 wait, bool needsAdmin,
                                   std::chrono::steady_clock::time_point deadline)
{
    // A wait that was dropped (the sheet closed, or a new wait began) has nobody to answer; it stops
    // polling too.
    if (wait != m_quitWait)
        return;
    // Counts instances of the application copied at the start of the wait, which the lambda
    // captures by value, rather than of `m_app`.
    const std::size_t running = runningInstances(m_workspace(), app).size();
    if (running > 0 && m_clock.monotonicNow() < deadline) {
        m_clock.callAfter(
            std::chrono::milliseconds(kQuitPollMilliseconds), this,
            [this, app, wait, needsAdmin, deadline] { pollQuit(app, wait, needsAdmin, deadline); });
        return;
    }
    // Cleared before the application check, so the waiting state ends even when the sheet has
    // since switched to another application.
    setQuitting(false);
    if (!m_app || m_app->id() != app.id())
        return;
    refreshRunning();
    // Still running at the deadline: the refusal replaces any confirmation.
    if (running > 0) {
        setQuitRefusedMessage(UninstallFailureNote::quitRefused(app.name));
        return;
    }
    // Nothing to move any more (its data was unchosen meanwhile): no confirmation of nothing.
    if (!canUninstall())
        return;
    if (!needsAdmin)
        setShowConfirm(true);
    else
        setShowAdminConfirm(true);
}

std::vector<RunningApplication> UninstallSheetState::runningInstances(Workspace& workspace,
                                                                      const InstalledApp& app)
{
    const std::vector<RunningApplication> running = workspace.runningApplications();
    // A desktop application is recognised as the running-program layer does: by the program it runs
    // by its Flatpak sandbox and by its snap.
    ProgramIdentity program;
    // Only non-empty fields go into the identity, so an unset program name, Flatpak id or snap
    // name adds nothing to the match.
    if (!app.programName.isEmpty())
        program.executableNames.push_back(app.programName.toStdString());
    if (!app.flatpakId.isEmpty())
        program.flatpakIds.push_back(app.flatpakId);
    if (!app.snapName.isEmpty())
        program.snapNames.push_back(app.snapName.toStdString());
    return RunningApps::instancesOf(running, program);
}

void UninstallSheetState::watch(bool watching)
{
    // Does nothing once retired, or when the watcher already matches the requested state.
    if (m_retired || watching == (m_watcher != nullptr))
        return;
    if (!watching) {
        m_watcher.reset();
        return;
    }
    // The watcher is owned by `m_watcher` alone and has no Qt parent until `retire` gives it one.
    m_watcher = std::make_unique<RunningAppWatcher>(m_workspace(), m_clock);
    connect(m_watcher.get(), &RunningAppWatcher::launched, this, &UninstallSheetState::refreshRunning);
    connect(m_watcher.get(), &RunningAppWatcher::terminated, this, &UninstallSheetState::refreshRunning);
}

} // namespace qm
