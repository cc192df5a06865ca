#!/usr/bin/env bash
# Copies the starting inputs of a fuzz target into a corpus folder: the examples and test fixtures of
# its kind, and the findings kept in tests/fixtures/fuzz/TARGET/.
#   fuzz/seeds.sh TARGET FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1 corpus=$2
mkdir -p "$corpus"
case "$target" in
    fuzz_drawing) cp tests/fixtures/formats/netcad/*.ncz examples/*.ncz "$corpus"/ ;;
    fuzz_cross_sections) cp examples/*.kse "$corpus"/ ;;
    fuzz_horizontal_report) cp examples/road-horizontal.cks tests/fixtures/formats/netcad/*.cks "$corpus"/ ;;
    fuzz_vertical_report) cp examples/road-vertical.cks "$corpus"/ ;;
    fuzz_conversion)
        # The horizontal report, a NUL byte, the vertical report.
        { cat examples/road-horizontal.cks; printf '\0'; cat examples/road-vertical.cks; } >"$corpus/road"
        cp tests/fixtures/formats/netcad/*.cks "$corpus"/
        ;;
    fuzz_landxml) ;; # its seeds are the fixtures below
    *) echo "unknown fuzz target $target" >&2; exit 2 ;;
esac
if [ -d "tests/fixtures/fuzz/$target" ]; then
    cp "tests/fixtures/fuzz/$target"/* "$corpus"/
fi
