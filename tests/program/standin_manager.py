#!/usr/bin/python3
"""A stand-in for the user's systemd manager, as the real `systemctl --user` reaches it: the name
`org.freedesktop.systemd1` on the session bus DBUS_SESSION_BUS_ADDRESS names (systemctl goes there when
$XDG_RUNTIME_DIR/systemd/private does not answer). It serves what systemctl's stop, start, restart, is-active and
daemon-reload call: the Manager's GetUnit, LoadUnit, StopUnit, StartUnit, RestartUnit, Reload, Subscribe and
Unsubscribe, each unit's and job's properties through org.freedesktop.DBus.Properties, and the
JobRemoved signal a waiting systemctl ends on.

A unit is loaded when its file lies in one of the unit FOLDERs (read at start, at each Reload and, as
systemd loads a unit a job names, at StartUnit); stopping a unit that is not loaded fails as systemd's does.
A control object (`/org/quillmere/StandInManager`, interface `org.quillmere.StandInManager`) gives the
test the record of calls (Record: one line per call, "StopUnit sysupd.service replace"), the units'
states (States: "name active|inactive"), and RefuseStop: a unit whose stops are refused as a unit with
RefuseManualStop= refuses them. Runs until SIGTERM; writes "ready" on stdout once its name is owned.

Usage: standin_manager.py --units FOLDER [--units FOLDER]... [--active UNIT]...
"""
import argparse
import os

import dbus
import dbus.service

import standin_service
from gi.repository import GLib

NAME = "org.freedesktop.systemd1"
PATH = "/org/freedesktop/systemd1"
MANAGER = "org.freedesktop.systemd1.Manager"
UNIT = "org.freedesktop.systemd1.Unit"
SERVICE = "org.freedesktop.systemd1.Service"
JOB = "org.freedesktop.systemd1.Job"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "org.quillmere.StandInManager"


def label(name):
    """A unit's name as systemd writes it in an object path (bus_label_escape)."""
    out = []
    for i, c in enumerate(name.encode()):
        ch = chr(c)
        if (ch.isascii() and ch.isalpha()) or (ch.isdigit() and i > 0):
            out.append(ch)
        else:
            out.append("_%02x" % c)
    return "".join(out)


def error(name, text):
    return dbus.exceptions.DBusException(text, name=name)


class Manager(dbus.service.Object):
    def __init__(self, connection, folders, active):
        super().__init__(connection, PATH)
        self.folders = folders
        self.loaded = set()
        self.active = set(active)
        self.refused = set()
        self.record = []
        self.jobs = 0
        self.units = UnitObjects(connection, self)
        self.read_folders()

    def note(self, line):
        self.record.append(line)

    def file_of(self, name):
        for folder in self.folders:
            if os.path.isfile(os.path.join(folder, name)):
                return os.path.join(folder, name)
        return None

    def read_folders(self):
        self.loaded = {name for folder in self.folders if os.path.isdir(folder)
                       for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name))}
        # What is no longer loaded no longer runs.
        self.active &= self.loaded

    def unit_path(self, name):
        return dbus.ObjectPath("%s/unit/%s" % (PATH, label(name)))

    def name_of(self, path):
        """The unit an object path names: systemd answers for any name, loaded or not."""
        prefix = PATH + "/unit/"
        if not path.startswith(prefix):
            return None
        text, out, i = path[len(prefix):], bytearray(), 0
        while i < len(text):
            if text[i] == "_" and i + 2 < len(text) and all(c in "0123456789abcdef" for c in text[i + 1:i + 3]):
                out.append(int(text[i + 1:i + 3], 16))
                i += 3
            else:
                out.append(ord(text[i]))
                i += 1
        return out.decode(errors="replace")

    def job(self, name, kind):
        self.jobs += 1
        job_id = self.jobs
        job_path = dbus.ObjectPath("%s/job/%d" % (PATH, job_id))

        def done():
            self.JobRemoved(dbus.UInt32(job_id), job_path, name, "done")
            return False

        # After the method's reply: systemctl has subscribed before asking and waits for this.
        GLib.idle_add(done)
        return job_path

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetUnit(self, name):
        self.note("GetUnit %s" % name)
        if name not in self.loaded:
            raise error("org.freedesktop.systemd1.NoSuchUnit", "Unit %s not loaded." % name)
        return self.unit_path(name)

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def LoadUnit(self, name):
        self.note("LoadUnit %s" % name)
        if self.file_of(name):
            self.loaded.add(name)
        return self.unit_path(name)

    @dbus.service.method(MANAGER, in_signature="ss", out_signature="o")
    def StopUnit(self, name, mode):
        self.note("StopUnit %s %s" % (name, mode))
        if name not in self.loaded:
            raise error("org.freedesktop.systemd1.NoSuchUnit", "Unit %s not loaded." % name)
        if name in self.refused:
            raise error("org.freedesktop.systemd1.OnlyByDependency",
                        "Operation refused, unit %s may be requested by dependency only (it is configured "
                        "to refuse manual start/stop)." % name)
        self.active.discard(name)
        return self.job(name, "stop")

    def started(self, name, kind):
        """A start or restart job: the unit's file is loaded, and the unit runs."""
        if not self.file_of(name):
            raise error("org.freedesktop.systemd1.NoSuchUnit", "Unit %s not found." % name)
        self.loaded.add(name)
        self.active.add(name)
        return self.job(name, kind)

    @dbus.service.method(MANAGER, in_signature="ss", out_signature="o")
    def StartUnit(self, name, mode):
        self.note("StartUnit %s %s" % (name, mode))
        return self.started(name, "start")

    @dbus.service.method(MANAGER, in_signature="ss", out_signature="o")
    def RestartUnit(self, name, mode):
        self.note("RestartUnit %s %s" % (name, mode))
        return self.started(name, "restart")

    @dbus.service.method(MANAGER, in_signature="", out_signature="")
    def Reload(self):
        self.note("Reload")
        self.read_folders()

    @dbus.service.method(MANAGER, in_signature="", out_signature="")
    def Subscribe(self):
        pass

    @dbus.service.method(MANAGER, in_signature="", out_signature="")
    def Unsubscribe(self):
        pass

    @dbus.service.signal(MANAGER, signature="uoss")
    def JobRemoved(self, job_id, job, unit, result):
        pass

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary({"Version": dbus.String("252", variant_level=1),
                                "SystemState": dbus.String("running", variant_level=1)}, signature="sv")


