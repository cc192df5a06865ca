#!/usr/bin/env bash
# Converts the same roads with the Linux velkor-convert and with a Windows velkor-convert.exe under
# Wine, and compares every file they write byte for byte:
#   - the example road with every part (cross sections, terrain model, slope plan);
#   - the example road from a folder and files named with Turkish letters
#     ("Güzergâh Projesi/Yatay Güzergah Şeridi.cks"), given to Windows as Windows paths (Z:\...);
#   - three LandXML designs from ../shared/realdata/landxml/ (skipped with a note when that folder is
#     not there, an error when CI is set).
#   compare-conversions.sh LINUX_CONVERT WINDOWS_CONVERT.exe OUT
# WINEPREFIX names the Wine prefix to run in. OUT gets linux/ and windows/ with each road's files.
set -euo pipefail
linux=$1 windows=$2 out=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
examples=$repo/examples
designs=$repo/../shared/realdata/landxml
export WINEDEBUG=${WINEDEBUG:--all}
# The standard documents carry the conversion's date and time: one for both systems.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1700000000}

rm -rf "$out" && mkdir -p "$out/linux" "$out/windows" "$out/inputs"
out=$(cd "$out" && pwd)
turkish="$out/inputs/Güzergâh Projesi"
mkdir -p "$turkish"
cp "$examples/road-horizontal.cks" "$turkish/Yatay Güzergah Şeridi.cks"
cp "$examples/road-vertical.cks" "$turkish/Düşey Güzergah.cks"
cp "$examples/cross-sections.kse" "$turkish/Enkesitler ığüşöç.kse"

source "$repo/packaging/windows/windows-path.sh"

# One road: its name, then velkor-convert's arguments with @OUT@ standing for the road's folder.
convertBoth() {
    local road=$1
    shift
    local system arguments argument
    for system in linux windows; do
        mkdir -p "$out/$system/$road"
        arguments=()
        for argument in "$@"; do
            argument=${argument//@OUT@/$out/$system/$road}
            if [ $system = windows ] && [[ $argument == /* ]]; then
                argument=$(windowsPath "$argument")
            fi
            arguments+=("$argument")
        done
        if [ $system = linux ]; then
            "$linux" "${arguments[@]}" >"$out/$system-$road.log" 2>&1 ||
                { cat "$out/$system-$road.log" >&2; echo "FAIL: Linux could not convert $road" >&2; exit 1; }
        else
            wine "$windows" "${arguments[@]}" >"$out/$system-$road.log" 2>&1 ||
                { cat "$out/$system-$road.log" >&2; echo "FAIL: Windows could not convert $road" >&2; exit 1; }
        fi
    done
    diff -r "$out/linux/$road" "$out/windows/$road" >&2 || { echo "FAIL: $road differs between Linux and Windows" >&2; exit 1; }
    echo "$road: the same $(find "$out/windows/$road" -type f | wc -l) files on Windows as on Linux"
}

convertBoth example "$examples/road-horizontal.cks" "$examples/road-vertical.cks" \
    --cross-sections "$examples/cross-sections.kse" --terrain "$examples/terrain.ncz" \
    --slope-plan "$examples/slope-plan.ncz" -o "@OUT@/road.xml"
convertBoth turkish-folder "$turkish/Yatay Güzergah Şeridi.cks" "$turkish/Düşey Güzergah.cks" \
    --cross-sections "$turkish/Enkesitler ığüşöç.kse" -o "@OUT@/Güzergâh Şeridi.xml"
[ -e "$out/windows/turkish-folder/Güzergâh Şeridi.xml" ] || { echo "FAIL: no document under its Turkish name" >&2; exit 1; }

if [ -d "$designs" ]; then
    for design in C3DDesignExample.xml CircCurveExample.xml subdivision.xml; do
        convertBoth "${design%.xml}" "$designs/$design" --layout standard -o "@OUT@/${design%.xml}.velkor.xml"
    done
elif [ -n "${CI:-}" ]; then
    echo "FAIL: $designs is missing" >&2
    exit 1
else
    echo "the LandXML designs were skipped: $designs is not there"
fi
