#!/usr/bin/env bash
# A person makes the field outputs of a converted road in the window, under Xvfb with a window manager,
# by keyboard through xdotool: Dosya > Aplikasyon listesi (the name proposed beside the document taken,
# the interval changed) and Dosya > Rapor, for the example road; then a GSI point list of a LandXML
# design of two alignments. Each file must equal velkor-convert's for the same inputs and settings; the
# report's text is read back with pdftotext. Screenshots of each step (and the report's first page) go
# to SHOTS.
# Usage: field-outputs.sh VELKOR VELKOR_CONVERT EXAMPLES SHOTS
set -euo pipefail
velkor=$1 convert=$2 examples=$3 shots=$4

source "$(dirname "$0")/harness.sh"

for tool in pdftotext pdftoppm; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed"
        [ -n "${CI:-}" ] && exit 1
        exit 77
    fi
done
# The report's date, fixed.
export SOURCE_DATE_EPOCH=1700000000
in=$work/in expected=$work/expected
mkdir -p "$in" "$expected"
cp "$examples/road-horizontal.cks" "$examples/road-vertical.cks" "$examples/cross-sections.kse" "$in/"

# Opens Dosya and picks the item of accelerator $1 until the dialog titled $2 shows; waits for it to
# have the keyboard.
fileMenu() {
    for _ in 1 2 3 4; do
        xdotool key alt+d
        sleep 0.3
        xdotool key "$1"
        for _ in $(seq 80); do
            if [ -n "$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null)" ]; then
                waitActive "$2"
                return
            fi
            sleep 0.1
        done
    done
    fail "Dosya > $2 did not open"
}
# Waits for the converted document NAME to be shown, with no other window waiting over it.
documentShown() {
    waitActive "$1 - NetCAD > XML"
}
# Waits until a file is there.
waitForFile() {
    for _ in $(seq 300); do
        [ -s "$1" ] && return
        sleep 0.1
    done
    fail "no file $1"
}
# Ends the program as the window is: unsaved, so it is stopped.
endProgram() {
    kill "$velkorPid"
    wait "$velkorPid" 2>/dev/null || true
}

# 1. The example road with its cross sections.
"$velkor" "$in/road-vertical.cks" "$in/cross-sections.kse" "$in/road-horizontal.cks" &
velkorPid=$!
waitFor "^VELKOR\$" >/dev/null
waitActive VELKOR
pressUntil Return "^road-horizontal.xml - NetCAD > XML\$"
documentShown road-horizontal.xml

# The stakeout list: the proposed name kept, the interval typed over.
fileMenu a "Aplikasyon listesi"
xdotool key Tab Tab ctrl+a
type 50
shot 1-stakeout-dialog
xdotool key Return
waitForFile "$in/road-horizontal.csv"
sleep 0.5
shot 2-stakeout-written
"$convert" "$in/road-horizontal.cks" "$in/road-vertical.cks" --cross-sections "$in/cross-sections.kse" \
    -o "$expected/road.xml" --stakeout "$expected/liste.csv" --stakeout-interval 50 >/dev/null
cmp "$expected/liste.csv" "$in/road-horizontal.csv" || fail "the window's stakeout list is not velkor-convert's"

# The report, at the interval the dialog proposes.
fileMenu r "Rapor"
shot 3-report-dialog
xdotool key Return
waitForFile "$in/road-horizontal.pdf"
sleep 0.5
shot 4-report-written
pdftotext -enc UTF-8 "$in/road-horizontal.pdf" "$work/report.txt"
for words in "road-horizontal.xml" "2023-11-14" "Güzergah raporu" "Aplikasyon listesi (aralık 20 m)" \
    "Düşey kırık noktaları" "Sayfa 1 /"; do
    grep -qF "$words" "$work/report.txt" || fail "the report lacks \"$words\""
done
pdftoppm -png -r 60 -f 1 -l 2 "$in/road-horizontal.pdf" "$shots/5-report-page"
endProgram

# 2. A LandXML design of two alignments opens at once; its list as GSI points, typed into the field.
cat >"$in/design.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
<Units><Metric linearUnit="meter"/></Units>
<Alignments>
<Alignment name="Kuzey" staStart="0" length="100"><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment>
<Alignment name="Güney" staStart="500" length="50"><CoordGeom><Line><Start>0 0</Start><End>0 50</End></Line></CoordGeom>
<Profile><ProfAlign name="p"><PVI>500 10</PVI><PVI>550 11</PVI></ProfAlign></Profile></Alignment>
</Alignments>
</LandXML>
XML
"$velkor" "$in/design.xml" &
velkorPid=$!
documentShown design.velkor.xml
fileMenu a "Aplikasyon listesi"
xdotool key ctrl+a
type "$in/tasarim.gsi"
shot 6-design-stakeout-dialog
xdotool key Return
waitForFile "$in/tasarim.gsi"
"$convert" "$in/design.xml" -o "$expected/design.xml" --stakeout "$expected/tasarim.gsi" >/dev/null
cmp "$expected/tasarim.gsi" "$in/tasarim.gsi" || fail "the window's GSI list is not velkor-convert's"
endProgram
echo "the stakeout lists and the report are velkor-convert's"
