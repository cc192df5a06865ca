#!/usr/bin/env bash
# A person converts and saves the example road with the Windows program under Wine, under Xvfb with a
# window manager, by keyboard through xdotool: a second copy started meanwhile says "Program running!"
# and ends; Dosya > Aç, the reports typed as Windows paths, each part
# ticked and its file chosen in Windows' own file dialog, Tamam, Kaydet. The files saved must equal the
# Linux velkor-convert's for the same inputs. Screenshots of each step go to SHOTS.
# Usage: windows-window.sh VELKOR.exe LINUX_CONVERT EXAMPLES SHOTS   (WINEPREFIX: the Wine prefix)
set -euo pipefail
velkor=$1 convert=$2 examples=$3 shots=$4
wineprefix=${WINEPREFIX:?the Wine prefix to run in}

source "$(dirname "$0")/harness.sh"
# The harness gives each run its own temporary folder; Wine keeps its own.
export WINEPREFIX=$wineprefix WINEDEBUG=-all
unset TMPDIR
source "$(dirname "$0")/../../packaging/windows/windows-path.sh"
# Answers Windows' file dialog whose title begins with $1 with the path $2: its name field may hold a
# proposed name, which Ctrl+A does not select there.
chooseWindowsFile() {
    local dialog
    dialog=$(waitFor "^$1")
    waitActive "$(xdotool getwindowname "$dialog")"
    sleep 0.3
    [ -n "${3:-}" ] && shot "$3"
    xdotool key End shift+Home BackSpace
    type "$2"
    sleep 0.2
    xdotool key Return
    waitGone "^$1"
}
# Under Wine the window a closed Windows file dialog leaves is not given the keyboard again: it is
# brought to the front as a click on it would.
activate() {
    xdotool search --onlyvisible --name "^$1\$" windowactivate --sync >/dev/null 2>&1 || true
    waitActive "$1"
}

out=$work/saved && mkdir -p "$out"
# The Windows paths typed into the dialogs, made before anything is started: a failure stops the test here.
horizontal=$(windowsPath "$examples/road-horizontal.cks")
vertical=$(windowsPath "$examples/road-vertical.cks")
slopePlan=$(windowsPath "$examples/slope-plan.ncz")
crossSections=$(windowsPath "$examples/cross-sections.kse")
terrain=$(windowsPath "$examples/terrain.ncz")
document=$(windowsPath "$out/road.xml")
wine "$velkor" &
velkorPid=$!
waitFor "^NetCAD > XML\$" >/dev/null
waitActive "NetCAD > XML"
sleep 1
shot 1-main-window
# One copy at a time: a second start says so and ends.
wine "$velkor" &
second=$!
waitFor "^Velkor\$" >/dev/null
waitActive Velkor
shot 1-second-copy
pressUntilEnded Return "$second"
activate "NetCAD > XML"
pressUntil ctrl+o "^VELKOR\$"
waitActive VELKOR
sleep 0.5
type "$horizontal"
xdotool key Tab Tab
type "$vertical"
xdotool key Tab Tab space
chooseWindowsFile "Şevli plan çizimi" "$slopePlan" 2-windows-file-dialog
activate VELKOR
xdotool key Tab Tab Tab space
chooseWindowsFile "Enkesit dosyası" "$crossSections"
activate VELKOR
xdotool key Tab Tab Tab space
chooseWindowsFile "Arazi modeli çizimi" "$terrain"
activate VELKOR
sleep 0.3
shot 3-dialog-ticked-all
pressUntil Return "^road-horizontal.xml - NetCAD > XML\$"
sleep 1
[ "$(activeName)" = "road-horizontal.xml - NetCAD > XML" ] || fail "\"$(activeName)\" waits over the document"
shot 4-document
pressUntil ctrl+s "^XML\$"
chooseWindowsFile "XML$" "$document"
activate "NetCAD > XML"
sleep 0.5
shot 5-saved
pressUntilEnded Return "$velkorPid"

expected=$work/expected && mkdir -p "$expected"
"$convert" "$examples/road-horizontal.cks" "$examples/road-vertical.cks" \
    --cross-sections "$examples/cross-sections.kse" --terrain "$examples/terrain.ncz" \
    --slope-plan "$examples/slope-plan.ncz" -o "$expected/road.xml" >/dev/null
diff -r "$expected" "$out" || fail "the Windows window saved other files than the Linux velkor-convert"
echo "the Windows window converted and saved the example road as the Linux command line does"
