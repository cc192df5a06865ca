# A desktop session for driving the window as a person does, sourced by the scripts beside it: Xvfb
# with a window manager (openbox), a fresh temporary and settings folder, and the helpers that wait for
# windows, type and take screenshots. Needs $shots (the screenshots' folder); sets $work (removed at
# the end) and DISPLAY. A script that starts the program keeps its process id in $velkorPid.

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
# Waits until a file exists.
waitForFile() {
    for _ in $(seq 300); do
        [ -s "$1" ] && return
        sleep 0.1
    done
    fail "no file $1"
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
# Answers an open or save dialog whose title begins with $1 with the path $2; with $3, a screenshot of
# it by that name first.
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
# Waits for the converted document NAME to be shown, with no other window waiting over it.
documentShown() {
    waitFor "^$1 - NetCAD > XML\$" >/dev/null
    sleep 0.5
    [ "$(activeName)" = "$1 - NetCAD > XML" ] || fail "\"$(activeName)\" waits over the document"
}
