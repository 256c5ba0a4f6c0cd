// A view model's long job never takes the threads Qt's painting waits for. Drawn in software, Qt's
// raster engine splits a large fill into tasks on Qt's global pool and the GUI thread waits for them;
// on one processor that pool has one thread, so a scan holding it would stop the window from drawing
// for the whole scan.
#include "app/models/SmartScanViewModel.h"
#include "core/jobs/JobPool.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FakeClock.h"
#include "support/FixtureHome.h"
#include "support/TempTree.h"
#include "support/ThreadGate.h"

#include <QColor>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace qm {
namespace {

using Phase = SmartScanViewModel::Phase;
using test::drain;
using test::settle;

// Far beyond what a free pool needs; a job or a frame stuck behind another job waits this long.
constexpr std::chrono::seconds kStuck{10};

// Releases `gate` once `kStuck` has passed, unless the watchdog goes first, so a fault shows as a
// failed check instead of a test that never ends.
class Watchdog
{
public:
    explicit Watchdog(test::ThreadGate& gate)
        : m_thread([this, &gate] {
              std::unique_lock lock(m_mutex);
              if (!m_changed.wait_for(lock, kStuck, [this] { return m_stopped; })) {
                  m_fired = true;
                  gate.release();
              }
          })
    {}
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    bool fired() const { return m_fired.load(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// Qt's global pool narrowed to one thread, as on one processor, and put back afterwards.
class OneProcessorQtPool
{
public:
    OneProcessorQtPool() : m_max(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~OneProcessorQtPool() { QThreadPool::globalInstance()->setMaxThreadCount(m_max); }

private:
    int m_max;
};

// Smart Scan's scan (held at its start) beside a window drawn in software, with Qt's global pool at one
// thread: the scan starts while a task of Qt's own holds that thread, and while the scan is held the
// window still draws a frame of a size that Qt fills in parallel tasks.
TEST(JobPoolPaintingTest, AHeldScanLeavesQtsPoolToTheWindowsPainting)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(1200, 900);
    // A translucent card over the whole window: Qt blends it line by line, in parallel tasks past a
    // hundred lines or so.
    QQmlEngine engine;
    QQmlComponent card(&engine);
    card.setData("import QtQuick\nRectangle { width: 1200; height: 900; color: Qt.rgba(0.2, 0.4, 0.6, 0.5) }",
                 QUrl());
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(card.create()));
    ASSERT_TRUE(item) << card.errorString().toStdString();
    item->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

    test::FixtureHome home;
    test::TempTree system;
    test::FakeClock clock;
    test::ThreadGate scanHeld;
    std::atomic<bool> scanStarted{false};
    SmartScanViewModel::Services services{clock};
    services.scanner =
        CleanupScanner(FileSystem(), home.home(), system.root(), std::make_shared<test::FakeAppLocator>());
    services.fullDiskAccess = [] { return true; };
    services.scan = [&](const CleanupScanner&, const std::vector<JunkKind>&, const CleanupScanner::Progress&,
                        std::stop_token) {
        scanStarted = true;
        scanHeld.pass();
        return std::vector<JunkCategory>();
    };
    SmartScanViewModel model(std::move(services));
    // Whatever a check ends, the held scan goes before what it reads.
    const auto finish = qScopeGuard([&] {
        scanHeld.release();
        drain();
    });

    {
        const OneProcessorQtPool oneThread;
        // A task of Qt's own holds the global pool's one thread.
        QSemaphore qtTaskHeld;
        QSemaphore qtTaskRunning;
        QThreadPool::globalInstance()->start([&] {
            qtTaskRunning.release();
            qtTaskHeld.acquire();
        });
        auto letQtTaskGo = qScopeGuard([&] { qtTaskHeld.release(); });
        ASSERT_TRUE(qtTaskRunning.tryAcquire(1, 10'000));

        scanHeld.arm();
        model.scan();
        const bool startedBesideQtsTask = settle([&] { return scanHeld.holding(); }, 5'000);
        letQtTaskGo.dismiss();
        qtTaskHeld.release();
        EXPECT_TRUE(startedBesideQtsTask) << "the scan waited for a thread of Qt's pool";
        ASSERT_TRUE(settle([&] { return scanHeld.holding(); })) << "the scan never started";

        // The scan holds its thread; the GUI thread draws a whole frame of the card in a new colour.
        const Watchdog watchdog(scanHeld);
        bool drawn = false;
        bool heldWhileDrawn = false;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            drawn = true;
            heldWhileDrawn = scanHeld.holding();
        });
        QElapsedTimer frame;
        frame.start();
        item->setProperty("color", QColor(150, 40, 20, 128));
        window.update();
        ASSERT_TRUE(settle([&] { return drawn; })) << "no frame was drawn";
        EXPECT_TRUE(heldWhileDrawn && !watchdog.fired())
            << "the frame waited " << frame.elapsed() << " ms, until the scan let go of Qt's pool";
        scanHeld.release();
    }

    EXPECT_TRUE(scanStarted.load());
    EXPECT_TRUE(settle([&] { return model.phase() == Phase::results; })) << "the scan never ended";
}

} // namespace
} // namespace qm
