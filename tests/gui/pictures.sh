#!/usr/bin/env bash
# A person looks at a road in the window, under Xvfb with a window manager, by keyboard through xdotool:
# a terrain drawing cut short is told in a box that must be acknowledged before the document is used;
# a design of two alignments is shown one at a time through the chooser above the tabs (Alt+E), and
# the second one's plan saved from the picture's own menu under the name the save dialog proposes:
# a white picture with the title band above the plan; a save into a folder with another road's
# instrument files names them before anything is replaced; an alignment with two design profiles is
# converted again with the one picked in the chooser beside it (Alt+K), and saved so. Screenshots of
# each step go to SHOTS.
# Usage: pictures.sh VELKOR EXAMPLES SHOTS
set -euo pipefail
velkor=$1 examples=$2 shots=$3

source "$(dirname "$0")/harness.sh"

# 1. The example terrain cut in the middle of its 11th triangle.
head -c 13511 "$examples/terrain.ncz" >"$work/terrain-cut.ncz"
"$velkor" "$examples/road-horizontal.cks" "$examples/road-vertical.cks" "$work/terrain-cut.ncz" &
velkorPid=$!
waitFor "^VELKOR\$" >/dev/null
waitActive VELKOR
sleep 0.3
pressUntil Return "^road-horizontal.xml - NetCAD > XML\$"
# The warning waits over the document, under the program's name.
waitFor "^NetCAD > XML\$" >/dev/null
waitActive "NetCAD > XML"
shot 1-cut-drawing-warning
xdotool key Return
waitActive "road-horizontal.xml - NetCAD > XML"
shot 2-document-after-the-warning
kill "$velkorPid"
wait "$velkorPid" 2>/dev/null || true

# 2. A design of two alignments: A (a line and an arc) and B (two lines northwards).
cat >"$work/two.xml" <<'EOF'
<?xml version="1.0"?><LandXML><Units><Metric linearUnit="meter"/></Units><Alignments>
<Alignment name="A" staStart="0" length="300"><CoordGeom><Line><Start>0 0</Start><End>100 200</End></Line>
<Curve rot="cw"><Start>100 200</Start><Center>0 400</Center><End>150 400</End></Curve></CoordGeom>
<Profile><ProfAlign name="PA"><PVI>0 10</PVI><PVI>150 14</PVI><PVI>300 12</PVI></ProfAlign></Profile></Alignment>
<Alignment name="B" staStart="0" length="80"><CoordGeom><Line><Start>0 0</Start><End>50 0</End></Line>
<Line><Start>50 0</Start><End>80 0</End></Line></CoordGeom>
<Profile><ProfAlign name="PB"><PVI>0 20</PVI><PVI>60 23</PVI></ProfAlign></Profile></Alignment></Alignments></LandXML>
EOF
"$velkor" "$work/two.xml" &
velkorPid=$!
waitFor "^two.velkor.xml - NetCAD > XML\$" >/dev/null
waitActive "two.velkor.xml - NetCAD > XML"
shot 3-first-alignment
xdotool key alt+e
sleep 0.3
xdotool key Down
sleep 0.5
shot 4-second-alignment
# From the chooser to the tabs, then into the plan, whose menu saves it.
for _ in 1 2; do
    xdotool key Tab
    sleep 0.2
done
xdotool key Menu
sleep 0.8
shot 5-picture-menu
xdotool key k
dialog=$(waitFor "^Resmi kaydet")
waitActive "$(xdotool getwindowname "$dialog")"
sleep 0.3
shot 6-proposed-name
xdotool key Return
waitGone "^Resmi kaydet"
picture=$work/two.velkor-B-plan.png
for _ in $(seq 50); do [ -s "$picture" ] && break; sleep 0.1; done
[ -s "$picture" ] || fail "no picture saved under the proposed name"
corner=$(convert "$picture" -format '%[pixel:p{0,0}]' info:)
[ "$corner" = "srgba(255,255,255,1)" ] || [ "$corner" = "white" ] || fail "the saved picture is not white: $corner"
cp "$picture" "$shots/7-saved-picture.png"

# 3. Kaydet into a folder where another road's instrument files stand (saved before lists of a
# document's files): the question names the files it would replace and remove; Hayır (the default)
# asks for another place, and the other road's files stay as they were.
shared=$work/shared own=$work/own
mkdir -p "$shared" "$own"
for name in ALN00001.GSI PRF00001.GSI ALN00002.GSI PRF00002.GSI ALN00003.GSI; do
    echo "another road" >"$shared/$name"
done
pressUntil ctrl+s "^XML\$"
chooseFile "XML$" "$shared/two.velkor.xml"
waitFor "^NetCAD > XML\$" >/dev/null
waitActive "NetCAD > XML"
sleep 0.3
shot 8-what-the-save-would-replace
xdotool key Return
chooseFile "XML$" "$own/two.velkor.xml"
waitActive "NetCAD > XML"
sleep 0.3
shot 9-saved-elsewhere
pressUntilEnded Return "$velkorPid"
for name in ALN00001.GSI PRF00001.GSI ALN00002.GSI PRF00002.GSI ALN00003.GSI; do
    [ "$(cat "$shared/$name")" = "another road" ] || fail "the other road's $name changed"
done
[ -e "$shared/two.velkor.xml" ] && fail "the document was saved where the user said no"
for name in two.velkor.xml ALN00001.GSI ALN00002.GSI PRF00001.GSI PRF00002.GSI; do
    [ -s "$own/$name" ] || fail "$name was not saved in the other place"
done

# 4. One alignment with two design profiles: the first is used and said so; Alt+K and Down pick the
# other, the design is converted again and said so, and the saved profile file holds its heights.
cat >"$work/profiles.xml" <<'EOF'
<?xml version="1.0"?><LandXML><Units><Metric linearUnit="meter"/></Units><Alignments>
<Alignment name="C" staStart="0" length="200"><CoordGeom><Line><Start>0 0</Start><End>0 200</End></Line></CoordGeom>
<Profile><ProfAlign name="zemin"><PVI>0 10</PVI><PVI>200 12</PVI></ProfAlign>
<ProfAlign name="proje"><PVI>0 30</PVI><PVI>100 35</PVI><PVI>200 31</PVI></ProfAlign></Profile></Alignment>
</Alignments></LandXML>
EOF
"$velkor" "$work/profiles.xml" &
velkorPid=$!
waitFor "^NetCAD > XML\$" >/dev/null
waitActive "NetCAD > XML"
shot 10-two-profiles-warning
xdotool key Return
waitActive "profiles.velkor.xml - NetCAD > XML"
xdotool key alt+k
sleep 0.3
xdotool key Down
waitFor "^NetCAD > XML\$" >/dev/null
waitActive "NetCAD > XML"
shot 11-converted-with-the-other-profile
xdotool key Return
waitActive "profiles.velkor.xml - NetCAD > XML"
xdotool key ctrl+Tab
sleep 0.5
shot 12-the-other-profile
mkdir -p "$work/chosen"
pressUntil ctrl+s "^XML\$"
chooseFile "XML$" "$work/chosen/profiles.velkor.xml"
waitActive "NetCAD > XML"
pressUntilEnded Return "$velkorPid"
grep -q "83..10+0000000000035000" "$work/chosen/PRF00001.GSI" || fail "the profile saved is not the one picked"

echo "the cut drawing was told, each alignment shown, the second one's plan saved as proposed," \
    "the save into another road's folder said what it would replace before anything was," \
    "and the design profile picked in the chooser was the one saved"
