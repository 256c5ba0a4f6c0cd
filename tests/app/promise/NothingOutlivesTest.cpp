// Nothing Quillmere started outlives it: an administrator uninstall whose prompt never answers by itself
// (a stand-in for pkexec that waits for an approval file, then runs the root command as pkexec would) is
// left behind by each road out of the program, and by the sheet's Cancel. After each, the prompt's process
// is gone, and an approval coming late moves nothing. Each road runs a child program of its own
// (tests/app/exit/PromptAtExitMain.cpp).
#include "OffscreenChild.h"
#include "core/jobs/JobPool.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace qm {
namespace {

using namespace std::chrono_literals;

// Slack for a loaded machine over the limit at exit, from the road taken to the process ended.
constexpr qint64 kSlackMs = 6'000;

// Writes its process id once it asks, then waits (at most a minute, so a fault ends) for WORK/approve
// and runs the command as pkexec runs it after an approval.
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "d=$(dirname \"$0\")\n"
    "echo $$ > \"$d/prompt.pid.part\" && mv \"$d/prompt.pid.part\" \"$d/prompt.pid\"\n"
    "i=0\n"
    "while [ ! -e \"$d/approve\" ]; do\n"
    "  i=$((i + 1)); [ $i -lt 1200 ] || exit 1; sleep 0.05\n"
    "done\n"
    "exec \"$@\"\n";

// Whether process `pid` still runs (a zombie awaiting its parent counts as ended).
bool runs(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

bool endsWithin(pid_t pid, std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (runs(pid)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Reads the child's output until it holds `line` or the child ends; returns everything read.
QByteArray readUntil(QProcess& child, QByteArray& out, const QByteArray& line)
{
    while (!out.contains(line) && child.state() == QProcess::Running && child.waitForReadyRead(60'000))
        out += child.readAllStandardOutput();
    return out;
}

class NothingOutlives : public ::testing::TestWithParam<std::string>
{
};

TEST_P(NothingOutlives, APromptThatNeverAnswersEndsWithTheProgramAndALateApprovalMovesNothing)
{
    const std::string road = GetParam();
    test::TempTree work;
    work.fileWithContent("opt/Tool.app/marker", "tool");
    work.folder("Trash/files");
    work.folder("Trash/info");
    const std::filesystem::path standIn = work.fileWithContent("pkexec", kStandIn);
    ::chmod(standIn.c_str(), 0755);

    QProcess child;
    test::startOffscreenChild(child, QStringLiteral(QM_PROMPT_AT_EXIT),
                              {QString::fromStdString(road), QString::fromStdString(standIn.native()),
                               QString::fromStdString(work.root().native())});
    ASSERT_TRUE(child.waitForStarted(30'000));
    QByteArray out;
    readUntil(child, out, "\n");
    const qsizetype at = out.indexOf("prompt ");
    ASSERT_GE(at, 0) << "the prompt never came up: " << out.toStdString();
    bool parsed = false;
    const pid_t prompt = out.mid(at + 7, out.indexOf('\n', at) - at - 7).toInt(&parsed);
    ASSERT_TRUE(parsed) << out.toStdString();
    QElapsedTimer sinceTaken;
    sinceTaken.start();

    if (road == "cancel") {
        readUntil(child, out, "cancelled\n");
        EXPECT_TRUE(endsWithin(prompt, 5s)) << "the prompt " << prompt << " outlived the sheet's Cancel";
        EXPECT_EQ(child.state(), QProcess::Running) << "the program ended with the Cancel";
    }
    work.file("approve");
    const bool ended = child.waitForFinished(int(kJobsAtExitLimit.count() + kSlackMs));
    const qint64 tookMs = sinceTaken.elapsed();
    if (!ended) {
        child.kill();
        child.waitForFinished(10'000);
    }
    const bool promptRanOn = runs(prompt);
    ASSERT_TRUE(ended) << "the program lived on past " << kJobsAtExitLimit.count() + kSlackMs << " ms";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(promptRanOn) << "the prompt " << prompt << " outlived the program";
    if (promptRanOn)
        ::kill(prompt, SIGKILL);

    // Whatever is left of the prompt had its chance to act on the approval.
    std::this_thread::sleep_for(1500ms);
    out += child.readAllStandardOutput();
    EXPECT_FALSE(out.contains("moved\n")) << out.toStdString();
    EXPECT_TRUE(std::filesystem::exists(work.path("opt/Tool.app/marker")))
        << "a late approval moved the tool";
    EXPECT_TRUE(std::filesystem::is_empty(work.path("Trash/files")));
    RecordProperty("ms_to_end", std::to_string(tookMs));
}

INSTANTIATE_TEST_SUITE_P(Roads, NothingOutlives, ::testing::Values("quit", "close", "term", "int", "cancel"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace qm
