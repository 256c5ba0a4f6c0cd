#include "core/startup/UserServiceManager.h"

#include "support/PrivateSessionBus.h"
#include "support/TempTree.h"

#include <QByteArray>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

// Sets (or unsets, for nullopt) one variable of this process for the scope and puts the old value back.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Every systemctl call reaches the user's manager the way this process does: its runtime folder and
// session bus, and nothing else of this process's environment. The systemctl run is a script that
// writes the environment it got, one call after another, so the real runner's child is what is judged.
TEST(UserServiceManagerTest, SystemctlGetsTheUsersRuntimeFolderAndSessionBusOnly)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> runtime;
        std::optional<std::string> bus;
        const char* expected;
    };
    const Case cases[] = {
        {"both set", "/run/user/1000", "unix:path=/run/user/1000/bus",
         "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus\nLANG=C\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
         "XDG_RUNTIME_DIR=/run/user/1000\n"},
        {"runtime folder only", "/run/user/1000", std::nullopt,
         "LANG=C\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\nXDG_RUNTIME_DIR=/run/user/1000\n"},
        {"session bus only", std::nullopt, "unix:abstract=/tmp/dbus-x,guid=0f",
         "DBUS_SESSION_BUS_ADDRESS=unix:abstract=/tmp/dbus-x,guid=0f\nLANG=C\nPATH=/usr/sbin:/usr/bin:/sbin:/"
         "bin\n"},
        {"neither", std::nullopt, std::nullopt, "LANG=C\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\n"},
        {"set and empty, as the program has them", "", "",
         "DBUS_SESSION_BUS_ADDRESS=\nLANG=C\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\nXDG_RUNTIME_DIR=\n"},
    };
    const std::pair<const char*, std::function<bool(const UserServiceManager&)>> calls[] = {
        {"stop", [](const UserServiceManager& m) { return m.stop({"/u/a.service"}).ok(); }},
        {"is-active", [](const UserServiceManager& m) { return m.active({"/u/a.service"}).ok(); }},
        {"daemon-reload", [](const UserServiceManager& m) { return m.reload().ok(); }},
        {"start", [](const UserServiceManager& m) { return m.start("a.service").ok(); }},
    };
    test::TempTree tree;
    const Path record = tree.path("environment");
    // is-active answers one state per name; the others answer nothing. Sorted: the order of a child's
    // environment is not what is judged; the shell adds its own PWD.
    const Path systemctl = tree.fileWithContent(
        "systemctl",
        "#!/bin/sh\n/usr/bin/env | grep -v ^PWD= | LC_ALL=C sort >\"$(dirname \"$0\")/environment\"\n"
        "[ \"$2\" = is-active ] && echo active\nexit 0\n");
    ASSERT_EQ(::chmod(systemctl.c_str(), 0755), 0);
    const ScopedVariable leak("QM_USER_MANAGER_TEST_LEAK", "1");
    const UserServiceManager manager(nullptr, systemctl);
    for (const Case& c : cases) {
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", c.bus);
        for (const auto& [call, run] : calls) {
            std::filesystem::remove(record);
            EXPECT_TRUE(run(manager)) << c.name << ", " << call;
            QFile file(QString::fromStdString(record.native()));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name << ", " << call << ": systemctl never ran";
            EXPECT_EQ(file.readAll().toStdString(), c.expected) << c.name << ", " << call;
        }
    }
}

// What the user's manager (standin_manager.py on a private session bus, in a runtime folder without
// systemd's own socket) was asked, one line per call, and the states it gives the units.
QStringList managerSays(const QDBusConnection& bus, const char* method)
{
    const QDBusMessage answer = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/quillmere/StandInManager"),
        QStringLiteral("org.quillmere.StandInManager"), QString::fromLatin1(method)));
    return answer.arguments().value(0).toStringList();
}

// The real /bin/systemctl, started as the engine starts it, reaches the user's manager where a desktop
// session has it, stops a running unit, reloads without its file, starts it again once it is back, and
// fails with the engine's sentence when the manager refuses a stop.
TEST(UserServiceManagerTest, TheRealSystemctlStopsReloadsAndStartsThroughTheUsersManager)
{
    if (!std::filesystem::exists("/bin/systemctl"))
        GTEST_SKIP() << "no /bin/systemctl (systemd) to run";
    test::PrivateSessionBus bus;
    if (!bus.started)
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    test::TempTree tree;
    const Path units = tree.folder("units");
    const Path runtime = tree.folder("runtime");
    tree.fileWithContent("units/miner.service", "[Service]\nExecStart=/bin/true\n");
    tree.fileWithContent("units/sync.service", "[Service]\nExecStart=/bin/true\n");
    QProcess manager;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
    manager.setProcessEnvironment(environment);
    manager.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(QM_STANDIN_MANAGER), QStringLiteral("--units"),
                   QString::fromStdString(units.native()), QStringLiteral("--active"),
                   QStringLiteral("miner.service")});
    ASSERT_TRUE(manager.waitForReadyRead(20'000)) << manager.readAllStandardError().toStdString();
    ASSERT_EQ(manager.readLine().trimmed(), "ready");
    const QDBusConnection control = bus.connect(QStringLiteral("control"));

    const ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", runtime.native());
    const ScopedVariable sessionBus("DBUS_SESSION_BUS_ADDRESS", bus.address.toStdString());
    const UserServiceManager user;
    const std::vector<Path> files{units / "miner.service", units / "sync.service"};
    const auto activeNow = [&] {
        const Result<std::vector<std::string>> active = user.active(files);
        return active.ok() ? *active : std::vector<std::string>{active.error().description().toStdString()};
    };
    EXPECT_EQ(activeNow(), std::vector<std::string>{"miner.service"});
    const Result<void> stopped = user.stop(files);
    ASSERT_TRUE(stopped.ok()) << stopped.error().description().toStdString();
    EXPECT_EQ(managerSays(control, "States"), QStringList({QStringLiteral("miner.service inactive"),
                                                           QStringLiteral("sync.service inactive")}));
    std::filesystem::rename(units / "miner.service", tree.path("miner.service"));
    EXPECT_TRUE(user.reload().ok());
    EXPECT_EQ(managerSays(control, "States"), QStringList{QStringLiteral("sync.service inactive")})
        << "the reload forgets the unit whose file went";
    std::filesystem::rename(tree.path("miner.service"), units / "miner.service");
    EXPECT_TRUE(user.reload().ok());
    EXPECT_TRUE(user.start("miner.service").ok());
    EXPECT_EQ(activeNow(), std::vector<std::string>{"miner.service"});
    const QStringList asked =
        managerSays(control, "Record").filter(QRegularExpression("^(Stop|Start|Reload)"));
    EXPECT_EQ(asked,
              QStringList({QStringLiteral("StopUnit miner.service replace"),
                           QStringLiteral("StopUnit sync.service replace"), QStringLiteral("Reload"),
                           QStringLiteral("Reload"), QStringLiteral("StartUnit miner.service replace")}));

    control.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.systemd1"),
                                                QStringLiteral("/org/quillmere/StandInManager"),
                                                QStringLiteral("org.quillmere.StandInManager"),
                                                QStringLiteral("RefuseStop"))
                 << QStringLiteral("miner.service") << true);
    const Result<void> refused = user.stop(files);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().description(),
              QStringLiteral("Your service manager didn't answer or refused."));
    EXPECT_EQ(activeNow(), std::vector<std::string>{"miner.service"});

    manager.terminate();
    manager.waitForFinished(10'000);
}

} // namespace
} // namespace qm
