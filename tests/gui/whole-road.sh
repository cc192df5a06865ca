#!/usr/bin/env bash
# A person converts and saves a whole road (both reports, cross sections, terrain model, slope plan) in
# the window, under Xvfb with a window manager, by keyboard through xdotool: once with the files given
# on the command line, once through Dosya > Aç, typing the reports and ticking each part with its file.
# The files saved must equal velkor-convert's for the same inputs, and no other window may wait for an
# answer once the document is shown. Screenshots of each step go to SHOTS.
# Usage: whole-road.sh VELKOR VELKOR_CONVERT EXAMPLES SHOTS
set -euo pipefail
velkor=$1 convert=$2 examples=$3 shots=$4

source "$(dirname "$0")/harness.sh"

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
pressUntil Return "^road-horizontal.xml - NetCAD > XML\$"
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
pressUntil Return "^road-horizontal.xml - NetCAD > XML\$"
documentShown
shot 5-document
saveAndEnd "$out" 6
expectSameAsConvert "$out"
echo "both ways saved the same files as velkor-convert"
