"""The private desktop session the built program runs in for its tests: a generated home (HOME and
the XDG folders in a temporary folder), a private X server, a private session bus with the stand-in
portal, and the accessibility bus (at-spi-bus-launcher, which starts the registry) on it. Nothing of
the runner's own home, display or buses is used."""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import dbus


class SessionError(Exception):
    pass


def _wait(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise SessionError("%s did not happen within %d s" % (what, seconds))


def _mount_namespace_problem():
    """Why a program cannot be given a mount namespace of its own with a folder bound over /opt (it
    needs root and a kernel that lets this process make one), or None when it can."""
    try:
        check = subprocess.run(["unshare", "--mount", "--propagation", "private", "--", "mount", "--bind",
                                "/var/empty" if os.path.isdir("/var/empty") else "/tmp", "/opt"],
                               capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.SubprocessError) as error:
        return str(error)
    return None if check.returncode == 0 else (check.stderr.strip() or "unshare failed")


class Session:
    def __init__(self, source_dir, scale=0.05, keep=False, long_lists=False):
        self.source_dir = source_dir
        self.long_lists = long_lists
        self.work = tempfile.mkdtemp(prefix="qm-program-")
        self.keep = keep
        self.processes = []  # started here, stopped in reverse order
        self.home = os.path.join(self.work, "home")
        self.system = os.path.join(self.work, "system")
        self.runtime = os.path.join(self.work, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.scale = scale
        self.display = None
        self.bus_address = None
        self.a11y_address = None
        self.program = None
        self.program_log = os.path.join(self.work, "program.stderr")
        self.stderr_lines = []
        self._stderr_thread = None

    # The pieces, in the order they start.
    def generate_home(self):
        """The home, the system root beside it, and the generator's manifest of named items; with
        `long_lists`, the generator's lists longer than a window too."""
        generator = os.path.join(self.source_dir, "bench", "desktop-home", "generate.py")
        manifest = os.path.join(self.work, "manifest.json")
        # The package's user unit the drop-in extends lies in the system root's data folder: the program
        # reads the real /usr/lib, while XDG_DATA_DIRS leads the user manager's search path there.
        # The program reads the real /opt, where the administrator's application lies: it runs in a
        # mount namespace of its own with the system root's opt folder bound there, where one can be made.
        self.opt_bound = _mount_namespace_problem() is None
        argv = [sys.executable, generator, self.home, "--scale", str(self.scale), "--system", self.system,
                "--manifest", manifest, "--tracker-drop-in", "usr/share/systemd/user"]
        if self.opt_bound:
            argv += ["--opt-seen-at", "/opt"]
        if self.long_lists:
            argv += ["--long-lists"]
        subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, timeout=300)
        with open(manifest) as f:
            self.manifest = json.load(f)
        if not self.opt_bound and not self.manifest["admin_app"]["skip"]:
            self.manifest["admin_app"]["skip"] = "the program cannot see it in /opt: " + _mount_namespace_problem()

    def base_environment(self):
        home = self.home
        return {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_DATA_DIRS": os.path.join(self.system, "usr", "share") + ":/usr/share",
            "LANG": "C.UTF-8",
            "TZ": "UTC",
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "0",
        }

    def _start(self, argv, env, **kwargs):
        process = subprocess.Popen(argv, env=env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def start_x(self, geometry="1440x960x24"):
        """Starts Xvfb on a display number drawn at random from a wide range among those with no socket:
        the lowest free number, which -displayfd picks, is where servers of the machine started at the
        same moment meet, and without their lock files (a cleaner of /tmp may take them) two of them
        share it and the program reaches the other's. Tried again when the server does not answer.
        -noreset: the server resets when its last client (the readiness check) leaves, and refuses
        connections while it does, so the program started next could not open the display."""
        for _ in range(5):
            number = next(n for n in iter(lambda: random.randint(100, 30000), None)
                          if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n))
            server = self._start(["Xvfb", ":%d" % number, "-screen", "0", geometry, "-nolisten", "tcp",
                                  "-noreset"],
                                 self.base_environment(), stderr=subprocess.DEVNULL)
            env = dict(self.base_environment(), DISPLAY=":%d" % number)
            deadline = time.monotonic() + 20
            while server.poll() is None and time.monotonic() < deadline:
                check = subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, timeout=30)
                if check.returncode == 0:
                    self.display = ":%d" % number
                    return
                time.sleep(0.1)
            if server.poll() is None:
                os.killpg(server.pid, signal.SIGKILL)
                server.wait(10)
        raise SessionError("Xvfb did not start")

    def start_bus(self):
        config = os.path.join(self.work, "bus.conf")
        socket = os.path.join(self.work, "bus.sock")
        services = os.path.join(self.work, "services")
        os.makedirs(services)
        with open(config, "w") as f:
            f.write("<busconfig><type>session</type><listen>unix:path=%s</listen><servicedir>%s</servicedir>"
                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>" % (socket, services))
        self._start(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"], self.base_environment())
        _wait(lambda: os.path.exists(socket), 20, "the private session bus")
        self.bus_address = "unix:path=" + socket

    def environment(self):
        env = self.base_environment()
        env["DISPLAY"] = self.display
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        # The helper is asked on a bus where it never runs.
        env["DBUS_SYSTEM_BUS_ADDRESS"] = self.bus_address
        return env

    def start_portal(self, settings):
        argv = ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "standin_portal.py")]
        for (namespace, key), value in settings.items():
            argv += [namespace, key, "true" if value else "false"]
        portal = self._start(argv, self.environment(), stdout=subprocess.PIPE, text=True)
        line = portal.stdout.readline()
        if line.strip() != "ready":
            raise SessionError("the stand-in portal did not start")

    def start_manager(self):
        """The stand-in user manager (standin_manager.py) on the session bus, the generated home's unit
        folder loaded and its running units active; the real systemctl finds it there, as the runtime
        folder has no systemd/private."""
        units = self.manifest["units"]
        argv = ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "standin_manager.py"),
                "--units", os.path.join(self.home, units["folder"])]
        if "package" in units:
            argv += ["--units", units["package"]["folder"]]
        for name in units["running"]:
            argv += ["--active", name]
        manager = self._start(argv, self.environment(), stdout=subprocess.PIPE, text=True)
        if manager.stdout.readline().strip() != "ready":
            raise SessionError("the stand-in user manager did not start")

    def start_accessibility(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            raise SessionError("at-spi-bus-launcher is not installed (at-spi2-core)")
        self._start([launcher, "--launch-immediately"], self.environment(), stderr=subprocess.DEVNULL)
        bus = dbus.bus.BusConnection(self.bus_address)

        def address():
            try:
                self.a11y_address = str(bus.call_blocking("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                          "GetAddress", "", (), timeout=2))
                return bool(self.a11y_address)
            except dbus.exceptions.DBusException:
                return False

        _wait(address, 30, "the accessibility bus")
        bus.close()

    def start_program(self, program, extra_env=None, preload=None):
        env = self.environment()
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_QUICK_BACKEND": "software",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        env.update(extra_env or {})
        if preload:
            env["LD_PRELOAD"] = preload
            # A sanitizer's runtime wants to come first; the preloaded library takes nothing of it.
            env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        argv = [program]
        if getattr(self, "opt_bound", False):
            # unshare and the shell exec the program: its process id is the one started here.
            argv = ["unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                    'mount --bind "$0" /opt && exec "$@"', os.path.join(self.system, "opt"), program]
        self.program = self._start(argv, env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   text=True, errors="replace")

        def collect():
            with open(self.program_log, "w") as log:
                for line in self.program.stderr:
                    self.stderr_lines.append(line.rstrip("\n"))
                    log.write(line)
                    log.flush()

        self._stderr_thread = threading.Thread(target=collect, daemon=True)
        self._stderr_thread.start()

    def stop_program(self, seconds):
        """Asks the program to end as a desktop does at logout (SIGTERM) and returns its exit status,
        or None when it did not end within `seconds`."""
        if self.program.poll() is None:
            self.program.send_signal(signal.SIGTERM)
        try:
            status = self.program.wait(seconds)
        except subprocess.TimeoutExpired:
            return None
        if self._stderr_thread:
            self._stderr_thread.join(5)
        return status

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    pass
        if not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)
