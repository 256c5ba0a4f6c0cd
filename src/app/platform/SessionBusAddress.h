#pragma once

#include <QString>

namespace qm {

// The session bus address to ask the desktop's portals on, from DBUS_SESSION_BUS_ADDRESS (its "unix:"
// entries only: an "autolaunch:" entry starts dbus-launch, which writes under the home, and
// "unixexec:" starts a program), else "unix:path=$XDG_RUNTIME_DIR/bus" when a socket is there; empty
// when there is none. Reads the environment and one status; opens nothing.
QString sessionBusAddress();

} // namespace qm
