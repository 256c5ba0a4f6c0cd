/*
 * Gives each test a private dbus-daemon, a freshly cleared fixture tree with logging fake tools,
 * and a fake polkit authority, then takes them all down again. SetUp needs root and a root-owned
 * client, and runs in a fixed order: it clears and refills the fixture, writes the service file
 * through which the daemon starts the helper on the first call, starts the daemon, forks a
 * watchdog, polls until the bus accepts a connection, and starts the authority. Every process
 * joins the daemon's process group, m_group, and the watchdog kills that group once the pipe from
 * the test process closes. TearDown kills the helper by the pid the bus reports, stops the
 * authority and the daemon, then closes the pipe so any straggler dies with the group. client and
 * startClient run the test client in that group with the private bus as its system bus.
 */
#include "HelperBusTest.h"

#include "FakeTools.h"
#include "UnitCapabilities.h"
#include "platform/FileSystem.h"
#include "protocol/HelperProtocol.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

// A generous bound for things that take milliseconds: only a hang reaches it.
constexpr int kPatienceMs = 120'000;

void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A system bus in miniature: anyone may connect and call the bus itself, method calls to anyone else
// are denied unless a policy file allows them (here only the helper's own, as installed), and nobody
// may own a name that such a file does not grant.
std::string busConfig(const fs::path& socket, const fs::path& services)
{
    // The helper's installed policy comes in through an include of the path the build defines,
    // joined to the neighbouring literals at compile time; the fake authority's own policy text
    // follows it before the closing tag. The socket and service paths are placed into the XML as
    // they are.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <listen>unix:path=" +
           socket.native() +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>" +
           services.native() +
           "</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow user=\"*\"/>\n"
           "    <deny own=\"*\"/>\n"
           "    <deny send_type=\"method_call\"/>\n"
           "    <allow send_type=\"signal\"/>\n"
           "    <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
           "    <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
           "    <allow receive_type=\"method_call\"/>\n"
           "    <allow receive_type=\"method_return\"/>\n"
           "    <allow receive_type=\"error\"/>\n"
           "    <allow receive_type=\"signal\"/>\n"
           "    <allow send_destination=\"org.freedesktop.DBus\" send_interface=\"org.freedesktop.DBus\"/>\n"
           "    <allow send_destination=\"org.freedesktop.DBus\" "
           "send_interface=\"org.freedesktop.DBus.Introspectable\"/>\n"
           "  </policy>\n"
           "  <include>" QM_TEST_HELPER_POLICY "</include>\n" +
           FakePolkitAuthority::busPolicy() + "</busconfig>\n";
}

