// What the helper's bus tests start ends with them, however they end: a flood test killed outright
// (as a test runner kills one that ran out of time) leaves no helper, client, polkit stand-in or bus
// running behind it.
#include "support/TempTree.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

// One process as /proc shows it.
struct ProcessInfo
{
    pid_t ppid = 0;
    pid_t pgid = 0;
    char state = '?';
    std::string exe; // empty when it cannot be read (a zombie, a kernel thread)
};

std::optional<ProcessInfo> processInfo(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream statFile(base + "/stat");
    std::string stat;
    if (!std::getline(statFile, stat))
        return std::nullopt;
    // "pid (comm) state ppid pgrp ...": the command may hold anything, so read after its last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    ProcessInfo info;
    std::istringstream rest(stat.substr(close + 1));
    rest >> info.state >> info.ppid >> info.pgid;
    std::array<char, PATH_MAX> buffer{};
    const ssize_t n = ::readlink((base + "/exe").c_str(), buffer.data(), buffer.size() - 1);
    if (n > 0)
        info.exe.assign(buffer.data(), std::size_t(n));
    return info;
}

// Every process that runs now (zombies left out), by pid; at most 100,000 looked at.
std::map<pid_t, ProcessInfo> runningProcesses()
{
    std::map<pid_t, ProcessInfo> processes;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return processes;
    int looked = 0;
    while (const dirent* entry = ::readdir(proc)) {
        if (++looked > 100'000)
            break;
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        if (const std::optional<ProcessInfo> info = processInfo(pid_t(pid)); info && info->state != 'Z')
            processes.emplace(pid_t(pid), *info);
    }
    ::closedir(proc);
    return processes;
}

bool isTestProgram(const ProcessInfo& info)
{
    return info.exe == QM_TEST_HELPER_BUILD || info.exe == QM_TEST_HELPER_CLIENT;
}

// The processes that belong to the run of `root`: its descendants, and every process in the process
// group of one of them or of a running helper test build or test client (the helper the bus starts
// leaves its parent at once, but not its group).
std::set<pid_t> processesOf(pid_t root, const std::map<pid_t, ProcessInfo>& processes)
{
    std::set<pid_t> found{root};
    std::set<pid_t> groups;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, info] : processes) {
            if (!found.contains(pid) && found.contains(info.ppid))
                grew = found.insert(pid).second || grew;
        }
    }
    for (const auto& [pid, info] : processes) {
        if (found.contains(pid) || isTestProgram(info))
            groups.insert(info.pgid);
    }
    for (const auto& [pid, info] : processes) {
        if (groups.contains(info.pgid) || isTestProgram(info))
            found.insert(pid);
    }
    return found;
}

std::string describe(const std::set<pid_t>& pids, const std::map<pid_t, ProcessInfo>& processes)
{
    std::string text;
    for (const pid_t pid : pids) {
        const auto it = processes.find(pid);
        text += " " + std::to_string(pid) + " " + (it == processes.end() ? std::string("?") : it->second.exe);
    }
    return text;
}

TEST(HelperTestProcesses, AFloodTestKilledMidRunLeavesNoProcessBehind)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, as the bus tests do";
    const auto isOurs = [](const std::map<pid_t, ProcessInfo>& processes) {
        std::set<pid_t> pids;
        for (const auto& [pid, info] : processes) {
            if (isTestProgram(info))
                pids.insert(pid);
        }
        return pids;
    };
    const std::set<pid_t> before = isOurs(runningProcesses());
    ASSERT_TRUE(before.empty()) << "helper test processes already run:"
                                << describe(before, runningProcesses());

    // The flood with huge calls, this very test program, killed once the flood is in place.
    QProcess run;
    // A group of its own, so that its processes are told from this one's; its temporary trees below one
    // of this test's, so that what the killed run leaves is removed with it.
    const TempTree runTrees;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(TempTree::kParentVariable),
                       QString::fromStdString(runTrees.root().native()));
    run.setProcessEnvironment(environment);
    run.setChildProcessModifier([] { ::setpgid(0, 0); });
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start(
        QString::fromStdString(fs::read_symlink("/proc/self/exe").native()),
        {QStringLiteral("--gtest_filter=Floods/HelperFlood.*/OneAccountWith64ConnectionsAndHugeCalls")});
    ASSERT_TRUE(run.waitForStarted());
    const pid_t runPid = pid_t(run.processId());
    std::set<pid_t> started;
    std::map<pid_t, ProcessInfo> seen;
    for (int waited = 0; waited < 120'000 && run.state() == QProcess::Running; waited += 50) {
        seen = runningProcesses();
        started = processesOf(runPid, seen);
        // In place: the helper runs and the huge calls' account has its client.
        bool helper = false;
        bool flooding = false;
        for (const pid_t pid : started) {
            helper = helper || seen[pid].exe == QM_TEST_HELPER_BUILD;
            flooding = flooding || seen[pid].exe == QM_TEST_HELPER_CLIENT;
        }
        if (helper && flooding)
            break;
        QThread::msleep(50);
    }
    ASSERT_EQ(run.state(), QProcess::Running) << "the flood test ended before it was in place";
    QThread::msleep(500);
    seen = runningProcesses();
    started = processesOf(runPid, seen);
    std::printf("killing the flood test (pid %d) with %zu processes of its own:%s\n", int(runPid),
                started.size() - 1, describe(started, seen).c_str());
    ASSERT_GE(started.size(), 4u) << "the run, its bus, polkit's stand-in, the helper and clients";

    run.kill();
    ASSERT_TRUE(run.waitForFinished());
    std::set<pid_t> left;
    for (int waited = 0; waited <= 10'000; waited += 50) {
        const std::map<pid_t, ProcessInfo> now = runningProcesses();
        left.clear();
        for (const pid_t pid : started) {
            // Gone, or its pid taken by a process of another program.
            const auto it = now.find(pid);
            if (it != now.end() && it->second.exe == seen[pid].exe)
                left.insert(pid);
        }
        for (const pid_t pid : isOurs(now))
            left.insert(pid);
        if (left.empty())
            break;
        QThread::msleep(50);
    }
    EXPECT_TRUE(left.empty()) << "left running:" << describe(left, runningProcesses());
}

} // namespace
} // namespace qm::test
