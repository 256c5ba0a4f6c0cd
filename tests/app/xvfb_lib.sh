# shellcheck shell=bash disable=SC2034,SC2154
# Shared by the scripts that run programs under a private X server; sourced, not run.

# Starts Xvfb on a display number it picks itself (written to the -displayfd descriptor once it
# listens) with a screen of WIDTHxHEIGHTx24 and any further Xvfb options. Uses the folder $work for
# its files; sets $xvfb_pid and $display. Exits the script with FAIL when the server does not start.
# -noreset: a server resets when its last client leaves, and refuses connections while it does, so a
# program started just after another one ended could not open the display.
start_xvfb() {
    local geometry=$1
    shift
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            cat "$work/xvfb.log" >&2
            echo "FAIL: Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    display=":$(head -n1 "$work/display")"
    if ! [[ $display =~ ^:[0-9]+$ ]]; then
        echo "FAIL: Xvfb gave no display number" >&2
        exit 1
    fi
}

# Sets the array $passthrough to the sanitizer settings of this environment, so a program started
# under `env -i` still gets the sanitizer preset's options.
sanitizer_passthrough() {
    passthrough=()
    local var
    for var in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
        if [[ -n ${!var:-} ]]; then passthrough+=("$var=${!var}"); fi
    done
}

# The EXIT trap of a script that starts the application ($app_pid) under Xvfb ($xvfb_pid) in the folder
# $work: ends both, whichever were started, and removes the folder.
end_session() {
    if [[ -n ${app_pid:-} ]]; then
        kill -KILL "$app_pid" 2>/dev/null || true
    fi
    if [[ -n ${xvfb_pid:-} ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf -- "$work"
}

# fail MESSAGE: says why the script fails and what the application wrote ($work/app.log), and exits 1.
fail() {
    echo "FAIL: $*" >&2
    if [[ -f $work/app.log ]]; then
        echo "--- application output:" >&2
        cat "$work/app.log" >&2
    fi
    exit 1
}

# wait_for_window [WHAT]: waits up to 20 s for the application ($app_pid) to show a viewable window
# named Quillmere on $display, and sets $window to its id and $info to xwininfo's description of it;
# fails, naming WHAT, when the application ends first or no such window shows. Without a window manager
# the application's top-level window is a child of the root window.
wait_for_window() {
    local what=${1:+ ($1)}
    window=
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || fail "the application exited early$what"
        info=$(DISPLAY=$display xwininfo -name Quillmere 2>/dev/null || true)
        if grep -q 'Map State: IsViewable' <<<"$info"; then
            window=$(awk '/Window id:/ { print $4; exit }' <<<"$info")
            return
        fi
        sleep 0.1
    done
    fail "no viewable window named Quillmere within 20 s$what"
}
