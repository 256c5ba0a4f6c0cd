#!/usr/bin/python3
"""Drives the built Quillmere as a user does, in a private desktop session (session.py): its own main
and QML, the software renderer, a generated home, a private session bus with the stand-in portal
(standin_portal.py) and an accessibility registry, through which this script reads the window and
presses its controls as a screen reader does; keys go through the X server (xdotool).

The walk: every module's main path (Smart Scan, Cleanup, Privacy: scan, clean, Undo; Malware and Files:
scan; Space Lens and Files: the desktop's folder chooser, answered first with Responses of every wrong
shape, from the portal and from another program of the session, then with the portal's own answer),
the Uninstall sheet opened and closed OPENINGS times, the confirmation dialogs opened and cancelled,
the desktop's high contrast and reduce motion turned on and off while it runs (followed: the window's
pixels change, and change back), and Ctrl+Q, after which the program must end within EXIT_LIMIT.

Each clean is judged on disk (disk.py) against the generator's manifest: its named items and every other
entry that left the home lie in the Trash under an info file naming their place, nothing else changed;
after the Undo the home and the Trash are as before. Malware runs against a stand-in user manager
(standin_manager.py) reached by the real systemctl: the starter's unit is stopped, then reloaded and
started again by the Undo; a second time the manager refuses the stop and the walk expects the alert.
A Malware pass of its own takes the user's drop-in for a package's user unit and the miner it starts:
the package's unit is stopped, started again once the manager reloaded without the drop-in, restarted
after the Undo, and its file and enable link stay as they were.
The administrator's application (a system menu entry, its folder owned by nobody) has its sheet opened,
or SKIP says why it could not be made.

With --long-lists the home holds lists longer than a window (generate.py --long-lists) and the keyboard
part comes first: on each list page the focus is put on a row, and after each of LIST_KEYS the object the
registry says has the focus must exist, lie inside the window and have a name.

Fails on a crash, a hang, a window query or key not answered within LIMIT seconds (measured here), a
failure alert it did not expect (with its words), what the disk shows, and a warning of QtDBus or QML on
the program's stderr.
Usage: walk_program.py SOURCE_DIR PROGRAM [--openings N] [--limit SECONDS] [--keep] [--only PARTS]
       [--preload LIBRARY] [--long-lists]"""
import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atspi  # noqa: E402
import dbus  # noqa: E402
from disk import Disk, shown  # noqa: E402
from disk import entry as disk_entry  # noqa: E402
from session import Session, SessionError  # noqa: E402

EXIT_LIMIT = 15  # seconds from Ctrl+Q to the end of the process
A11Y = "org.gnome.desktop.a11y.interface"
GNOME = "org.gnome.desktop.interface"

# Lines of the program's stderr that fail the run: QtDBus's and QML's warnings, and Qt's own.
WARNING_MARKS = ("QDBus", "qt.dbus", "QtDBus", ".qml:", "qrc:", "QML", "TypeError", "ReferenceError",
                 "Binding loop", "Unregistered", "Could not subscribe", "Refused a bus signal",
                 "QObject::", "qt.accessibility")
# Application icons of the generated home are text, not images: the image provider's failure for them
# is the home's, not the program's.
TOLERATED = ("Failed to get image from provider: image://appicon/",)


# The keys of a list page, in the order the keyboard part presses them (xdotool's name, as said).
LIST_KEYS = [("Down", "Down"), ("End", "End"), ("Home", "Home"), ("Next", "Page Down"), ("Prior", "Page Up"),
             ("Up", "Up"), ("Tab", "Tab"), ("shift+Tab", "Shift+Tab")]


class WalkFailure(Exception):
    pass


