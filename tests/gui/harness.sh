# Shared by the window's tests: an X display of their own (Xvfb) with the openbox window manager, and
# the steps a person takes, by keyboard through xdotool. Sourced with $shots set to the folder for the
# screenshots; gives $work, a folder removed at the end.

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
# Xvfb picks a free display itself and says which, so tests running side by side never share one.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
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
# Waits until the window named exactly $1 has the keyboard (and a moment more, for the widget that had
# the focus in it to have it again).
waitActive() {
    for _ in $(seq 300); do
        [ "$(activeName)" = "$1" ] && sleep 0.4 && return
        sleep 0.1
    done
    fail "\"$1\" did not come to the front (\"$(activeName)\" is)"
}
# Presses the key $1 until a window whose name matches $2 shows: a key that reaches a window before it
# is ready for it is lost on a busy machine.
pressUntil() {
    for _ in 1 2 3 4; do
        xdotool key "$1"
        for _ in $(seq 80); do
            [ -n "$(xdotool search --onlyvisible --name "$2" 2>/dev/null)" ] && return
            sleep 0.1
        done
    done
    fail "\"$1\" did not bring up \"$2\""
}
# Presses the key $1 until the process $2 has ended.
pressUntilEnded() {
    for _ in 1 2 3 4; do
        xdotool key "$1"
        timeout 8 tail --pid="$2" -f /dev/null && return
    done
    fail "\"$1\" did not end the program"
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
    pressUntil ctrl+s "^XML\$"
    chooseFile "XML$" "$1/road.xml"
    waitActive "NetCAD > XML"
    sleep 0.3
    shot "$2-saved"
    pressUntilEnded Return "$velkorPid"
}
