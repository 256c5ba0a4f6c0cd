#!/usr/bin/env bash
# Starts the real application offscreen with every environment variable that adds a folder Qt loads QML
# or plugins from pointing at folders of the test, with Qt's plugin and import tracing on, and checks
# that Qt never looked in any of them (while the same traces show it looking in its own folders). Then
# the same with the command-line option that names the platform plugin's folder, in each form Qt reads
# (and the "=" form, which Qt does not read), one start each: Qt takes only the last such folder, and
# the option outranks the environment.
# Usage: load_paths_test.sh QUILLMERE_EXECUTABLE
set -euo pipefail

app=$1
work=$(mktemp -d /tmp/qm-load-paths-XXXXXX)
app_pid=
cleanup() {
    if [[ -n $app_pid ]]; then
        kill -KILL "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf -- "$work"
}
trap cleanup EXIT

home=$work/home
mkdir -p "$home" "$work/runtime" "$work/qml-import" "$work/qml2-import" "$work/plugins/platforms" \
    "$work/styles" "$work/platform-env" "$work/platform-option" "$work/platform-long-option" \
    "$work/platform-equals"
chmod 0700 "$work/runtime"

fail() {
    echo "FAIL: $*" >&2
    echo "--- application output (last 40 lines):" >&2
    tail -n 40 "$work/app.log" >&2
    exit 1
}

# The sanitizer preset's settings, for a program started under `env -i`.
passthrough=()
for var in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
    if [[ -n ${!var:-} ]]; then passthrough+=("$var=${!var}"); fi
done

# run WHAT [ARGUMENT...]: one start of the application with the test's environment and these arguments,
# its traces and its exit status checked.
run() {
    local what=$1
    shift
    env -i "${passthrough[@]}" PATH="$PATH" QT_QPA_PLATFORM=offscreen HOME="$home" XDG_DATA_HOME="$home/.local/share" \
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/runtime" \
        QT_DEBUG_PLUGINS=1 QML_IMPORT_TRACE=1 \
        QML_IMPORT_PATH="$work/qml-import" QML2_IMPORT_PATH="$work/qml2-import" \
        QT_PLUGIN_PATH="$work/plugins" QT_QUICK_CONTROLS_STYLE_PATH="$work/styles" \
        QT_QPA_PLATFORM_PLUGIN_PATH="$work/platform-env" "$app" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!

    # Up once the QML engine has imported the screens' modules.
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || fail "$what: the application exited early"
        grep -q 'addImportPath' "$work/app.log" && grep -q 'checking directory path' "$work/app.log" &&
            grep -q 'Quillmere' "$work/app.log" && break
        sleep 0.1
    done
    sleep 2
    kill -TERM "$app_pid"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    # SIGTERM asks the program to quit: it ends as Quit ends it, with status 0.
    [[ $status -eq 0 ]] || fail "$what: the application ended with status $status"

    grep -q 'checking directory path' "$work/app.log" || fail "$what: Qt's plugin trace shows no folder at all"
    grep -q 'addImportPath' "$work/app.log" || fail "$what: the QML import trace shows no import path at all"
    if grep -n -- "$work" "$work/app.log" | grep -v -- "$home" | grep -v -- "$work/runtime" >"$work/seen"; then
        fail "$what: Qt looked in a folder the environment or the command line named: $(head -n 5 "$work/seen")"
    fi
    echo "PASS: $what"
}

run "no QML or plugin folder from the environment was used"
run "-platformpluginpath FOLDER was not used" -platformpluginpath "$work/platform-option"
run "--platformpluginpath FOLDER was not used" --platformpluginpath "$work/platform-long-option"
run "-platformpluginpath=FOLDER was not used" -platformpluginpath="$work/platform-equals"
