// What the helper's caller check cannot stop, shown so that what the README says of it stays true: a
// program that connects to the bus and then execs the installed client, keeping the connection while a
// child of it writes the calls, is served as the client, and raises the removal prompt with a path of
// its choosing. The bus names the process that connected, and by the time the helper looks, that
// process runs the installed client. Only the administrator's prompt stands before the removal.
#include "HelperBusTest.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

using Answer = FakePolkitAuthority::Answer;
using HelperCallerCheckLimits = HelperBusTest;

const QString kAction = QStringLiteral("com.vellora.helper.remove-threat");

TEST_F(HelperCallerCheckLimits, AConnectionHandedAcrossAnExecOfTheClientIsServed)
{
    if (!fs::exists("/usr/bin/python3"))
        GTEST_SKIP() << "python3 is not installed";
    const std::string unit = "/etc/systemd/system/chosen.service";
    std::ofstream(onDisk(unit), std::ios::binary | std::ios::trunc) << "x";
    const QString socket = busAddress().mid(QStringLiteral("unix:path=").size());
    // Once exec'd, the client only waits (for a tracer that never comes) while the call is made.
    const QStringList program{"--", QString::fromStdString(clientExecutable().native()), "--wait-traced",
                              "version"};
    const auto handOver = [&](const QStringList& options, const QStringList& call) {
        QProcess process;
        process.setProcessEnvironment(clientEnvironment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(QM_TEST_HELPER_HANDOVER)} + options + QStringList{socket} +
                          call + program);
        if (!process.waitForFinished(300'000)) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    const QStringList removal{"removeSystemThreat", "sas", "", QString::fromStdString(unit)};

    // The control: the same program without the exec is a stranger, refused before polkit is asked.
    polkit().setRules({{kAction, 0, Answer::dismissed}, {QString(), 0, Answer::yes}});
    polkit().clearCalls();
    EXPECT_EQ(handOver({"--no-exec"}, {"performAction", "s", "freeMemory"}),
              "error org.freedesktop.DBus.Error.AccessDenied");
    EXPECT_EQ(handOver({"--no-exec"}, removal), "error org.freedesktop.DBus.Error.AccessDenied");
    EXPECT_EQ(polkit().calls(), QStringList());
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();

    // With the exec, the call is the client's: an action runs, and a removal reaches the prompt naming
    // the path the program chose. A dismissed prompt removes nothing.
    EXPECT_EQ(handOver({}, {"performAction", "s", "freeMemory"}), "return");
    EXPECT_TRUE(calls().contains(QStringLiteral("sync "))) << calls().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(handOver({}, removal), "return");
    EXPECT_EQ(polkit().calls().filter(kAction),
              QStringList{kAction + " system-bus-name uid=0 flags=1 path=" + QString::fromStdString(unit)});
    EXPECT_TRUE(fs::exists(onDisk(unit)));
}

} // namespace
} // namespace qm::test
