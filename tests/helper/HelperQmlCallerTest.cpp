// The helper serves a caller that runs Qt's QML engine, as the application does: its JIT maps code from a
// memfd, which is memory, not a file a user could have written. The caller's memory map is read first,
// so the test cannot pass with a caller that maps no JIT code from a memfd. The built application itself
// passes the same check while its window runs.
#include "HelperBusTest.h"
#include "UnitCapabilities.h"
#include "helper/ClientCheck.h"
#include "support/TempTree.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

using HelperQmlCaller = HelperBusTest;

// The executable mappings of memfds named like Qt's JIT code in `maps`, listed on `device` (major:minor
// as the kernel writes it).
int jitCodeMappings(const QByteArray& maps, const QByteArray& device)
{
    int found = 0;
    for (const QByteArray& line : maps.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(1).size() == 4 && fields.at(1).at(2) == 'x' &&
            fields.at(3) == device && line.contains("/memfd:JITCode:QtQml (deleted)"))
            ++found;
    }
    return found;
}

TEST_F(HelperQmlCaller, IsServedThoughItsJitMapsCodeFromAMemfd)
{
    const std::string daemon = "/etc/systemd/system/qml-caller.service";
    const std::optional<dev_t> memory = ClientCheck::memoryFileDevice();
    ASSERT_TRUE(memory.has_value());
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x", major(*memory), minor(*memory));

    struct Row
    {
        const char* what;
        QStringList call;
        QString answer;
    };
    const std::vector<Row> rows = {
        {"version", {"version"}, "version\t1.0"},
        {"an action", {"action", "freeMemory"}, "reply\t1\tPage cache dropped\tpage-cache-dropped"},
        {"a removal", {"remove", "", QString::fromStdString(daemon)}, "reply\t1\tRemoved 1 item\tremoved"},
    };
    std::ofstream(onDisk(daemon), std::ios::binary | std::ios::trunc) << "x";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QProcess caller;
        caller.setProcessEnvironment(clientEnvironment());
        caller.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        caller.start(QString::fromStdString(clientExecutable().native()), QStringList{"--qml"} + row.call);
        ASSERT_TRUE(caller.waitForStarted());
        QByteArray ready;
        while (!ready.endsWith('\n') && caller.waitForReadyRead(120'000))
            ready += caller.readLine();
        ASSERT_TRUE(ready.startsWith("qml\t")) << ready.toStdString();

        QFile maps(QStringLiteral("/proc/") + QString::fromLatin1(ready.mid(4).trimmed()) +
                   QStringLiteral("/maps"));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        const int jit = jitCodeMappings(maps.readAll(), device);
        EXPECT_GE(jit, 1) << "the caller maps no JIT code from a memfd";
        std::printf("[ %s ] executable JIT mappings from a memfd: %d\n", row.what, jit);

        caller.write("\n");
        caller.closeWriteChannel();
        ASSERT_TRUE(caller.waitForFinished(300'000));
        EXPECT_EQ(QString::fromUtf8(caller.readAllStandardOutput()).trimmed(), row.answer);
    }
    EXPECT_FALSE(fs::exists(onDisk(daemon)));
}

// The application as built, started as a user starts it (offscreen, the software renderer, a fresh home),
// maps Qt Quick's JIT code from memfds once its window is up: the check the helper runs on every caller
// admits it as it runs, in this process and as the unit runs the helper (its capabilities alone, which
// read the memfds' beginnings through the caller's mem file), also when the JIT compiles every
// function at its first call.
TEST(BuiltApplicationCaller, PassesTheCallerCheckWhileItsQmlRuns)
{
    const std::optional<dev_t> memory = ClientCheck::memoryFileDevice();
    ASSERT_TRUE(memory.has_value());
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x", major(*memory), minor(*memory));
    const fs::path application = QM_TEST_APP_EXECUTABLE;
    for (const char* threshold : {"", "0"}) {
        SCOPED_TRACE(std::string("QV4_JIT_CALL_THRESHOLD=") + threshold);
        TempTree home;
        TempTree runtime;
        runtime.chmod(runtime.root(), 0700);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.root().native()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QString::fromStdString(runtime.root().native()));
        if (*threshold)
            environment.insert(QStringLiteral("QV4_JIT_CALL_THRESHOLD"), QString::fromLatin1(threshold));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QString::fromStdString(application.native()), {});
        ASSERT_TRUE(app.waitForStarted());
        const QString maps =
            QStringLiteral("/proc/") + QString::number(app.processId()) + QStringLiteral("/maps");

        int jit = 0;
        for (int waited = 0; waited < 120'000 && jit < 2 && app.state() == QProcess::Running; waited += 100) {
            QFile file(maps);
            if (file.open(QIODevice::ReadOnly))
                jit = jitCodeMappings(file.readAll(), device);
            QThread::msleep(100);
        }
        EXPECT_GE(jit, 2) << "the application maps no JIT code from a memfd";
        // Checked once the start has settled, with whatever it mapped by then.
        QThread::msleep(2000);
        {
            QFile file(maps);
            if (file.open(QIODevice::ReadOnly))
                jit = jitCodeMappings(file.readAll(), device);
        }
        std::printf(
            "[ built Quillmere, QV4_JIT_CALL_THRESHOLD=%s ] executable JIT mappings from a memfd: %d\n",
            threshold, jit);
        EXPECT_EQ(ClientCheck::refusalOf(pid_t(app.processId()), application, memory), std::nullopt);
        EXPECT_EQ(callerCheckUnderUnitCapabilities(pid_t(app.processId()), application.native()),
                  std::nullopt);
        EXPECT_NE(ClientCheck::refusalOf(pid_t(app.processId()), application, std::nullopt), std::nullopt)
            << "without the memfd device the JIT's code would be refused";
        app.terminate();
        if (!app.waitForFinished(60'000)) {
            app.kill();
            app.waitForFinished();
        }
    }
}

} // namespace
} // namespace qm::test
