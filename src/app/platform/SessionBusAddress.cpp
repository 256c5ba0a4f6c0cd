/*
 * Picks a Unix-socket session bus address: the "unix:" entries of DBUS_SESSION_BUS_ADDRESS joined
 * with ';', else the runtime folder's bus socket, else empty.
 */
#include "app/platform/SessionBusAddress.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace qm {

QString sessionBusAddress()
{
    QStringList usable;
    const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    for (const QString& entry : given.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (entry.startsWith(QLatin1String("unix:")))
            usable.append(entry);
    }
    if (!usable.isEmpty())
        return usable.join(QLatin1Char(';'));

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // A runtime folder that is unset or relative is not used.
    if (!runtime.startsWith('/'))
        return {};
    const QByteArray socket = runtime + "/bus";
    struct stat status
    {
    };
    // Only an existing socket counts; a missing entry or an ordinary file gives an empty address.
    if (::stat(socket.constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return {};
    return QStringLiteral("unix:path=") + QFile::decodeName(socket);
}

} // namespace qm
