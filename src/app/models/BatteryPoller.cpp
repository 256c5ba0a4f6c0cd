/*
 * Runs the Battery page's polling loop. `readNow` sends the reader to the job pool together with a
 * copy of the shown reading. The result comes back to the GUI thread through `queueHandOver`.
 * There `finish` merges it, emits changes and restarts the timer, whose timeout calls `readNow`
 * again. `start` and `stop` bump `m_generation`, so `finish` can tell and drop a reading from an
 * earlier loop. Every property getter formats `m_battery` through `BatteryDisplay`.
 */
#include "app/models/BatteryPoller.h"

#include "app/models/BatteryDisplay.h"
#include "core/jobs/JobPool.h"
#include "core/system/BatteryStats.h"
#include "platform/Clock.h"
#include "platform/PowerSources.h"
#include "platform/ThreadHandOver.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace qm {

BatteryPoller::BatteryPoller(Services services, QObject* parent)
    : QObject(parent), m_read(std::move(services.read)), m_timer(services.clock.createTimer())
{
    if (!m_read) {
        // The default reader captures the root by value, because `services` does not outlive the
        // constructor. It builds its power-source view anew on each call, on the pool thread.
        m_read = [root = services.powerSupplyRoot](const std::optional<BatteryInfo>& previous) {
            const SysfsPowerSources sources(root);
            return BatteryStats::read(previous, &sources);
        };
    }
    connect(m_timer.get(), &Timer::timeout, this, &BatteryPoller::readNow);
    connect(&services.activity, &AppActivity::stateChanged, this, &BatteryPoller::activityChanged);
    // Later moves into and out of the background are handled by `activityChanged`.
    if (services.activity.state() != AppActivity::State::Background)
        start();
}

BatteryPoller::~BatteryPoller() = default;

void BatteryPoller::activityChanged(AppActivity::State state)
{
    const bool background = state == AppActivity::State::Background;
    // Only a real change of state acts: a repeated signal neither restarts the loop nor bumps the
    // generation.
    if (background && m_polling)
        stop();
    else if (!background && !m_polling)
        start();
}

void BatteryPoller::start()
{
    m_polling = true;
    // For example, a reading starts at generation 1, then `stop` makes it 2 and `start` makes it
    // 3. When the first reading arrives, `finish` drops it.
    ++m_generation;
    readNow();
}

void BatteryPoller::stop()
{
    m_polling = false;
    ++m_generation;
    // The dropped reading's `finish` returns early and never clears this flag, so `stop` clears it
    // here.
    m_reading = false;
    m_timer->stop();
}

void BatteryPoller::readNow()
{
    // A timer tick that arrives after `stop` does nothing.
    if (!m_polling)
        return;
    m_reading = true;
    const int generation = m_generation;
    const QPointer<BatteryPoller> self(this);
    startJob(
        jobPool(),
        [self, generation, read = m_read, previous = m_battery] {
            const BatteryInfo reading = read(previous);
            // Queued on the application object, which outlives every page; dropped once the poller
            // is gone.
            queueHandOver(QCoreApplication::instance(), [self, generation, previous, reading] {
                if (self)
                    self->finish(generation, previous, reading);
            });
        },
        kUtilityPriority);
}

void BatteryPoller::finish(int generation, const BatteryInfo& previous, const BatteryInfo& reading)
{
    if (generation != m_generation)
        return; // the loop stopped or started again meanwhile
    m_reading = false;
    const BatteryInfo merged = reading.coalesced(previous);
    // `batteryChanged` fires only when the merged reading differs, so identical polls cause no QML
    // updates.
    if (merged != m_battery) {
        m_battery = merged;
        emit batteryChanged();
    }
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        emit hasLoadedChanged();
    }
    // The timer is armed only after a reading has finished, so readings never overlap. The 5 s
    // wait counts from the end of each reading.
    m_timer->start(kInterval, false);
}

bool BatteryPoller::isFull() const
{
    return BatteryDisplay::isFull(m_battery);
}

QString BatteryPoller::statusTitle() const
{
    return BatteryDisplay::statusTitle(m_battery);
}

QString BatteryPoller::statusDetail() const
{
    // When `statusDetail` returns no line, QML gets an empty string.
    return BatteryDisplay::statusDetail(m_battery).value_or(QString());
}

QString BatteryPoller::chargeText() const
{
    return BatteryDisplay::chargeText(m_battery);
}

double BatteryPoller::fillFraction() const
{
    return BatteryDisplay::fillFraction(m_battery);
}

QString BatteryPoller::powerSourceText() const
{
    return BatteryDisplay::powerSourceText(m_battery);
}

QString BatteryPoller::healthText() const
{
    return BatteryDisplay::healthText(m_battery);
}

QString BatteryPoller::cycleText() const
{
    return BatteryDisplay::cycleText(m_battery);
}

QString BatteryPoller::conditionText() const
{
    return BatteryDisplay::conditionText(m_battery);
}

QString BatteryPoller::conditionIcon() const
{
    return BatteryDisplay::conditionIcon(m_battery);
}

QString BatteryPoller::temperatureText() const
{
    return BatteryDisplay::temperatureText(m_battery);
}

QString BatteryPoller::timeTileTitle() const
{
    return BatteryDisplay::timeTileTitle(m_battery);
}

QString BatteryPoller::timeRemainingTileValue() const
{
    return BatteryDisplay::timeRemainingTileValue(m_battery);
}

QColor BatteryPoller::chargeColor() const
{
    return BatteryDisplay::chargeColor(m_battery);
}

QColor BatteryPoller::healthColor() const
{
    return BatteryDisplay::healthColor(m_battery);
}

QColor BatteryPoller::conditionColor() const
{
    return BatteryDisplay::conditionColor(m_battery);
}

} // namespace qm