class UnitObjects(dbus.service.FallbackObject):
    """Every unit's object below PATH/unit, and every job's below PATH/job (gone once done)."""

    def __init__(self, connection, manager):
        super().__init__(connection, PATH + "/unit")
        self.manager = manager

    def properties(self, path):
        name = self.manager.name_of(path)
        if name is None:
            raise error("org.freedesktop.DBus.Error.UnknownObject", "Unknown object '%s'." % path)
        loaded = name in self.manager.loaded
        active = name in self.manager.active
        return {
            "Id": dbus.String(name),
            "Names": dbus.Array([name], signature="s"),
            "LoadState": dbus.String("loaded" if loaded else "not-found"),
            "ActiveState": dbus.String("active" if active else "inactive"),
            "SubState": dbus.String("running" if active else "dead"),
            "FragmentPath": dbus.String(self.manager.file_of(name) or ""),
            "NeedDaemonReload": dbus.Boolean(False),
            "TriggeredBy": dbus.Array([], signature="s"),
            "Triggers": dbus.Array([], signature="s"),
            "CanStop": dbus.Boolean(name not in self.manager.refused),
            "RefuseManualStop": dbus.Boolean(name in self.manager.refused),
            "Job": dbus.Struct((dbus.UInt32(0), dbus.ObjectPath("/")), signature="uo"),
            "Result": dbus.String("success"),
        }

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v", rel_path_keyword="rel")
    def Get(self, interface, name, rel=None):
        values = self.properties(PATH + "/unit" + rel)
        if name not in values:
            raise error("org.freedesktop.DBus.Error.UnknownProperty", "Unknown property %s." % name)
        return values[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}", rel_path_keyword="rel")
    def GetAll(self, interface, rel=None):
        return dbus.Dictionary(self.properties(PATH + "/unit" + rel), signature="sv")


class Control(dbus.service.Object):
    def __init__(self, connection, manager):
        super().__init__(connection, "/org/quillmere/StandInManager")
        self.manager = manager

    @dbus.service.method(CONTROL, in_signature="", out_signature="as")
    def Record(self):
        return dbus.Array(self.manager.record, signature="s")

    @dbus.service.method(CONTROL, in_signature="", out_signature="as")
    def States(self):
        names = sorted(self.manager.loaded | self.manager.active)
        return dbus.Array(["%s %s" % (n, "active" if n in self.manager.active else "inactive") for n in names],
                          signature="s")

    @dbus.service.method(CONTROL, in_signature="sb", out_signature="")
    def RefuseStop(self, name, refused):
        (self.manager.refused.add if refused else self.manager.refused.discard)(name)

    @dbus.service.method(CONTROL, in_signature="sb", out_signature="")
    def SetActive(self, name, active):
        (self.manager.active.add if active else self.manager.active.discard)(name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--units", action="append", default=[])
    parser.add_argument("--active", action="append", default=[])
    args = parser.parse_args()
    standin_service.use_glib_loop()
    connection = dbus.SessionBus()
    manager = Manager(connection, args.units, args.active)
    standin_service.serve(connection, NAME, manager, Control(connection, manager))


if __name__ == "__main__":
    main()
