#!/usr/bin/env bash
# The whole velkor-convert run with a terrain model of SIDE x SIDE points (default 1000: 1,000,000
# points, 1,996,002 triangles) against the floor program, side by side, three runs each, and the
# peak resident memory of the run (mapped pages included) against the drawing's size.
# Usage: bench/terrain-run.sh [BUILD] [SIDE]   (BUILD: a Release build with -DVELKOR_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
side=${2:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/velkor-make-drawings" --grid "$side" "$work/grid.ncz"
drawing_mb=$(( $(stat -c %s "$work/grid.ncz") / 1048576 ))

seconds() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }
floor_runs=() flushed_runs=() convert_runs=() peak=0
for run in 1 2 3; do
    sync; echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true
    cat "$work/grid.ncz" >/dev/null # the same warm page cache for both
    read -r t _ <<<"$(seconds "$build/bench/velkor-bench-floor" "$work/grid.ncz" "$work/floor.txt")"
    floor_runs+=("$t")
    read -r t _ <<<"$(seconds "$build/bench/velkor-bench-floor" --flush "$work/grid.ncz" "$work/floor.txt")"
    flushed_runs+=("$t")
    read -r t m <<<"$(seconds "$build/velkor-convert" examples/road-horizontal.cks examples/road-vertical.cks \
        --terrain "$work/grid.ncz" -o "$work/road.xml")"
    convert_runs+=("$t")
    (( m > peak )) && peak=$m
done
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
floor=$(median "${floor_runs[@]}")
flushed=$(median "${flushed_runs[@]}")
convert=$(median "${convert_runs[@]}")
document_mb=$(( $(stat -c %s "$work/road.xml") / 1048576 ))
echo "points:                 $(( side * side ))"
echo "drawing:                ${drawing_mb} MB"
echo "document:               ${document_mb} MB"
echo "floor program:          ${floor} s (runs: ${floor_runs[*]})"
echo "floor, file flushed:    ${flushed} s (runs: ${flushed_runs[*]})"
echo "velkor-convert:         ${convert} s (runs: ${convert_runs[*]})"
echo "ratio to the floor:     $(echo "scale=2; $convert / $floor" | bc)"
echo "ratio, both flushed:    $(echo "scale=2; $convert / $flushed" | bc)"
echo "peak resident memory:   $(( peak / 1024 )) MB"
