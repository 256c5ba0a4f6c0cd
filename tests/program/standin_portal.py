#!/usr/bin/python3
"""A stand-in desktop portal for the built program's tests, on the session bus DBUS_SESSION_BUS_ADDRESS
names: `org.freedesktop.portal.Desktop` with the settings portal (Read, ReadAll, SettingChanged) and the
file chooser (version 3, OpenFile, each request's Response), and a control object for the test
(`/org/quillmere/StandIn`, interface `org.quillmere.StandIn`): Change announces a setting, Requests lists
the chooser's open requests, RespondWrongShapes sends a request's Response in every wrong shape of
SHAPES (from the portal's own connection and from a second one, a program of the session), Respond sends
the portal's own answer. Runs until SIGTERM; writes "ready" on stdout once its name is owned.

Usage: standin_portal.py [NAMESPACE KEY BOOLEAN]...   (the settings Read answers at start)
"""
import sys

import dbus
import dbus.lowlevel
import dbus.service

import standin_service

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
CHOOSER = "org.freedesktop.portal.FileChooser"
REQUEST = "org.freedesktop.portal.Request"
CONTROL = "org.quillmere.StandIn"
PROPERTIES = "org.freedesktop.DBus.Properties"

# Each wrong shape of a Response: its signature and its arguments. The first ones are those that made
# QtDBus convert them into the slot's QVariantMap and crash.
SHAPES = [
    ("ua{ss}", [dbus.UInt32(0), {"uris": "file:///tmp"}]),
    ("ai", [[0, 1, 2]]),
    ("aay", [[dbus.ByteArray(b"file:///tmp"), dbus.ByteArray(b"\xff")]]),
    ("uaay", [dbus.UInt32(0), [dbus.ByteArray(b"file:///tmp")]]),
    ("uai", [dbus.UInt32(0), [7]]),
    ("uas", [dbus.UInt32(0), ["file:///tmp"]]),
    ("us", [dbus.UInt32(0), "file:///tmp"]),
    ("uv", [dbus.UInt32(0), dbus.String("file:///tmp", variant_level=1)]),
    ("u", [dbus.UInt32(0)]),
    ("", []),
    ("ia{sv}", [dbus.Int32(0), {"uris": dbus.Array(["file:///tmp"], signature="s", variant_level=1)}]),
    ("sa{sv}", ["0", {"uris": dbus.Array(["file:///tmp"], signature="s", variant_level=1)}]),
    ("ua{sv}s", [dbus.UInt32(0), {"uris": dbus.Array(["file:///tmp"], signature="s", variant_level=1)}, "x"]),
    ("a{sv}u", [{"uris": dbus.Array(["file:///tmp"], signature="s", variant_level=1)}, dbus.UInt32(0)]),
    ("ua{sv}", [dbus.UInt32(0), {"uris": dbus.Array([1, 2], signature="i", variant_level=1)}]),
    ("ua{sv}", [dbus.UInt32(0), {"uris": dbus.String("file:///tmp", variant_level=1)}]),
    ("ua{sv}", [dbus.UInt32(7), {}]),
]


def boolean(text):
    return text in ("1", "true", "on", "yes")


class Request(dbus.service.Object):
    def __init__(self, connection, path, chooser):
        super().__init__(connection, path)
        self.request_path = path
        self.chooser = chooser

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.chooser.requests.pop(self.request_path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, connection, stranger, settings):
        super().__init__(connection, PORTAL_PATH)
        self.bus = connection
        self.stranger = stranger
        self.settings = settings
        self.requests = {}  # path -> Request
        self.opened = 0

    # The settings portal.
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        if (namespace, key) not in self.settings:
            raise dbus.exceptions.DBusException("no such key", name="org.freedesktop.portal.Error.NotFound")
        # The portal answers the value wrapped once more than its type says.
        return dbus.Boolean(self.settings[(namespace, key)], variant_level=2)

    @dbus.service.method(SETTINGS, in_signature="as", out_signature="a{sa{sv}}")
    def ReadAll(self, namespaces):
        answer = {}
        for (namespace, key), value in self.settings.items():
            if not namespaces or namespace in namespaces:
                answer.setdefault(namespace, {})[key] = dbus.Boolean(value, variant_level=1)
        return dbus.Dictionary(answer, signature="sa{sv}")

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    # The file chooser.
    @dbus.service.method(CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
    def OpenFile(self, parent_window, title, options, sender=None):
        token = str(options.get("handle_token", "t%d" % self.opened))
        self.opened += 1
        path = "%s/request/%s/%s" % (PORTAL_PATH, sender[1:].replace(".", "_"), token)
        self.requests[path] = Request(self.bus, path, self)
        return dbus.ObjectPath(path)

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if name == "version":
            return dbus.UInt32(3 if interface == CHOOSER else 1)
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(3 if interface == CHOOSER else 1)}


class Control(dbus.service.Object):
    def __init__(self, connection, portal):
        super().__init__(connection, "/org/quillmere/StandIn")
        self.portal = portal

    @dbus.service.method(CONTROL, in_signature="ssb", out_signature="")
    def Change(self, namespace, key, value):
        self.portal.settings[(namespace, key)] = bool(value)
        self.portal.SettingChanged(namespace, key, dbus.Boolean(value, variant_level=1))

    @dbus.service.method(CONTROL, in_signature="", out_signature="as")
    def Requests(self):
        return list(self.portal.requests)

    @dbus.service.method(CONTROL, in_signature="s", out_signature="u")
    def RespondWrongShapes(self, path):
        sent = 0
        for connection in (self.portal.bus, self.portal.stranger):
            for signature, arguments in SHAPES:
                message = dbus.lowlevel.SignalMessage(path, REQUEST, "Response")
                if signature:
                    message.append(signature=signature, *arguments)
                connection.send_message(message)
                sent += 1
        return sent

    @dbus.service.method(CONTROL, in_signature="suas", out_signature="")
    def Respond(self, path, code, uris):
        message = dbus.lowlevel.SignalMessage(path, REQUEST, "Response")
        message.append(dbus.UInt32(code), {"uris": dbus.Array(uris, signature="s", variant_level=1)},
                       signature="ua{sv}")
        self.portal.bus.send_message(message)


def main():
    settings = {}
    args = sys.argv[1:]
    for i in range(0, len(args) - 2, 3):
        settings[(args[i], args[i + 1])] = boolean(args[i + 2])
    standin_service.use_glib_loop()
    connection = dbus.SessionBus()
    stranger = dbus.bus.BusConnection(dbus.bus.BUS_SESSION)
    portal = Portal(connection, stranger, settings)
    standin_service.serve(connection, PORTAL, portal, Control(connection, portal))


if __name__ == "__main__":
    main()
