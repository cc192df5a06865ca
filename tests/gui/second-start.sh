#!/usr/bin/env bash
# A second start of the program, as a file manager makes it when reports are opened while VELKOR runs:
# the second copy says "Program running!" and ends, and the first comes to the front (from the task bar)
# with its report dialog holding the files, ready to convert them. Screenshots of each step go to SHOTS.
# Usage: second-start.sh VELKOR EXAMPLES SHOTS
set -euo pipefail
velkor=$1 examples=$2 shots=$3

source "$(dirname "$0")/harness.sh"

"$velkor" &
velkorPid=$!
first=$(waitFor "^NetCAD > XML\$")
waitActive "NetCAD > XML"
xdotool windowminimize "$first"
sleep 0.5

"$velkor" "$examples/road-vertical.cks" "$examples/road-horizontal.cks" &
second=$!
waitFor "^Velkor\$" >/dev/null
waitActive Velkor
shot 1-program-running
pressUntilEnded Return "$second"

waitFor "^VELKOR\$" >/dev/null
waitActive VELKOR
sleep 0.3
shot 2-first-copy-with-the-files
pressUntil Return "^road-horizontal.xml - NetCAD > XML\$"
sleep 0.5
shot 3-converted
echo "the running copy took the files of the second start"
