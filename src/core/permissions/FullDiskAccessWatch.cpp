/*
 * Keeps the last known read-access answer on the GUI thread. `refresh` runs the probe on the job
 * pool and hands the answer back through `queueHandOver` to the application object's thread. There
 * `deliver` updates the state and emits the signals. `lastKnown` wraps a watch in a function that
 * view models call. `QPointer` guards let a watch be destroyed while a probe is still out.
 */
#include "core/permissions/FullDiskAccessWatch.h"

#include "core/jobs/JobPool.h"
#include "platform/Clock.h"
#include "platform/SystemClock.h"
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace qm {

FullDiskAccessWatch::FullDiskAccessWatch(Probe probe, QObject* parent)
    : QObject(parent), m_probe(std::move(probe))
{}

FullDiskAccessWatch::Probe FullDiskAccessWatch::probeOf(Places places, FileSystem fs,
                                                        std::shared_ptr<const Clock> clock)
{
    // A null clock is replaced by the shared system clock, so the probe always holds a clock of
    // its own.
    if (!clock)
        clock = SystemClock::shared();
    return [places = std::move(places), fs = std::move(fs), clock = std::move(clock)] {
        return FullDiskAccess::probe(places, fs, *clock);
    };
}

std::function<bool()> FullDiskAccessWatch::lastKnown(QObject* owner, Places places,
                                                     std::function<void(bool granted)> changed, FileSystem fs,
                                                     std::shared_ptr<const Clock> clock)
{
    auto* watch = new FullDiskAccessWatch(probeOf(std::move(places), std::move(fs), std::move(clock)), owner);
    QObject::connect(watch, &FullDiskAccessWatch::grantedChanged, owner,
                     [watch, changed = std::move(changed)] { changed(watch->granted()); });
    watch->refresh();
    const QPointer<FullDiskAccessWatch> guarded(watch);
    return [guarded] {
        if (!guarded)
            return true;
        guarded->refresh();
        return guarded->granted();
    };
}

void FullDiskAccessWatch::refresh()
{
    // `m_probing` is cleared only in `deliver`, so at most one probe is out at a time.
    if (m_probing)
        return;
    m_probing = true;
    const QPointer<FullDiskAccessWatch> self(this);
    // The probe is copied into the job so the pool thread never touches the watch itself.
    startJob(jobPool(), [self, probe = m_probe] {
        const FullDiskAccess::Answer answer = probe();
        // The application object outlives every watch; the watch itself is checked on arrival.
        queueHandOver(QCoreApplication::instance(), [self, answer] {
            if (self)
                self->deliver(answer);
        });
    });
}

void FullDiskAccessWatch::deliver(FullDiskAccess::Answer answer)
{
    m_probing = false;
    m_lastAnswer = answer;
    const bool before = m_granted;
    // `cannotTell` leaves `m_granted` as it was: granted followed by can't tell stays true, with
    // no `grantedChanged`.
    if (answer == FullDiskAccess::Answer::granted)
        m_granted = true;
    else if (answer == FullDiskAccess::Answer::denied)
        m_granted = false;
    if (m_granted != before)
        emit grantedChanged();
    // `answered` follows any `grantedChanged` and is emitted for every finished probe.
    emit answered();
}

} // namespace qm
