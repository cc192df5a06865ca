#!/usr/bin/env bash
# velkor-convert on a LandXML design whose one alignment sits beside a TIN surface of POINTS points
# (default 1,000,000; about twice as many faces, about 100 MB), as design systems export them: the
# time of the run and its peak resident memory against the file's size, three runs (median).
# Usage: bench/landxml-run.sh [BUILD] [POINTS]   (BUILD: a Release build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
points=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$points" 'BEGIN {
    srand(1)
    print "<?xml version=\"1.0\"?>"
    print "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">"
    print "<Units><Metric linearUnit=\"meter\"/></Units>"
    print "<Surfaces><Surface name=\"ground\"><Definition surfType=\"TIN\"><Pnts>"
    for (i = 1; i <= n; i++) printf "<P id=\"%d\">%.3f %.3f %.3f</P>\n", i, rand() * 1e4, rand() * 1e4, rand() * 100
    print "</Pnts><Faces>"
    for (i = 1; i < 2 * n - 3; i++) printf "<F>%d %d %d</F>\n", i % n + 1, (i + 1) % n + 1, (i + 2) % n + 1
    print "</Faces></Definition></Surface></Surfaces>"
    print "<Alignments><Alignment name=\"A\" staStart=\"0\" length=\"100\"><CoordGeom>"
    print "<Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom></Alignment></Alignments></LandXML>"
}' >"$work/design.xml"
file_mb=$(( $(stat -c %s "$work/design.xml") / 1048576 ))

runs=() peak=0
for run in 1 2 3; do
    read -r t m <<<"$(/usr/bin/time -f "%e %M" "$build/velkor-convert" "$work/design.xml" -o "$work/out.xml" 2>&1 \
        >/dev/null | tail -1)"
    runs+=("$t")
    (( m > peak )) && peak=$m
done
echo "points:          $points"
echo "design file:     ${file_mb} MB"
echo "velkor-convert:  $(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p) s (runs: ${runs[*]})"
echo "peak memory:     $(( peak / 1024 )) MB"
