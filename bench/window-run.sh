#!/usr/bin/env bash
# The window benchmark as a person meets it: on a real X display (Xvfb with the openbox window manager),
# through the report dialog, the conversion of a terrain model of SIDE x SIDE points, the document, plan,
# profile and findings painted, and the first Ctrl+End in the document.
# Usage: bench/window-run.sh [BUILD] [SIDE]   (BUILD: a Release build with -DVELKOR_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
side=${2:-1000}
displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$displayFile") QT_QPA_PLATFORM=xcb
rm -f "$displayFile"
trap 'kill "${wm:-}" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$build/bench/bench_window" "$side"
