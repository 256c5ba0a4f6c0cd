#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qm::test {

// A private session bus (`dbus-daemon`) for one test, whose service folder is its own, so nothing
// reaches the real desktop. `started` says whether it runs (no dbus-daemon: the test skips).
// Connections made through `connect` are closed when it goes, before the daemon stops.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The folder the bus starts services from: a `<name>.service` file there makes `name` activatable.
    QString serviceFolder() const { return m_services; }
    // A folder of the bus's own for anything a test writes beside it.
    QString folder() const { return m_folder.path(); }
    // Connects to the bus under the connection name `name`.
    QDBusConnection connect(const QString& name);

    QString address;
    bool started = false;

private:
    QTemporaryDir m_folder;
    QString m_services;
    QProcess m_daemon;
    QStringList m_connections;
};

} // namespace qm::test
