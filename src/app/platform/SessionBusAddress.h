#pragma once

#include <QString>

namespace qm {

// The session bus address to ask the desktop's portals on, from DBUS_SESSION_BUS_ADDRESS (its "unix:"
// entries only: an "autolaunch:" entry starts dbus-launch, which writes under the home, and
// "unixexec:" starts a program), else "unix:path=$XDG_RUNTIME_DIR/bus" when a socket is there; empty
// when there is none. Reads the environment and one status; opens nothing.
QString sessionBusAddress();

// The bus name and the object path of the desktop's portals on that bus; every portal interface
// (Settings, FileChooser) is asked there.
inline const QString kDesktopPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kDesktopPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace qm
