/*
 * Runs a session dbus-daemon in a temporary folder. The configuration listens on a socket in that
 * folder, takes services from its own subfolder, and lets any connection own or send to any name
 * and eavesdrop. The constructor starts the daemon and waits until it accepts connections. connect
 * remembers each name so the destructor can close those connections before killing the daemon.
 */
#include "support/PrivateSessionBus.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace qm::test {

PrivateSessionBus::PrivateSessionBus()
{
    m_services = m_folder.filePath(QStringLiteral("services"));
    QDir().mkpath(m_services);
    const QString socket = m_folder.filePath(QStringLiteral("bus.sock"));
    const QByteArray config =
        "<busconfig><type>session</type><listen>unix:path=" + QFile::encodeName(socket) +
        "</listen><servicedir>" + QFile::encodeName(m_services) +
        "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
        "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
        "</busconfig>";
    QFile file(m_folder.filePath(QStringLiteral("bus.conf")));
    // A failed or short write records a test failure, but construction carries on.
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        ADD_FAILURE() << "cannot write the bus configuration";
    file.close();
    address = QStringLiteral("unix:path=") + socket;
    m_daemon.start(QStringLiteral("/usr/bin/dbus-daemon"),
                   {QStringLiteral("--config-file=") + file.fileName(), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile")});
    // This reflects only that the process started, not that the bus is accepting connections.
    started = m_daemon.waitForStarted(10'000);
    // Tries a throwaway "probe" connection every 20 ms for up to 10 s, dropping it each time so
    // the name can be reused. A timeout leaves started true.
    for (int waited = 0; started && waited < 10'000; waited += 20) {
        const bool up = QDBusConnection::connectToBus(address, QStringLiteral("probe")).isConnected();
        QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
        if (up)
            break;
        QThread::msleep(20);
    }
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(10'000);
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    // A name is recorded only once, however often it is connected.
    if (!m_connections.contains(name))
        m_connections.append(name);
    return QDBusConnection::connectToBus(address, name);
}

} // namespace qm::test
