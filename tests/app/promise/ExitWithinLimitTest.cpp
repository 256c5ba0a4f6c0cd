// A process whose window has closed ends within the job pool's limit at exit, whatever of it is still
// stuck on a place that never answers: Quillmere's own folder chooser's listing (which never sits on the
// pool) or a job of the pool (as a scan in the kernel on a share that stopped answering). Each runs in a
// child program of its own (tests/app/exit/StuckAtExitMain.cpp), whose stuck wait is capped at 60 s.
#include "OffscreenChild.h"
#include "core/jobs/JobPool.h"
#include "support/FixtureHome.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace qm {
namespace {

// Slack for a loaded machine over the pool's limit, from the window closing to the process ended.
constexpr qint64 kSlackMs = 6'000;

class ExitWithinLimit : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ExitWithinLimit, AfterTheWindowClosesTheProcessEndsWithinTheLimitWithItsStatus)
{
    test::FixtureHome home;
    const Path share = home.folder("Share");
    QProcess child;
    test::startOffscreenChild(child, QStringLiteral(QM_STUCK_AT_EXIT),
                              {QString::fromStdString(GetParam()), QString::fromStdString(share.native())});
    ASSERT_TRUE(child.waitForStarted(30'000));
    QByteArray out;
    while (!out.contains("closed\n") && child.state() == QProcess::Running && child.waitForReadyRead(60'000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("closed\n")) << "the window never closed: " << out.toStdString();
    QElapsedTimer sinceClosed;
    sinceClosed.start();
    const bool ended = child.waitForFinished(int(kJobsAtExitLimit.count() + kSlackMs));
    const qint64 tookMs = sinceClosed.elapsed();
    if (!ended) {
        child.kill();
        child.waitForFinished(10'000);
    }
    ASSERT_TRUE(ended) << "the process lived on past " << kJobsAtExitLimit.count() + kSlackMs
                       << " ms after its window closed";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_LT(tookMs, kJobsAtExitLimit.count() + kSlackMs);
    RecordProperty("ms_after_close", std::to_string(tookMs));
    std::printf("%s: ended %lld ms after its window closed\n", GetParam().c_str(),
                static_cast<long long>(tookMs));
}

INSTANTIATE_TEST_SUITE_P(StuckWaits, ExitWithinLimit, ::testing::Values("listing", "job"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace qm
