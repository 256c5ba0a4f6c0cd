/*
 * Polls the home volume on the job pool while the application is active and publishes a reading on
 * the GUI thread only when it is the newest one and changes the gauge. Each refresh increments a
 * generation counter and carries it with the job. deliver drops any reading whose generation is no
 * longer current, so a slow older read never overwrites a newer one. m_tick owns the timer:
 * resetting it on resignedActive stops polling, and becameActive reads at once and creates a new
 * timer.
 */
#include "core/system/StorageMonitor.h"

#include "core/jobs/JobPool.h"
#include "core/model/Formatting.h"
#include "platform/AppActivity.h"
#include "platform/Clock.h"
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <cmath>

namespace qm {
namespace {

constexpr std::chrono::milliseconds kTickInterval{4000};

double usedFraction(const MacHealth& h)
{
    // A (0, 0, 0) reading has no total, so it counts as empty instead of dividing by zero.
    return h.totalBytes < 1 ? 0.0 : double(h.usedBytes) / double(h.totalBytes);
}

} // namespace

StorageMonitor::StorageMonitor(Clock& clock, AppActivity& activity, Reader reader, QObject* parent)
    : QObject(parent), m_clock(clock), m_reader(reader ? std::move(reader) : Reader(&MacHealth::current))
{
    // The timer starts whatever the state at creation: the first activity change after launch may
    // come late or not at all, and only resigning active stops it.
    refresh();
    startTimer();
    connect(&activity, &AppActivity::resignedActive, this, [this] { m_tick.reset(); });
    connect(&activity, &AppActivity::becameActive, this, [this] {
        refresh();
        startTimer();
    });
}

StorageMonitor::~StorageMonitor() = default;

bool StorageMonitor::shouldPublish(const MacHealth& shown, const MacHealth& next)
{
    // Failed readings are never published, so the gauge keeps the last good figures.
    if (next.totalBytes < 1)
        return false;
    if (Formatting::byteCount(next.usedBytes) != Formatting::byteCount(shown.usedBytes))
        return true;
    if (Formatting::byteCount(next.totalBytes) != Formatting::byteCount(shown.totalBytes))
        return true;
    // Used and total texts are unchanged here; a move from 0.500 to 0.502 is published, one from
    // 0.500 to 0.5005 is not.
    return std::abs(usedFraction(next) - usedFraction(shown)) >= 0.001;
}

void StorageMonitor::refresh()
{
    const quint64 generation = ++m_generation;
    QPointer<StorageMonitor> self(this);
    // The job captures the reader by value and the monitor only as a QPointer, and it never calls
    // into the monitor from the pool thread.
    startJob(jobPool(), [self, generation, reader = m_reader] {
        const MacHealth reading = reader();
        // The application object outlives every monitor; the monitor itself is checked on arrival.
        queueHandOver(QCoreApplication::instance(), [self, generation, reading] {
            if (self)
                self->deliver(generation, reading);
        });
    });
}

void StorageMonitor::deliver(quint64 generation, MacHealth reading)
{
    if (generation != m_generation || !shouldPublish(m_health, reading))
        return;
    m_health = reading;
    emit healthChanged();
}

void StorageMonitor::startTimer()
{
    // Assigning destroys any earlier timer along with its connection, so a repeated becameActive
    // never leaves two timers driving refresh.
    m_tick = m_clock.createTimer();
    connect(m_tick.get(), &Timer::timeout, this, &StorageMonitor::refresh);
    m_tick->start(kTickInterval, true);
}

} // namespace qm