// stat follows links, so a link is judged by its target, and a failed stat, as for a missing
// client, gives false and the test is skipped. Example: owner 0 with mode 0755 passes, while mode
// 0775 fails on the group write bit.
bool isRootOwnedAndClosed(const fs::path& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

// Fixed at build time, so the helper's test build and these tests name the same tree; every other
// fixture path below is derived from it.
fs::path HelperBusTest::fixture()
{
    return QM_TEST_HELPER_FIXTURE;
}

fs::path HelperBusTest::root()
{
    return fixture() / "root";
}

fs::path HelperBusTest::tool(const std::string& name)
{
    return fixture() / "tools" / name;
}

fs::path HelperBusTest::callLog()
{
    return fixture() / "calls.log";
}

fs::path HelperBusTest::dropCaches()
{
    return fixture() / "drop_caches";
}

fs::path HelperBusTest::clientExecutable()
{
    return QM_TEST_HELPER_CLIENT;
}

// Joins as strings rather than with operator/, because an absolute right-hand side would replace
// the root: root() / "/etc/x" gives "/etc/x", while this gives "<fixture>/root/etc/x".
fs::path HelperBusTest::onDisk(const std::string& systemPath)
{
    return fs::path(root().native() + systemPath);
}

// Every fake gets the same log path, so calls() sees the calls of all tools in the order they were
// appended.
void HelperBusTest::writeTool(const std::string& name, const std::string& body)
{
    FakeTools::writeTool(tool(name), name, callLog(), body);
}

QStringList HelperBusTest::calls()
{
    return FakeTools::calls(callLog());
}

// With the log gone, calls() starts from nothing again; a log that does not exist yet is no error
// here.
void HelperBusTest::clearCalls()
{
    fs::remove(callLog());
}

void HelperBusTest::SetUp()
{
    // Both checks skip rather than fail, before anything is created, so TearDown finds no running
    // daemon and no watchdog pipe and has nothing to do.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the helper admits only a root-owned client and only root owns its name";
    if (!isRootOwnedAndClosed(clientExecutable()))
        GTEST_SKIP() << "needs a root-owned test client, not writable by group or others";

    // A fresh fixture: the helper keeps nothing between requests, so nothing survives a test either.
    const Result<void> cleared = FileSystem().removeTree(fixture());
    // ENOENT is accepted because the first run finds no fixture to remove; any other error stops
    // SetUp.
    ASSERT_TRUE(cleared.ok() || cleared.error().isPosix(ENOENT))
        << cleared.error().description().toStdString();
    // The folders under root stand for system locations the helper acts on, the cron folders are
    // what run-parts is given, and root/run/systemd/system is the folder the maintenance test
    // removes to stand for a host without a running service manager.
    for (const char* folder :
         {"root/etc/xdg/autostart", "root/etc/systemd/system", "root/etc/systemd/user", "tools",
          "etc/cron.daily", "etc/cron.weekly", "etc/cron.monthly", "root/run/systemd/system"}) {
        fs::create_directories(fixture() / folder);
    }
    // The control file must exist before any freeMemory call: the tests expect the helper to write
    // it but never to create it.
    writeText(dropCaches(), "");
    // Each default fake only logs its call and exits 0.
    for (const char* name : {"sync", "resolvectl", "nscd", "run-parts"})
        writeTool(name);
    FakeTools::writeSystemdRun(tool("systemd-run"), callLog());

    // A new temporary tree per test holds the socket, the service folder, the bus config and the
    // daemon's log.
    m_busFolder.emplace();
    const fs::path socket = m_busFolder->path("bus.sock");
    const fs::path services = m_busFolder->folder("services");
    std::string helper = QM_TEST_HELPER_BUILD;
    // With the flag set the helper is started through setpriv, limited to the bounding set the
    // unit grants; an empty set fails the test instead of starting the helper without that limit.
    if (m_helperUnderUnitCapabilities) {
        const QString set = unitBoundingSet();
        ASSERT_FALSE(set.isEmpty()) << "the unit's capabilities could not be read";
        helper = "/usr/bin/setpriv --bounding-set=" + set.toStdString() + " " + helper;
    }
    // The bus reads this file from its servicedir and runs Exec when a call first names the
    // helper's bus name, so no test starts the helper itself.
    writeText(services / "com.vellora.helper.service",
              "[D-BUS Service]\nName=com.vellora.helper\nExec=" + helper + "\n");
    const fs::path config =
        m_busFolder->fileWithContent("bus.conf", QByteArray::fromStdString(busConfig(socket, services)));
    // Kept for every later connection: the readiness probe, helperPid, the fake authority and each
    // client.
    m_address = QStringLiteral("unix:path=") + QString::fromStdString(socket.native());

    QProcessEnvironment environment;
    // The environment starts empty, so nothing from the test's own environment reaches the bus or
    // the helper it starts.
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    // Passed on to the helper the bus starts, so that it finds this bus as its system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_daemon.setProcessEnvironment(environment);
    const QString daemonLog = QString::fromStdString(m_busFolder->path("daemon.log").native());
    // Standard output truncates the log and standard error appends to it, so both streams end up
    // in one file.
    m_daemon.setStandardOutputFile(daemonLog);
    m_daemon.setStandardErrorFile(daemonLog, QIODevice::Append);
    // The bus leads a process group of its own: the helper it starts, polkit's stand-in and every
    // client join it, so one kill ends them all, however the test ends.
    m_daemon.setChildProcessModifier([] { ::setpgid(0, 0); });
    // --nofork keeps dbus-daemon as this QProcess's own child, so the pid QProcess reports is the
    // one that leads the group.
    m_daemon.start(QStringLiteral("/usr/bin/dbus-daemon"),
                   {QStringLiteral("--config-file=") + QString::fromStdString(config.native()),
                    QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    ASSERT_TRUE(m_daemon.waitForStarted(kPatienceMs)) << "dbus-daemon did not start";
    // setpgid(0, 0) in the child made the daemon's pid its process group id, which every later
    // process of the test joins.
    m_group = static_cast<pid_t>(m_daemon.processId());
    // Started as soon as the group exists, so even when a later assertion ends SetUp, the group is
    // killed once the test process goes.
    startWatchdog();

    // Ready once it accepts a connection.
    const QString probe = QStringLiteral("qm-helper-test-probe");
    // Polls every 20 ms for up to kPatienceMs and stops early if the daemon exits; the named
    // connection is dropped each round because connectToBus would otherwise hand back the cached
    // one instead of trying again.
    bool connected = false;
    for (int waited = 0; waited < kPatienceMs && m_daemon.state() == QProcess::Running; waited += 20) {
        connected = QDBusConnection::connectToBus(m_address, probe).isConnected();
        QDBusConnection::disconnectFromBus(probe);
        if (connected)
            break;
        QThread::msleep(20);
    }
    ASSERT_TRUE(connected) << "the private bus never accepted a connection";

    // The authority joins the bus's group before it starts, so the watchdog or TearDown ends it
    // with the rest.
    m_polkit = std::make_unique<FakePolkitAuthority>(m_address);
    m_polkit->setChildProcessModifier([group = m_group] { ::setpgid(0, group); });
    m_polkit->setRules(activeUserRules());
    ASSERT_TRUE(m_polkit->start()) << "the fake polkit authority did not start";
}

std::vector<FakePolkitAuthority::Rule> HelperBusTest::activeUserRules()
{
    using Answer = FakePolkitAuthority::Answer;
    return {{QString(), 0, Answer::yes}, {QString(), -1, Answer::challenge}};
}

// Asks the bus which process owns the helper's name; while no helper runs, the bus answers with an
// error, the reply is invalid and 0 is returned. Asking for the pid does not make the bus start
// the helper.
pid_t HelperBusTest::helperPid() const
{
    const QString name = QStringLiteral("qm-helper-test-pid");
    pid_t pid = 0;
    {
        // The QDBusConnection goes out of scope before the named connection is dropped below.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
        if (bus.isConnected()) {
            const QDBusReply<uint> reply = bus.interface()->servicePid(HelperProtocol::serviceName());
            if (reply.isValid())
                pid = static_cast<pid_t>(reply.value());
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return pid;
}

// O_CLOEXEC keeps the write end out of every program exec'd later: a helper or client holding a
// copy would keep the pipe open, and the watchdog's read would not end after the test process
// dies.
void HelperBusTest::startWatchdog()
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0) << std::strerror(errno);
    const pid_t group = m_group;
    const pid_t watchdog = ::fork();
    ASSERT_GE(watchdog, 0) << std::strerror(errno);
    if (watchdog == 0) {
        // Only async-signal-safe calls here: the test process has threads. The read ends when the
        // test process closes its end or is gone, whatever ended it.
        ::setpgid(0, group);
        ::close(ends[1]);
        // The parent never writes, so the read ends only when every write end is closed, by the
        // parent's close or by its death; the child closed its own copy for that reason.
        char byte;
        // EINTR restarts the read; any other result, end of file included, falls through to
        // kill(-group), which takes every member of the group and the watchdog itself. _exit skips
        // the exit handlers the fork copied from the test process.
        while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::kill(-group, SIGKILL);
        ::_exit(0);
    }
    ::setpgid(watchdog, group);
    ::close(ends[0]);
    // Parent and child both set the watchdog's group, so it is in the group whichever runs first;
    // the parent keeps only the write end.
    m_watchdog = watchdog;
    m_watchdogPipe = ends[1];
}

void HelperBusTest::endProcessGroup()
{
    // Returns when no watchdog was started or the group was already ended, so a second call does
    // nothing.
    if (m_watchdogPipe < 0)
        return;
    ::close(m_watchdogPipe);
    m_watchdogPipe = -1;
    // Closing the pipe woke the watchdog, which kills the group; waiting reaps the watchdog and
    // returns only after that kill was sent.
    int status = 0;
    while (::waitpid(m_watchdog, &status, 0) < 0 && errno == EINTR) {
    }
}

void HelperBusTest::endsWithTheTest(QProcess& process) const
{
    // The lambda runs in the child after fork and before exec. It copies m_group now, so this must
    // be called after SetUp has started the bus: with m_group still 0, setpgid(0, 0) would give
    // the process a group of its own and the group kill would miss it.
    process.setChildProcessModifier([group = m_group] { ::setpgid(0, group); });
}

void HelperBusTest::TearDown()
{
    // Skipped when SetUp stopped before the bus ran or the daemon already ended; the helper's pid
    // is asked of the bus before the bus is stopped, since only the bus can tell it.
    if (m_daemon.state() != QProcess::NotRunning) {
        // The helper never exits by itself: end the one this bus started, then polkit's stand-in and the
        // bus.
        if (const pid_t pid = helperPid(); pid > 0)
            ::kill(pid, SIGKILL);
        m_polkit.reset();
        // The daemon gets SIGTERM first, and SIGKILL only if it has not ended within kPatienceMs.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(kPatienceMs)) {
            m_daemon.kill();
            m_daemon.waitForFinished(kPatienceMs);
        }
    }
    // Whatever else the test started goes with its group.
    endProcessGroup();
}

QProcessEnvironment HelperBusTest::clientEnvironment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    return environment;
}

std::unique_ptr<QProcess> HelperBusTest::startClient(const QStringList& arguments)
{
    // The caller owns the process and must wait for it and read its output; it is returned without
    // waiting for the start, so callers call waitForStarted.
    auto process = std::make_unique<QProcess>();
    endsWithTheTest(*process);
    process->setProcessEnvironment(clientEnvironment());
    // Standard error goes straight to the test's own, while standard output stays readable for the
    // reply lines.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QString::fromStdString(clientExecutable().native()), arguments);
    return process;
}

QString HelperBusTest::client(const QStringList& arguments, const fs::path& executable)
{
    QProcess process;
    endsWithTheTest(process);
    process.setProcessEnvironment(clientEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString(executable.native()), arguments);
    // Waits up to 5 × kPatienceMs, 600 000 ms. A client that could not start also lands here,
    // since waitForFinished then returns false; the fixed text never equals an expected reply, so
    // the comparing EXPECT fails and shows it.
    if (!process.waitForFinished(5 * kPatienceMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("client did not finish");
    }
    // Reads everything printed and drops one trailing newline, so "version<tab>1.0" plus a newline
    // becomes "version<tab>1.0"; output of several lines comes back whole and fails the
    // comparison.
    QString line = QString::fromUtf8(process.readAllStandardOutput());
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line;
}

} // namespace qm::test
