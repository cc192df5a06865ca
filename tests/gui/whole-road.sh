#!/usr/bin/env bash
# A person converts and saves a whole road (both reports, cross sections, terrain model, slope plan) in
# the window, under Xvfb with a window manager, by keyboard through xdotool: once with the files given
# on the command line, once through Dosya > Aç, typing the reports and ticking each part with its file.
# The files saved must equal velkor-convert's for the same inputs, and no other window may wait for an
# answer once the document is shown. Screenshots of each step go to SHOTS.
# Usage: whole-road.sh VELKOR VELKOR_CONVERT EXAMPLES SHOTS
set -euo pipefail
velkor=$1 convert=$2 examples=$3 shots=$4

for tool in Xvfb openbox xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed"
        [ -n "${CI:-}" ] && exit 1
        exit 77
    fi
done

work=$(mktemp -d)
mkdir -p "$shots" "$work/tmp" "$work/config"
# Each run has its own temporary folder (work files, the one-copy lock) and settings.
export TMPDIR=$work/tmp XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
display=90
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    kill "${velkorPid:-0}" "${wm:-0}" "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

fail() {
    echo "FAIL: $*" >&2
    import -window root "$shots/failure.png" 2>/dev/null || true
    exit 1
}
# Waits for a visible window whose name matches; its id.
waitFor() {
    local found
    for _ in $(seq 300); do
        # A search that meets a window going away fails; it is tried again.
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [ -n "$found" ] && {
            echo "${found%%$'\n'*}"
            return
        }
        sleep 0.1
    done
    fail "no window \"$1\""
}
activeName() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
# Waits until the window named exactly $1 has the keyboard.
waitActive() {
    for _ in $(seq 300); do
        [ "$(activeName)" = "$1" ] && return
        sleep 0.1
    done
    fail "\"$1\" did not come to the front (\"$(activeName)\" is)"
}
# Waits until no window's name matches $1.
waitGone() {
    for _ in $(seq 300); do
        [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return
        sleep 0.1
    done
    fail "window \"$1\" stays"
}
shot() { import -window root "$shots/$1.png"; }
type() { xdotool type --delay 2 "$1"; }
# Answers an open or save dialog whose title begins with $1 with the path $2.
chooseFile() {
    local dialog
    dialog=$(waitFor "^$1")
    waitActive "$(xdotool getwindowname "$dialog")"
    sleep 0.3
    [ -n "${3:-}" ] && shot "$3"
    xdotool key ctrl+a
    type "$2"
    sleep 0.2
    xdotool key Return
    waitGone "^$1"
}
# Saves through Kaydet into $1, reads the list of files written and waits for the program to end.
saveAndEnd() {
    xdotool key ctrl+s
    chooseFile "XML$" "$1/road.xml"
    waitActive "NetCAD > XML"
    sleep 0.3
    shot "$2-saved"
    xdotool key Return
    timeout 30 tail --pid="$velkorPid" -f /dev/null || fail "the program did not end after Kaydet"
}
expectSameAsConvert() {
    local expected=$work/expected
    rm -rf "$expected" && mkdir -p "$expected"
    "$convert" "$examples/road-horizontal.cks" "$examples/road-vertical.cks" \
        --cross-sections "$examples/cross-sections.kse" --terrain "$examples/terrain.ncz" \
        --slope-plan "$examples/slope-plan.ncz" -o "$expected/road.xml" >/dev/null
    diff -r "$expected" "$1" || fail "the window saved other files than velkor-convert"
}
documentShown() {
    waitFor "^road-horizontal.xml - NetCAD > XML\$" >/dev/null
    sleep 0.5
    [ "$(activeName)" = "road-horizontal.xml - NetCAD > XML" ] || fail "\"$(activeName)\" waits over the document"
}

# 1. The files on the command line, as a file manager gives them: the report dialog has them placed.
out=$work/from-arguments && mkdir -p "$out"
"$velkor" "$examples/terrain.ncz" "$examples/road-vertical.cks" "$examples/cross-sections.kse" \
    "$examples/slope-plan.ncz" "$examples/road-horizontal.cks" &
velkorPid=$!
waitFor "^VELKOR\$" >/dev/null
waitActive VELKOR
sleep 0.5
shot 1-dialog-with-files
xdotool key Return
documentShown
shot 2-document
saveAndEnd "$out" 3
expectSameAsConvert "$out"

# 2. Dosya > Aç: the reports typed, each part ticked and its file chosen in the dialog that comes up.
out=$work/from-open && mkdir -p "$out"
"$velkor" &
velkorPid=$!
waitFor "^NetCAD > XML\$" >/dev/null
sleep 0.5
xdotool key ctrl+o
waitActive VELKOR
sleep 0.3
type "$examples/road-horizontal.cks"
xdotool key Tab Tab
type "$examples/road-vertical.cks"
xdotool key Tab Tab space
chooseFile "Şevli plan çizimi" "$examples/slope-plan.ncz"
waitActive VELKOR
xdotool key Tab Tab Tab space
chooseFile "Enkesit dosyası" "$examples/cross-sections.kse" 4-file-dialog
waitActive VELKOR
xdotool key Tab Tab Tab space
chooseFile "Arazi modeli çizimi" "$examples/terrain.ncz"
waitActive VELKOR
sleep 0.3
shot 4-dialog-ticked-all
xdotool key Return
documentShown
shot 5-document
saveAndEnd "$out" 6
expectSameAsConvert "$out"
echo "both ways saved the same files as velkor-convert"
