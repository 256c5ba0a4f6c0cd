// The window keeps answering while a module's long job is held: each long job runs by its module's real
// model with the job pool at one thread and a place under the home that blocks until released; meanwhile
// the GUI thread handles a posted event and renders a frame of a window with the software renderer, and
// the job ends once released. The window is large enough for Qt's raster engine to split its fills into
// tasks on Qt's global thread pool: were the job on that pool, the frame would wait for the job.
#include "ModuleTable.h"
#include "core/jobs/JobPool.h"
#include "support/DesktopHome.h"
#include "support/EventLoopWait.h"
#include "support/FixtureHome.h"
#include "support/TempTree.h"
#include "support/ThreadGate.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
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

// How long a held job may keep the window from answering before the test gives up on it: the fault is
// minutes or for ever, a turn of the event loop and a frame take milliseconds.
constexpr auto kBound = std::chrono::seconds(15);

// One long job: the module row that runs it, whether it is the module's scan or its clean (after a scan
// and a selection of everything offered), and the place under the home whose first use holds it (empty:
// the first move to the Trash).
struct LongJob
{
    std::string name;
    std::string module;
    bool clean = false;
    std::string heldPlace;
};

void PrintTo(const LongJob& job, std::ostream* out)
{
    *out << job.name;
}

// Releases the held job after kBound unless told to stop first, so that a GUI thread stuck behind the
// job gets going again and the test can fail instead of hanging.
class Watchdog
{
public:
    explicit Watchdog(test::ThreadGate& gate)
        : m_thread([this, &gate] {
              std::unique_lock lock(m_mutex);
              if (!m_changed.wait_for(lock, kBound, [&] { return m_stopped; })) {
                  m_fired = true;
                  gate.release();
              }
          })
    {}
    ~Watchdog() { stop(); }
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool fired()
    {
        const std::lock_guard lock(m_mutex);
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
    bool m_fired = false;
    std::thread m_thread;
};

class WindowKeepsAnswering : public ::testing::TestWithParam<LongJob>
{
protected:
    void SetUp() override
    {
        const std::string failure = test::generateDesktopHome(home.home(), system.root());
        ASSERT_EQ(failure, "");
        savedThreads = jobPool()->maxThreadCount();
        const LongJob& job = GetParam();
        heldPrefix = job.heldPlace.empty() ? std::string() : (home.home() / job.heldPlace).native();

        test::PromiseHome at{home.home(), system.root(), clock, tracker};
        // The hooks run on pool threads: they read only what is fixed here.
        at.scanHook = [this, clean = job.clean](FsStep, const Path& path) {
            if (!clean && path.native().starts_with(heldPrefix))
                gate.pass();
        };
        at.trashHook = [this, clean = job.clean](FsStep step, const Path&) {
            if (clean && step == FsStep::Move)
                gate.pass();
        };
        run = test::moduleRow(job.module).make(at);

        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQmlComponent component(&engine);
        // A translucent fill over the whole window: the raster engine blends it in parallel tasks.
        component.setData(R"(
            import QtQuick
            Window {
                width: 1200; height: 900; visible: true; color: "#202020"
                Rectangle { objectName: "veil"; anchors.fill: parent; color: "#80ffffff" }
            }
        )",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        veil = window->findChild<QObject*>(QStringLiteral("veil"));
        ASSERT_TRUE(veil);
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, [this] { ++frames; });
        ASSERT_TRUE(test::settle([&] { return window->isExposed() && frames > 0; })) << "no first frame";
    }

    // Changes the veil's colour, so the next frame paints the whole window again, and asks for it.
    void repaint()
    {
        shade = (shade + 40) % 200;
        veil->setProperty("color", QColor(255, shade, 255 - shade, 128));
        window->update();
    }

    void TearDown() override
    {
        gate.release();
        if (run)
            test::settle([&] { return !run->busy(); });
        run.reset();
        window.reset();
        jobPool()->setMaxThreadCount(savedThreads);
        test::drain();
    }

    test::FixtureHome home;
    test::TempTree system;
    test::FakeClock clock;
    RestoreTracker tracker;
    test::ThreadGate gate;
    std::string heldPrefix;
    int savedThreads = 0;
    std::unique_ptr<test::ModuleRun> run;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QObject* veil = nullptr;
    int frames = 0;
    int shade = 0;
};

TEST_P(WindowKeepsAnswering, WhileALongJobIsHeldTheWindowTurnsAndDrawsAndTheJobEndsOnceReleased)
{
    const LongJob& job = GetParam();
    if (job.clean) {
        run->scan();
        ASSERT_TRUE(test::settle([&] { return !run->busy(); })) << "the scan never ended";
        ASSERT_GT(run->selectEverything(), 0) << "nothing to clean";
    }
    // One thread for the program's jobs, as on a one-processor machine.
    test::drain();
    jobPool()->setMaxThreadCount(1);
    gate.arm();
    if (job.clean)
        run->clean();
    else
        run->scan();
    ASSERT_TRUE(test::settle([&] { return gate.holding(); }, 30'000))
        << "the job never reached the held place";

    Watchdog watchdog(gate);
    bool handled = false;
    QObject context;
    QMetaObject::invokeMethod(
        &context, [&] { handled = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(test::settle([&] { return handled; }, 10'000)) << "a posted event was not handled";
    const int framesBefore = frames;
    repaint();
    EXPECT_TRUE(test::settle([&] { return frames > framesBefore; }, 10'000)) << "no frame was rendered";
    const bool stillHeld = gate.holding();
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired()) << "the window waited for the held job (released after " << kBound.count()
                                   << " s)";
    EXPECT_TRUE(stillHeld || watchdog.fired()) << "the job was not held while the frame was drawn";

    gate.release();
    EXPECT_TRUE(test::settle([&] { return !run->busy(); }, 30'000)) << "the job did not end once released";
}

INSTANTIATE_TEST_SUITE_P(LongJobs, WindowKeepsAnswering,
                         ::testing::Values(LongJob{"SmartScanLaunchScan", "SmartScan", false, ".cache"},
                                           LongJob{"CleanupScan", "Cleanup", false, ".cache"},
                                           LongJob{"CleanupClean", "Cleanup", true, {}},
                                           LongJob{"SpaceLensScan", "SpaceLens", false, ""},
                                           LongJob{"DuplicatesScan", "Duplicates", false, "Videos"},
                                           LongJob{"MalwareScan", "Malware", false, ""},
                                           LongJob{"Uninstall", "ApplicationsUninstall", true, {}}),
                         [](const ::testing::TestParamInfo<LongJob>& info) { return info.param.name; });

} // namespace
} // namespace qm
