#!/usr/bin/env bash
# Runs a command with DBUS_SESSION_BUS_ADDRESS naming a private session bus on which the stand-in
# portal (standin_portal.py) serves the settings and the file chooser, then stops both; exits with the
# command's status. The portal's start-up answers: animations on, high contrast off.
# Usage: with_standin_portal.sh COMMAND [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/qm-portal-XXXXXX)
daemon_pid=
portal_pid=
cleanup() {
    [[ -n $portal_pid ]] && kill -TERM "$portal_pid" 2>/dev/null && wait "$portal_pid" 2>/dev/null || true
    [[ -n $daemon_pid ]] && kill -TERM "$daemon_pid" 2>/dev/null && wait "$daemon_pid" 2>/dev/null || true
    rm -rf -- "$work"
}
trap cleanup EXIT

mkdir -p "$work/services"
cat >"$work/bus.conf" <<CONF
<busconfig><type>session</type><listen>unix:path=$work/bus.sock</listen>
<servicedir>$work/services</servicedir>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
CONF
/usr/bin/dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile &
daemon_pid=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus.sock"
for _ in $(seq 200); do [[ -S $work/bus.sock ]] && break; sleep 0.05; done

/usr/bin/python3 "$here/standin_portal.py" org.gnome.desktop.interface enable-animations true \
    org.gnome.desktop.a11y.interface high-contrast false >"$work/portal.out" &
portal_pid=$!
for _ in $(seq 200); do grep -q ready "$work/portal.out" 2>/dev/null && break; sleep 0.05; done
grep -q ready "$work/portal.out" || { echo "FAIL: the stand-in portal did not start" >&2; exit 2; }

status=0
"$@" || status=$?
exit "$status"
