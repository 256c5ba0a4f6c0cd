"""What every stand-in service on the private session bus shares: it owns its well-known name, says
"ready" on its standard output once it does, and serves until SIGTERM."""
import signal

import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


def use_glib_loop():
    """Makes GLib's main loop the one dbus-python connections use; call before making any."""
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)


def serve(connection, name, *objects):
    """Owns `name` on `connection`, says "ready" and serves until SIGTERM; `objects` (the exported
    objects) are kept alive until then."""
    owned = dbus.service.BusName(name, connection, do_not_queue=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    del owned, objects
