#!/usr/bin/env bash
# Starts the real application under a private Xvfb display as a Hebrew-speaking user starts it whose
# system has Qt's own catalogues installed but no catalogue of Quillmere's in Hebrew: LANG=he_IL.UTF-8,
# and in Qt's translations folder a Qt catalogue for Hebrew that says right to left and names the
# modifier keys and a dialog button in Hebrew (a copy of the program beside a qt.conf pointing Qt's
# translations folder at the fixture, since Qt reads qt.conf next to the program). Quillmere's words are
# English then, so the window must be the English one: laid out left to right and with no Qt word in
# Hebrew. Pictures of the Smart Scan view and of the Go menu (its shortcuts written by Qt's key names)
# are compared with the same program started with LANG=C.UTF-8 where they show no live figure; they
# must match but for a few pixels.
# Usage: qt_catalogue_test.sh QUILLMERE_EXECUTABLE QT_RTL_FIXTURE_QM QT_PREFIX QT_LIBS QT_PLUGINS QT_QML
#        QT_LIBEXECS QT_ARCHDATA QT_DATA SCREENSHOT_FOLDER
set -euo pipefail

app=$1
fixture=$2
prefix=$3
shots=${10}
for tool in Xvfb xwininfo xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d /tmp/qm-qt-catalogue-XXXXXX)
xvfb_pid=
app_pid=
# shellcheck source=tests/app/xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
trap end_session EXIT

# The program's copy and its qt.conf: Qt's own folders as installed, its translations the fixture's.
mkdir -p "$work/bin" "$work/translations"
cp -- "$app" "$work/bin/Quillmere"
cp -- "$fixture" "$work/translations/qt_he.qm"
cat >"$work/bin/qt.conf" <<CONF
[Paths]
Prefix=$prefix
Libraries=$4
Plugins=$5
QmlImports=$6
LibraryExecutables=$7
ArchData=$8
Data=$9
Translations=$work/translations
CONF

start_xvfb 1280x800x24

# start LANG: the program's copy with a home of its own and LANG set, LANGUAGE and LC_* unset.
start() {
    local lang=$1
    local home=$work/home-$lang
    mkdir -p "$home" "$home.runtime"
    chmod 0700 "$home.runtime"
    local passthrough
    sanitizer_passthrough
    env -i "${passthrough[@]}" PATH="$PATH" DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$home" LANG="$lang" \
        XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        XDG_RUNTIME_DIR="$home.runtime" "$work/bin/Quillmere" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for_window "$lang"
}

# capture PICTURE: waits for the view to settle, then saves the window; a window not drawn yet is
# captured again for up to 15 s.
capture() {
    sleep 2
    local colours
    for _ in $(seq 15); do
        DISPLAY=$display import -window "$window" "$1" 2>>"$work/app.log" || fail "could not capture $1"
        colours=$(identify -format %k "$1")
        ((colours > 100)) && break
        sleep 1
    done
    ((colours > 100)) || fail "$1 shows only $colours colours"
}

stop() {
    kill -TERM "$app_pid"
    wait "$app_pid" || true
    app_pid=
}

mkdir -p "$shots"
for lang in C.UTF-8 he_IL.UTF-8; do
    # The pointer away from the window, so nothing shows as hovered (the server keeps it between runs).
    DISPLAY=$display xdotool mousemove 1270 790
    start "$lang"
    capture "$shots/qt-catalogue-$lang-smart-scan.png"
    # The Go menu, where the menu bar has it in a left-to-right window.
    DISPLAY=$display xdotool mousemove --window "$window" 143 14 click 1
    capture "$shots/qt-catalogue-$lang-go-menu.png"
    stop
done

# How many pixels differ between the English run's picture and the Hebrew locale's (colours 3 % apart
# count as one), over what shows no live figure: the menu bar and the sidebar above its storage gauge,
# and with the Go menu open the menu and what lies around it. A mirrored window or a menu with Hebrew
# key names differs in tens of thousands.
for view in smart-scan:228x560+0+0 go-menu:460x400+0+0; do
    region=${view#*:}
    view=${view%%:*}
    for lang in C.UTF-8 he_IL.UTF-8; do
        convert "$shots/qt-catalogue-$lang-$view.png" -crop "$region" +repage "$work/$lang-$view.png"
    done
    differ=$(compare -metric AE -fuzz 3% "$work/C.UTF-8-$view.png" "$work/he_IL.UTF-8-$view.png" null: 2>&1 || true)
    [[ $differ =~ ^[0-9]+$ ]] || fail "the $view pictures could not be compared: $differ"
    echo "$view: $differ pixels differ between LANG=C.UTF-8 and LANG=he_IL.UTF-8"
    ((differ < 200)) || fail "with LANG=he_IL.UTF-8 and no Hebrew catalogue of Quillmere's the $view view differs from the English one in $differ pixels (mirrored, or Qt's words in Hebrew): $shots"
done
echo "PASS: the window with LANG=he_IL.UTF-8 is the English one"