class Walk:
    def __init__(self, session, limit):
        self.session = session
        self.limit = limit
        self.client = atspi.Client(session.a11y_address, limit)
        self.frame = None
        self.sidebar = []
        self.log = []
        self.sheet_openings = 0
        self.dialog_openings = 0
        self.key_waits = []
        self.portal = dbus.bus.BusConnection(session.bus_address)
        self.disk = Disk(session.home)
        self.named = session.manifest["modules"]
        self.figures = []  # (module, entries moved out, entries back)
        self.list_keys_pressed = 0

    def note(self, text):
        stamp = "%7.1f" % (time.monotonic() - self.started)
        print("%s %s" % (stamp, text), flush=True)

    # Reading the window.
    def alive(self):
        if self.session.program.poll() is not None:
            raise WalkFailure("the program ended (status %s)" % self.session.program.returncode)

    def nodes(self):
        self.alive()
        return [node for node, _ in atspi.walk(self.frame)]

    def find(self, name=None, role=None, starts=None, inside=None):
        for node, _ in atspi.walk(inside or self.frame):
            try:
                if role is not None and node.role != role:
                    continue
                label = node.name
            except atspi.Gone:
                continue
            if name is not None and label != name:
                continue
            if starts is not None and not (label == starts.rstrip() or label.startswith(starts)):
                continue
            return node
        return None

    def wait_for(self, what, found, seconds=None):
        """Waits until `found()` gives something (polling the window) and returns it."""
        deadline = time.monotonic() + (seconds or self.limit * 2)
        while True:
            self.alive()
            try:
                result = found()
            except atspi.Gone:
                result = None
            if result:
                return result
            if time.monotonic() > deadline:
                raise WalkFailure("never came: %s" % what)
            time.sleep(0.1)

    def button(self, name=None, starts=None, inside=None, seconds=None):
        what = "the button %r" % (name or starts + "…")
        return self.wait_for(what, lambda: self.find(name, atspi.ROLE_PUSH_BUTTON, starts, inside), seconds)

    def press(self, node):
        actions = node.actions()
        node.press(actions.index("Press") if "Press" in actions else 0)

    def press_button(self, name=None, starts=None, seconds=None):
        for _ in range(3):
            node = self.button(name, starts, seconds=seconds)
            try:
                self.press(node)
                return node
            except atspi.Gone:
                continue  # the page was redrawn between finding the button and pressing it
        raise WalkFailure("the button %r kept going away" % (name or starts))

    def dialog(self, seconds=None):
        return self.wait_for("a dialog", lambda: self.find(role=atspi.ROLE_DIALOG), seconds)

    def no_dialog(self):
        self.wait_for("the dialog to close", lambda: self.find(role=atspi.ROLE_DIALOG) is None)

    def words(self, node):
        """What a dialog says: the names of everything in it, its title first."""
        said = [node.name]
        for child, _ in atspi.walk(node):
            try:
                if child.name and child.name not in said:
                    said.append(child.name)
            except atspi.Gone:
                continue
        return " | ".join(said)

    def no_alert(self, where):
        """Fails, with its words, when a popup the walk did not open is up: nobody presses behind it."""
        dialog = self.find(role=atspi.ROLE_DIALOG)
        if dialog is not None:
            raise WalkFailure("%s: the program said: %s" % (where, self.words(dialog)))

    def go(self, module):
        self.alive()
        self.no_alert("before going to %s" % module)
        if not self.sidebar:
            self.sidebar = {node.name: node for node in self.frame.children()
                            if node.role == atspi.ROLE_PUSH_BUTTON}
        if module not in self.sidebar:
            raise WalkFailure("no sidebar entry %r" % module)
        self.press(self.sidebar[module])

    def tab(self, name):
        node = self.wait_for("the tab %r" % name, lambda: self.find(name, atspi.ROLE_RADIO_BUTTON))
        self.press(node)

    # Keys through the X server.
    def key(self, *keys):
        """Sends `keys` through the X server to the program's window (xdotool's names)."""
        window = self.window_id()
        started = time.monotonic()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.session.environment(),
                       check=True, timeout=self.limit)
        subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), env=self.session.environment(),
                       check=True, timeout=self.limit)
        self.key_waits.append(time.monotonic() - started)

    def window_id(self):
        if not getattr(self, "_window", None):
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                     str(self.session.program.pid), "--name", "Quillmere"], env=self.session.environment(), capture_output=True,
                                    text=True, timeout=self.limit)
            ids = result.stdout.split()
            if not ids:
                raise WalkFailure("the program's window is not on the X server")
            self._window = ids[-1]
        return self._window

    def screenshot(self):
        result = subprocess.run(["import", "-display", self.session.display, "-window", "root", "-depth", "8",
                                 "rgb:-"], env=self.session.environment(), capture_output=True,
                                timeout=self.limit * 4)
        if result.returncode != 0 or not result.stdout:
            raise WalkFailure("no screenshot: %s" % result.stderr.decode(errors="replace"))
        return result.stdout

    @staticmethod
    def differing(a, b):
        count = 0
        for i in range(0, min(len(a), len(b)) - 2, 3):
            if a[i:i + 3] != b[i:i + 3]:
                count += 1
        return count

    # The stand-in portal.
    def control(self, method, *args, signature=None):
        return self.portal.call_blocking("org.freedesktop.portal.Desktop", "/org/quillmere/StandIn",
                                         "org.quillmere.StandIn", method, signature, args, timeout=self.limit)

    # The walk's parts.
    def start(self):
        self.started = time.monotonic()
        def program():
            try:
                return next((a for a in self.client.applications() if a.name == "Quillmere"), None)
            except atspi.Unanswered:
                return None  # the registry, still starting, let a call go unanswered: asked again

        app = self.wait_for("the program on the accessibility bus", program, seconds=60)
        self.frame = self.wait_for("the window", lambda: next(
            (c for c in app.children() if c.role == atspi.ROLE_FRAME), None), seconds=60)
        self.note("window up")

    def clean_and_undo(self, module, clean_name="Clean ", before_undo=None, alert=None, kept=()):
        """Presses the page's clean button (its name starts with `clean_name`), opens and cancels its
        confirmation a few times, confirms, waits for Undo and presses it. The disk is judged after the
        clean and after the Undo (disk.py): the module's named items, less those `kept`, must be in the
        Trash. A failure alert fails the walk with its words, unless it says `alert`: then it is closed
        and the walk goes on."""
        for _ in range(3):
            self.press_button(starts=clean_name)
            dialog = self.dialog()
            self.dialog_openings += 1
            self.press(self.button("Cancel", inside=dialog))
            self.no_dialog()
        self.press_button(starts=clean_name)
        dialog = self.dialog()
        self.dialog_openings += 1
        confirm = self.wait_for("the dialog's confirmation", lambda: next(
            (n for n, _ in atspi.walk(dialog) if n.role == atspi.ROLE_PUSH_BUTTON and n.name != "Cancel"), None))
        self.note("%s: %s (%s)" % (module, dialog.name, confirm.name))
        asked = dialog.name
        before = self.disk.before()
        self.press(confirm)
        said = self.after_clean(module, asked, alert)
        if alert and (said is None or alert not in said):
            raise WalkFailure("%s: the clean did not say %r (it said: %s)" % (module, alert, said))
        named = [item for item in self.named[module] if item not in kept]
        problems, gone, records = self.disk.judge_clean(named, before, kept)
        if problems:
            raise WalkFailure("%s: %s" % (module, "; ".join(problems)))
        if before_undo:
            before_undo()
        self.press_button("Undo")
        self.wait_for("the undo to end", lambda: self.find("Undo", atspi.ROLE_PUSH_BUTTON) is None or
                      self.find(role=atspi.ROLE_DIALOG), 120)
        self.no_alert("%s, after the Undo" % module)
        problems, back = self.disk.judge_undo(before, gone)
        if problems:
            raise WalkFailure("%s: %s" % (module, "; ".join(problems)))
        self.figures.append((module, len(gone), back))
        self.note("%s: cleaned (%d entries into the Trash under %d records: %s) and undone (%d back)" %
                  (module, len(gone), len(records), shown(records.values()), back))

    def after_clean(self, module, asked, alert):
        """Waits for the clean's end (Undo offered, or a popup other than the confirmation `asked`);
        returns the words of an expected alert, after closing it."""
        def ended():
            popups = [d for d in self.dialogs() if d.name != asked]
            if popups:
                return popups[0]
            if self.find(role=atspi.ROLE_DIALOG) is None and self.find("Undo", atspi.ROLE_PUSH_BUTTON):
                return True
            return None

        found = self.wait_for("the clean to end", ended, 120)
        if found is True:
            return None
        said = self.words(found)
        if not alert or alert not in said:
            raise WalkFailure("%s: the program said: %s" % (module, said))
        self.note("%s: the expected alert: %s" % (module, said))
        self.press(self.wait_for("the alert's button", lambda: next(
            (n for n, _ in atspi.walk(found) if n.role == atspi.ROLE_PUSH_BUTTON), None)))
        self.no_dialog()
        self.button("Undo", seconds=120)
        return said

    def toggle_twice(self, check=None):
        """Turns a check box (the first the page offers unless given) off and on (and leaves it on)."""
        check = check or self.wait_for("a check box", lambda: self.find(role=atspi.ROLE_CHECK_BOX))
        turns = 2 if atspi.STATE_CHECKED in check.states() else 3  # it ends selected
        for _ in range(turns):
            before = atspi.STATE_CHECKED in check.states()
            check.press(check.actions().index("Toggle"))
            self.wait_for("the check box to turn", lambda: (atspi.STATE_CHECKED in check.states()) != before)

    def smart_scan(self):
        self.go("Smart Scan")
        self.button("Clean", seconds=120)
        self.toggle_twice()
        self.clean_and_undo("Smart Scan")

    def cleanup(self):
        self.go("Cleanup")
        self.press_button("Scan for junk")
        self.press_button("Select all", seconds=120)
        self.toggle_twice()
        self.clean_and_undo("Cleanup", before_undo=self.empty_trash_cancelled)

    def empty_trash_cancelled(self):
        """Opens the Trash card's confirmation (the Trash holds what was just cleaned) and cancels it."""
        for _ in range(3):
            self.press_button("Empty Trash")
            dialog = self.dialog()
            self.dialog_openings += 1
            self.press(self.button("Cancel", inside=dialog))
            self.no_dialog()

    def about(self, times=10):
        """Opens the About panel from the program's menu and closes it with Escape."""
        menu = self.wait_for("the program's menu", lambda: next(
            (n for n in self.frame.children()[0].children() if n.role == atspi.ROLE_MENU_ITEM and n.name == "Quillmere"),
            None))
        for _ in range(times):
            self.press(menu)
            item = self.wait_for("the About item", lambda: next(
                (n for n, _ in atspi.walk(self.frame) if n.role == atspi.ROLE_MENU_ITEM and n.name == "About Quillmere"),
                None))
            # A menu's items take keys only (they offer no press action): the item is given the focus
            # and Return chooses it.
            item.press(item.actions().index("SetFocus"))
            self.wait_for("the About item's focus", lambda: atspi.STATE_FOCUSED in item.states())
            self.key("Return")
            panel = self.dialog()
            if "About" not in panel.name:
                raise WalkFailure("the menu's first item opened %r, not the About panel" % panel.name)
            self.dialog_openings += 1
            self.key("Escape")
            self.no_dialog()
        self.note("About: opened and closed %d times" % times)

    def privacy(self):
        self.go("Protection")
        self.tab("Privacy")
        self.press_button("Scan browsers")
        # A browser's history, the item the generator names for Privacy.
        check = self.wait_for("Chrome's history", lambda: self.find("Google Chrome: History", atspi.ROLE_CHECK_BOX),
                              120)
        check.press(check.actions().index("Toggle"))
        self.clean_and_undo("Privacy", "Clear selected")

    # The stand-in user manager.
    def manager(self, method, *args, signature=None):
        return self.portal.call_blocking("org.freedesktop.systemd1", "/org/quillmere/StandInManager",
                                         "org.quillmere.StandInManager", method, signature, args, timeout=self.limit)

    def unit_state(self, name):
        states = dict(str(line).split(" ", 1) for line in self.manager("States"))
        return states.get(name, "not loaded")

    def at(self, description, items):
        """Whether a finding's spoken figures name one of `items` (paths in the home) as its place: the
        place, then its size or nothing."""
        places = [" " + os.path.join(self.session.home, item) for item in items]
        return any(description.endswith(place) or place + ", " in description for place in places)

    def finding_check(self, item):
        """The check box of the finding at `item` (a path in the home)."""
        for node, _ in atspi.walk(self.frame):
            try:
                if node.role == atspi.ROLE_CHECK_BOX and self.at(node.description, [item]):
                    return node
            except atspi.Gone:
                continue
        return None

    def malware_scan(self, module, chosen=None):
        """Scans and selects the findings at the first `chosen` of the module's named items (all of them
        unless given): the first is turned off and on, each other turned on where choosing the first has
        not. No finding outside the named items may end selected."""
        named = self.named[module]
        items = named[:chosen]
        # After an Undo the page scans again by itself: its button comes back when that scan ends.
        self.press_button(starts="Scan", seconds=120)
        self.wait_for("the scan's findings", lambda: self.find("Scan again", atspi.ROLE_PUSH_BUTTON) and
                      self.find(role=atspi.ROLE_CHECK_BOX), 120)
        checks = [self.wait_for("the finding at " + item, lambda item=item: self.finding_check(item))
                  for item in items]
        self.toggle_twice(checks[0])
        for check in checks[1:]:
            if atspi.STATE_CHECKED not in check.states():
                check.press(check.actions().index("Toggle"))
                self.wait_for("the check box to turn", lambda: atspi.STATE_CHECKED in check.states())
        others = [node.description for node, _ in atspi.walk(self.frame)
                  if node.role == atspi.ROLE_CHECK_BOX and atspi.STATE_CHECKED in node.states()
                  and not self.at(node.description, named)]
        if others:
            raise WalkFailure("%s: selected beside %s: %s" % (module, ", ".join(named), "; ".join(others)))

    def malware(self):
        """Cleans and undoes the findings against the stand-in user manager: the starter's unit is
        stopped before its files go and started again after the Undo. Then again with the manager
        refusing that stop: the alert says so, every finding with a unit stays, the rest is undone."""
        self.go("Protection")
        self.tab("Malware")
        starter = self.session.manifest["units"]["starter"]
        self.malware_scan("Malware", 1)
        seen = len(self.manager("Record"))

        def stopped():
            # Stopped, and forgotten once the manager reloaded without its file.
            if self.unit_state(starter) == "active":
                raise WalkFailure("Malware: %s is %s after the clean" % (starter, self.unit_state(starter)))

        self.clean_and_undo("Malware", "Move to Trash", before_undo=stopped)
        record = [str(line) for line in self.manager("Record")[seen:]]
        self.note("Malware: the user manager's record: " + "; ".join(record))
        order = ["StopUnit %s replace" % starter, "Reload", "Reload", "StartUnit %s replace" % starter]
        at = 0
        for line in record:
            if at < len(order) and line == order[at]:
                at += 1
        if at < len(order) or self.unit_state(starter) != "active":
            raise WalkFailure("Malware: the user manager was not asked to stop, reload, reload and start %s "
                              "(it was asked: %s; the unit is %s)" % (starter, "; ".join(record),
                                                                      self.unit_state(starter)))
        self.manager_record = record
        self.manager("RefuseStop", starter, True, signature="sb")
        self.malware_scan("Malware", 1)
        # The unit's file stays; its program, a finding of its own, goes.
        folder = self.session.manifest["units"]["folder"] + "/"
        self.clean_and_undo("Malware", "Move to Trash", alert="couldn't be stopped, so it was left in place",
                            kept=[item for item in self.named["Malware"] if item.startswith(folder)])
        self.manager("RefuseStop", starter, False, signature="sb")
        if self.unit_state(starter) != "active":
            raise WalkFailure("Malware: %s is %s after a refused stop" % (starter, self.unit_state(starter)))

    def malware_drop_in(self):
        """Cleans and undoes the user's drop-in that starts a miner from a package's user unit, and the
        miner: the package's unit is stopped, the manager reloaded without the drop-in and the unit
        started again (it runs on, its file untouched); the Undo puts both back, reloads and restarts it."""
        package = self.session.manifest["units"].get("package")
        if not package:
            raise WalkFailure("Malware drop-in: the generated home has no drop-in for a package's unit")
        unit = package["unit"]
        unit_file = os.path.join(package["folder"], unit)

        def package_files():
            return {path: disk_entry(path) for path in
                    (unit_file, os.path.join(package["folder"], "gnome-session.target.wants", unit))}

        files = package_files()
        self.go("Protection")
        self.tab("Malware")
        if self.unit_state(unit) != "active":
            raise WalkFailure("Malware drop-in: %s is %s before the clean" % (unit, self.unit_state(unit)))
        self.malware_scan("Malware drop-in")
        seen = len(self.manager("Record"))
        after_clean = []

        def cleaned():
            after_clean.extend(str(line) for line in self.manager("Record")[seen:])
            if self.unit_state(unit) != "active":
                raise WalkFailure("Malware drop-in: %s is %s after its drop-in went" % (unit, self.unit_state(unit)))

        self.clean_and_undo("Malware drop-in", "Move to Trash", before_undo=cleaned)
        record = [str(line) for line in self.manager("Record")[seen:]]
        undo = record[len(after_clean):]
        self.note("Malware drop-in: the user manager's record: " + "; ".join(record))
        for when, lines, order in [
                ("the clean", after_clean, ["StopUnit %s replace" % unit, "Reload", "StartUnit %s replace" % unit]),
                ("the Undo", undo, ["Reload", "RestartUnit %s replace" % unit])]:
            at = 0
            for line in lines:
                if at < len(order) and line == order[at]:
                    at += 1
            if at < len(order):
                raise WalkFailure("Malware drop-in: the user manager was not asked, in %s: %s (it was asked: %s)"
                                  % (when, "; ".join(order), "; ".join(lines)))
        if self.unit_state(unit) != "active":
            raise WalkFailure("Malware drop-in: %s is %s after the Undo" % (unit, self.unit_state(unit)))
        if package_files() != files:
            raise WalkFailure("Malware drop-in: the package's unit or its link changed: %s" % unit_file)
        self.drop_in_record = record

    def chooser(self, module, tab=None):
        """Opens the desktop's folder chooser; answers it with every wrong shape, then cancels it."""
        self.go(module)
        if tab:
            self.tab(tab)
        before = set(self.control("Requests"))
        self.press_button("Choose…")
        request = self.wait_for("the portal's request", lambda: next(
            (r for r in self.control("Requests") if r not in before), None))
        sent = int(self.control("RespondWrongShapes", request))
        time.sleep(1)
        self.alive()
        # Still waiting for the portal's own answer: the chooser's button answers.
        self.button("Choose…")
        self.control("Respond", request, dbus.UInt32(1), dbus.Array([], signature="s"))
        self.note("%s: the chooser took %d answers of wrong shapes and its cancel" % (module, sent))
        self.wrong_shapes = getattr(self, "wrong_shapes", 0) + sent

    def files(self):
        self.go("Files")
        self.tab("Duplicates")
        self.press_button("Scan")
        self.clean_and_undo("Duplicates", "Move to Trash")

    def admin_application(self):
        """Opens and closes the sheet of the application the administrator installed (its folder owned
        by another user); where the generator could not make one, says SKIP and why."""
        admin = self.session.manifest["admin_app"]
        if admin["skip"]:
            print("SKIP: the administrator's application %s: %s" % (admin["name"], admin["skip"]), flush=True)
            return
        self.go("Applications")
        row = self.wait_for("the row of %s" % admin["name"], lambda: self.find(
            admin["name"], atspi.ROLE_PUSH_BUTTON), 120)
        self.press(row)
        sheet = self.dialog()
        # The administrator's road, not the sheet of an application Quillmere leaves installed: its
        # banner, its own reveal button and an Uninstall that asks for the password.
        try:
            self.wait_for("the administrator's sheet", lambda: admin["name"] in self.words(sheet) and
                          "needs administrator rights" in self.words(sheet) and
                          self.find("Show in File Manager instead", atspi.ROLE_PUSH_BUTTON, inside=sheet) and
                          self.find("Uninstall", atspi.ROLE_PUSH_BUTTON, inside=sheet), 10)
        except WalkFailure:
            raise WalkFailure("the sheet of %s says: %s" % (admin["name"], self.words(sheet)))
        self.note("Applications: the sheet of %s (installed by the administrator): %s" %
                  (admin["name"], self.words(sheet)))
        self.press(self.button("Cancel", inside=sheet))
        self.no_dialog()

    def applications(self, openings):
        self.go("Applications")
        # A row says the application's identifier, version and size ("vim, v9.0.1378, 250 KB").
        row_text = re.compile(r"^[\w.+-]+, (v\S+, )?[\d.,]+ (B|KB|MB|GB)$")
        row = self.wait_for("an application's row", lambda: next(
            (n for n in self.nodes() if n.role == atspi.ROLE_PUSH_BUTTON and row_text.match(n.description)), None),
            120)
        self.note("Applications: opening the sheet of %s %d times" % (row.name, openings))
        slowest = 0.0
        for i in range(openings):
            started = time.monotonic()
            self.press(row)
            dialog = self.dialog()
            if i % 50 == 0:
                self.uninstall_cancelled(dialog)
            cancel = self.button("Cancel", inside=dialog)
            self.press(cancel) if i % 2 == 0 else self.key("Escape")
            self.no_dialog()
            self.sheet_openings += 1
            slowest = max(slowest, time.monotonic() - started)
        self.note("Applications: the sheet opened and closed %d times (slowest round %.2f s)" %
                  (self.sheet_openings, slowest))

    def uninstall_cancelled(self, sheet):
        """Asks the open sheet to uninstall and cancels its confirmation; the sheet stays."""
        self.press(self.button("Uninstall", inside=sheet))
        confirmation = self.wait_for("the uninstall's confirmation", lambda: next(
            (n for n in self.dialogs() if n != sheet), None))
        self.dialog_openings += 1
        self.press(self.button("Cancel", inside=confirmation))
        self.wait_for("the confirmation to close", lambda: len(self.dialogs()) == 1)

    # The keyboard in long lists.
    def focused(self):
        """The object a screen reader is told has the keyboard focus: the deepest showing object whose
        state says focused (an object around it may say so too), or None."""
        found, depth = None, -1
        for node, level in atspi.walk(self.frame):
            try:
                if atspi.STATE_FOCUSED in node.states() and level > depth:
                    found, depth = node, level
            except atspi.Gone:
                continue
        return found

    def focus_after(self, page, key):
        """Waits, after `key`, for a focused object inside the window with a name, and returns its name;
        fails naming the page and the key when there is none."""
        time.sleep(0.3)  # the key's own handling, before a focus that only seems to remain is read
        frame = self.frame.extents()
        seen = {}

        def named_inside():
            node = self.focused()
            if node is None:
                seen["what"] = "no object has the keyboard focus"
                return None
            x, y, w, h = node.extents()
            name = node.name
            if w <= 0 or h <= 0 or x < frame[0] or y < frame[1] or x + w > frame[0] + frame[2] or \
                    y + h > frame[1] + frame[3]:
                seen["what"] = "the focus is on %r at %s, outside the window at %s" % (name, (x, y, w, h), frame)
                return None
            if not name.strip():
                seen["what"] = "the focus is on an object without a name (role %d)" % node.role
                return None
            return name

        try:
            return self.wait_for("the focus", named_inside)
        except WalkFailure:
            raise WalkFailure("keyboard, %s: after %s %s" % (page, key, seen.get("what", "the window did not answer")))

    def list_keys(self, page, row, seconds=120, below=False, longer=False):
        """Puts the keyboard focus on the first row `row(node)` accepts, then presses each of LIST_KEYS;
        after every key an object inside the window, with a name, has the focus. With `below`, the row
        may lie below the page's view (its scroll brings it in once focused). With `longer`, the list
        must be longer than its view: End lands on a row the view had not made before."""
        def first_row():
            for node, _ in atspi.walk(self.frame, showing_only=not below):
                try:
                    if row(node):
                        return node
                except atspi.Gone:
                    continue
            return None

        for _ in range(5):
            start = self.wait_for("a row of %s" % page, first_row, seconds)
            try:
                start_name = start.name  # read now: the list may release the row once it scrolls
                start.focus()
                self.wait_for("the focus on a row of %s" % page, lambda: atspi.STATE_FOCUSED in start.states())
                break
            except (atspi.Gone, WalkFailure):
                time.sleep(1)  # the list was made again meanwhile (its rows measured): its new row is taken
        else:
            raise WalkFailure("keyboard, %s: no row kept the focus it was given" % page)
        made = set()
        for node, _ in atspi.walk(self.frame) if longer else ():
            try:
                made.add(node.name)
            except atspi.Gone:
                continue
        landed = []
        for key, said in LIST_KEYS:
            self.key(key)
            name = self.focus_after(page, said)
            landed.append("%s: %s" % (said, name))
            self.list_keys_pressed += 1
            if longer and said == "End" and name in made:
                raise WalkFailure("keyboard, %s: the list fits its view (End went to %r, a row shown "
                                  "before): the long list proves nothing" % (page, name))
        self.note("keyboard, %s: from %s, %s" % (page, start_name, "; ".join(landed)))

    def keyboard(self):
        """The row keys and Tab in every list page over the long-list home (generate.py --long-lists):
        Large & Old and Space Lens over its folder of files, Duplicates over its groups, Applications
        over its menu entries, and Cleanup's, Privacy's, Malware's and Performance's lists."""
        long = self.session.manifest.get("long_lists")
        if not long:
            raise WalkFailure("keyboard: the home was generated without its long lists")
        folder = long["folder"]
        check_named = lambda start: lambda node: node.role == atspi.ROLE_CHECK_BOX and node.name.startswith(start)
        self.go("Files")
        self.tab("Large & Old")
        # The smallest minimum the search offers (10 MB), below every file of the long folder.
        slider = self.wait_for("the minimum size", lambda: self.find(role=atspi.ROLE_SLIDER))
        slider.focus()
        self.wait_for("the focus on the minimum size", lambda: atspi.STATE_FOCUSED in slider.states())
        self.key(*(["Left"] * 20))
        self.press_button("Scan")
        self.list_keys("Large & Old", check_named("recording-"), longer=True)
        self.tab("Duplicates")
        self.press_button("Scan")
        self.list_keys("Duplicates", check_named("scan-"), longer=True)
        self.go("Applications")
        self.list_keys("Applications", lambda node: node.role == atspi.ROLE_PUSH_BUTTON and
                       node.name.startswith("Tool "), longer=True)
        self.go("Space Lens")
        before = set(self.control("Requests"))
        self.press_button("Choose…")
        request = self.wait_for("the portal's request", lambda: next(
            (r for r in self.control("Requests") if r not in before), None))
        self.control("Respond", request, dbus.UInt32(0), dbus.Array(["file://" + folder], signature="s"))
        self.list_keys("Space Lens", lambda node: node.role == atspi.ROLE_PUSH_BUTTON and
                       node.name.startswith("recording-"), longer=True)
        self.go("Cleanup")
        self.press_button("Scan for junk")
        self.button("Select all", seconds=120)
        self.list_keys("Cleanup", lambda node: node.role == atspi.ROLE_CHECK_BOX)
        self.go("Protection")
        self.tab("Privacy")
        self.press_button("Scan browsers")
        self.list_keys("Privacy", lambda node: node.role == atspi.ROLE_CHECK_BOX and ": " in node.name)
        self.tab("Malware")
        self.press_button(starts="Scan")
        self.wait_for("the scan's findings", lambda: self.find("Scan again", atspi.ROLE_PUSH_BUTTON), 120)
        self.list_keys("Malware", lambda node: node.role == atspi.ROLE_CHECK_BOX)
        self.go("Performance")
        # The login items lie below the statistics and the maintenance card.
        self.list_keys("Performance", lambda node: node.role == atspi.ROLE_PUSH_BUTTON and
                       node.name.startswith("Disable "), below=True)

    def dialogs(self):
        return [n for n, _ in atspi.walk(self.frame) if n.role == atspi.ROLE_DIALOG]

    def settings_followed(self):
        self.go("Smart Scan")
        time.sleep(1)
        self.control("Change", GNOME, "enable-animations", False)
        time.sleep(1.5)
        quiet = self.screenshot()
        time.sleep(0.5)
        noise = self.differing(quiet, self.screenshot())
        self.control("Change", A11Y, "high-contrast", True)
        changed = self.wait_for("the high-contrast palette", lambda: (
            lambda shot: shot if self.differing(quiet, shot) > noise + 20000 else None)(self.screenshot()))
        moved = self.differing(quiet, changed)
        self.note("settings: high contrast on changed %d pixels (resting noise %d)" % (moved, noise))
        self.control("Change", A11Y, "high-contrast", False)
        # Back to the usual palette: what still differs is what changed meanwhile (figures), a small part.
        back = self.wait_for("the usual palette again", lambda: (
            lambda shot: shot if self.differing(quiet, shot) < moved // 10 else None)(self.screenshot()))
        self.note("settings: high contrast off: %d pixels differ from before" % self.differing(quiet, back))
        self.control("Change", GNOME, "enable-animations", True)

    def quit(self):
        started = time.monotonic()
        self.key("ctrl+q")
        try:
            status = self.session.program.wait(EXIT_LIMIT)
        except subprocess.TimeoutExpired:
            raise WalkFailure("the program did not end within %d s of Ctrl+Q" % EXIT_LIMIT)
        self.note("quit: ended with status %d after %.1f s" % (status, time.monotonic() - started))
        if status != 0:
            raise WalkFailure("the program ended with status %d" % status)


def warnings(lines):
    return [line for line in lines if any(mark in line for mark in WARNING_MARKS)
            and not any(text in line for text in TOLERATED)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source_dir")
    parser.add_argument("program")
    parser.add_argument("--openings", type=int, default=300)
    parser.add_argument("--limit", type=float, default=5.0)
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--only", default="")
    parser.add_argument("--preload", help="a library preloaded into the program (the walk's own test)")
    parser.add_argument("--long-lists", action="store_true",
                        help="the home with lists longer than a window, and the keyboard part over them")
    args = parser.parse_args()
    session = Session(args.source_dir, keep=args.keep, long_lists=args.long_lists)
    walk = None
    failure = None
    try:
        session.generate_home()
        session.start_x()
        session.start_bus()
        session.start_portal({(GNOME, "enable-animations"): True, (A11Y, "high-contrast"): False})
        session.start_manager()
        session.start_accessibility()
        session.start_program(args.program, preload=args.preload)
        walk = Walk(session, args.limit)
        walk.start()
        parts = [
            ("smart_scan", walk.smart_scan), ("cleanup", walk.cleanup), ("privacy", walk.privacy),
            ("malware", walk.malware), ("malware_drop_in", walk.malware_drop_in), ("files", walk.files),
            ("chooser_files", lambda: walk.chooser("Files", "Large & Old")),
            ("chooser_lens", lambda: walk.chooser("Space Lens")),
            ("settings", walk.settings_followed), ("about", walk.about),
            ("admin_application", walk.admin_application),
            ("applications", lambda: walk.applications(args.openings)),
            ("quit", walk.quit),
        ]
        if args.long_lists:
            parts.insert(0, ("keyboard", walk.keyboard))
        for name, part in parts:
            if args.only and name not in args.only.split(",") and name != "quit":
                continue
            part()
    except (WalkFailure, atspi.Unanswered, atspi.Gone, SessionError, subprocess.SubprocessError,
            dbus.exceptions.DBusException) as error:
        failure = str(error)
    finally:
        if failure and session.program:
            try:
                session.program.wait(3)  # a crash that broke the walk may still be ending the process
            except subprocess.TimeoutExpired:
                pass
        own_end = session.program.poll() if session.program else None
        if session.program and own_end is None:
            # Only after a failure: the walk's own end is Ctrl+Q.
            session.stop_program(5)
        if session.program:
            try:
                session.program.wait(2)
            except subprocess.TimeoutExpired:
                pass
        found = warnings(session.stderr_lines)
        if own_end is not None and own_end < 0:
            # A crash is what the walk's failure came from: said first.
            failure = "the program crashed (signal %d)%s" % (-own_end,
                                                          "; then: " + failure if failure else "")
        if found:
            failure = (failure + "; " if failure else "") + "warnings on stderr:\n  " + "\n  ".join(found[:20])
        if walk:
            print("sheet openings: %d, confirmation dialogs: %d, window calls: %d (slowest %.2f s), "
                  "keys: %d (slowest %.2f s), list keys followed by the focus: %d"
                  % (walk.sheet_openings, walk.dialog_openings, walk.client.calls, walk.client.slowest,
                     len(walk.key_waits), max(walk.key_waits, default=0), walk.list_keys_pressed))
            for module, out, back in walk.figures:
                print("%s: %d entries into the Trash, %d back" % (module, out, back))
            if getattr(walk, "manager_record", None):
                print("user manager, Malware clean and Undo: " + "; ".join(walk.manager_record))
            if getattr(walk, "drop_in_record", None):
                print("user manager, the drop-in's clean and Undo: " + "; ".join(walk.drop_in_record))
        if session.program and session.program.returncode is not None:
            print("program status:", session.program.returncode)
        if failure and session.stderr_lines:
            print("program stderr (last lines):\n  " + "\n  ".join(session.stderr_lines[-30:]))
        session.close()
    if failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
