"""A small AT-SPI client over D-Bus (python3-dbus), as a screen reader sees a program: the accessible
tree, names, roles, states, and actions. Every call is timed; a call that takes longer than `limit`
seconds (or fails) raises Unanswered, so a window that stops answering fails the test."""
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
ACTION = "org.a11y.atspi.Action"
COMPONENT = "org.a11y.atspi.Component"
TEXT = "org.a11y.atspi.Text"
PROPERTIES = "org.freedesktop.DBus.Properties"

# The roles this driver looks for (AT-SPI's numbering).
ROLE_DIALOG = 16
ROLE_MENU_ITEM = 35
ROLE_PUSH_BUTTON = 43
ROLE_CHECK_BOX = 7
ROLE_FRAME = 23
ROLE_PAGE_TAB = 37
ROLE_RADIO_BUTTON = 44
ROLE_SLIDER = 51
ROLE_LIST_ITEM = 32
ROLE_STATIC = 116
ROLE_LABEL = 29
ROLE_ALERT = 2

STATE_ENABLED = 8
STATE_FOCUSED = 12
STATE_SHOWING = 25
STATE_VISIBLE = 30
STATE_CHECKED = 4


class Unanswered(Exception):
    pass


class Gone(Exception):
    """The object went away while it was read (a page or a dialog changed): not a failure."""


class Node:
    def __init__(self, client, bus_name, path):
        self.client = client
        self.bus_name = str(bus_name)
        self.path = str(path)

    def __eq__(self, other):
        return isinstance(other, Node) and (self.bus_name, self.path) == (other.bus_name, other.path)

    def __hash__(self):
        return hash((self.bus_name, self.path))

    def call(self, interface, method, *args, signature=None):
        return self.client.call(self.bus_name, self.path, interface, method, args, signature)

    @property
    def name(self):
        return str(self.call(PROPERTIES, "Get", ACCESSIBLE, "Name"))

    @property
    def description(self):
        return str(self.call(PROPERTIES, "Get", ACCESSIBLE, "Description"))

    @property
    def role(self):
        return int(self.call(ACCESSIBLE, "GetRole"))

    def states(self):
        words = self.call(ACCESSIBLE, "GetState")
        bits = set()
        for index, word in enumerate(words):
            for bit in range(32):
                if int(word) & (1 << bit):
                    bits.add(index * 32 + bit)
        return bits

    def children(self):
        return [Node(self.client, b, p) for b, p in self.call(ACCESSIBLE, "GetChildren")]

    def press(self, action=0):
        return bool(self.call(ACTION, "DoAction", dbus.Int32(action)))

    def actions(self):
        return [str(a[0]) for a in self.call(ACTION, "GetActions")]

    def text(self):
        count = int(self.call(PROPERTIES, "Get", TEXT, "CharacterCount"))
        return str(self.call(TEXT, "GetText", dbus.Int32(0), dbus.Int32(count)))

    def extents(self):
        x, y, w, h = self.call(COMPONENT, "GetExtents", dbus.UInt32(0))
        return int(x), int(y), int(w), int(h)

    def focus(self):
        return bool(self.call(COMPONENT, "GrabFocus"))


class Client:
    def __init__(self, address, limit):
        self.bus = dbus.bus.BusConnection(address)
        self.limit = limit
        self.calls = 0
        self.slowest = 0.0

    def call(self, bus_name, path, interface, method, args, signature=None):
        started = time.monotonic()
        try:
            reply = self.bus.call_blocking(bus_name, path, interface, method, signature, args,
                                           timeout=self.limit)
        except dbus.exceptions.DBusException as error:
            # An object gone meanwhile: Qt answers for it as for a path it never had.
            if error.get_dbus_name() in ("org.freedesktop.DBus.Error.UnknownObject",
                                         "org.freedesktop.DBus.Error.UnknownMethod",
                                         "org.freedesktop.DBus.Error.UnknownInterface") or \
                    "was not found in object" in (error.get_dbus_message() or ""):
                raise Gone(path)
            raise Unanswered("%s.%s on %s: %s" % (interface, method, path, error.get_dbus_message()))
        took = time.monotonic() - started
        self.calls += 1
        self.slowest = max(self.slowest, took)
        if took > self.limit:
            raise Unanswered("%s.%s on %s took %.1f s" % (interface, method, path, took))
        return reply

    def applications(self):
        root = Node(self, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        return root.children()


def walk(node, showing_only=True, depth=0, limit_depth=60):
    """Every node under `node` (itself first) that shows, depth first."""
    yield node, depth
    if depth >= limit_depth:
        return
    try:
        children = node.children()
    except Gone:
        return
    for child in children:
        try:
            if showing_only and STATE_SHOWING not in child.states():
                continue
        except Gone:
            continue
        yield from walk(child, showing_only, depth + 1, limit_depth)
