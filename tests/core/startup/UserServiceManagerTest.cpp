#include "core/startup/UserServiceManager.h"

#include "support/TempTree.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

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

} // namespace
} // namespace qm
