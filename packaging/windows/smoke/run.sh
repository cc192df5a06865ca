#!/usr/bin/env bash
# The smoke check of the Windows dependency cache and of the installer, under Wine on a virtual X
# display:
#  1. builds the smoke program (smoke/main.cpp) against the cache twice, once finding QScintilla
#     through its CMake package and once by name as the desktop program does;
#  2. gathers its DLLs, plugins, qt.conf and translation with gather-dlls.sh and runs each build's
#     own checks (--check: platform plugin, style, Turkish translation, libxml2, QScintilla, SVG);
#  3. shows the window for a screenshot (OUT/smoke.png: look at it);
#  4. makes an installer with velkor.nsi (the smoke program standing in for velkor.exe), installs it
#     silently into a fresh Wine prefix over an older version, for all users and for the current user,
#     starts the installed program with its checks, uninstalls silently and checks that no installed
#     file is left.
#   packaging/windows/smoke/run.sh [--prefix DIR] [--out DIR]
# --prefix defaults to what build-dependencies.sh prints (it builds the cache when needed);
# --out (default build-windows-smoke/ in the checkout) gets the builds, the Wine prefixes, the
# installer, the reports and the screenshot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
prefix=
out=$repo/build-windows-smoke
while [ $# -gt 0 ]; do
    case $1 in
        --prefix) prefix=$2; shift ;;
        --out) out=$2; shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done
if [ -z "$prefix" ]; then
    prefix=$("$here/../build-dependencies.sh" | tail -n 1)
fi
for tool in xvfb-run Xvfb makensis import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb nsis imagemagick)" >&2; exit 1; }
done
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
mkdir -p "$out"
out=$(cd "$out" && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- build -----------------------------------------------------------------------------------------
build() { # folder extra-cmake-options...
    local dir=$1
    shift
    # Afresh: a cache of an earlier configure would keep the packages of an earlier prefix.
    rm -rf "$dir"
    nice -n 10 cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-qt.cmake" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
    nice -n 10 cmake --build "$dir" --parallel 2
}
build "$out/build-package"
build "$out/build-by-name" -DSMOKE_QSCINTILLA_BY_NAME=ON
rm -rf "$out/dist" "$out/dist-by-name"
"$here/../gather-dlls.sh" --prefix "$prefix" "$out/build-package/velkor-smoke.exe" "$out/dist"
cp "$out/build-package/velkor-smoke.exe" "$out/dist/"
"$here/../gather-dlls.sh" --prefix "$prefix" "$out/build-by-name/velkor-smoke.exe" "$out/dist-by-name"
cp "$out/build-by-name/velkor-smoke.exe" "$out/dist-by-name/"
# Without the prefix nothing can be found: gather-dlls.sh must say which DLL and fail.
if "$here/../gather-dlls.sh" "$out/build-package/velkor-smoke.exe" "$out/dist-nothing" 2>"$out/gather-nothing.txt" ||
    ! grep -q "needs Qt6Core.dll" "$out/gather-nothing.txt"; then
    fail "gather-dlls.sh without a prefix did not fail on the missing Qt DLLs: $(cat "$out/gather-nothing.txt")"
fi
echo "== gathered beside velkor-smoke.exe:"
(cd "$out/dist" && find . -type f ! -name velkor-smoke.exe | sed 's|^\./|   |' | LC_ALL=C sort)

# --- a virtual display with a window manager --------------------------------------------------------
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
exec 4>"$out/display"
Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
started+=($!)
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.2; done
DISPLAY=:$(head -n 1 "$out/display")
export DISPLAY
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    started+=($!)
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A Windows program's own checks; a Windows path for its report.
run_checks() { # WINEPREFIX program.exe what
    local report="$out/report-$3.txt" status=0
    rm -f "$report"
    WINEPREFIX=$1 "$wine" "$2" --check "$(WINEPREFIX=$1 "$wine" winepath -w "$report" 2>/dev/null)" || status=$?
    sed "s/^/   [$3] /" "$report" 2>/dev/null || true
    [ "$status" -eq 0 ] && grep -qx "all passed" "$report" 2>/dev/null || fail "the checks of $3 (exit status $status)"
}
stop_wine() { WINEPREFIX=$1 "$wineserver" -k 2>/dev/null || true; WINEPREFIX=$1 "$wineserver" -w 2>/dev/null || true; }

# --- the program as built --------------------------------------------------------------------------
rm -rf "$out/wine"
millis() { echo $(( $(date +%s%N) / 1000000 )); }
start=$(millis)
WINEPREFIX=$out/wine "$wine" wineboot -i >/dev/null 2>&1
echo "== fresh Wine prefix made in $(( $(millis) - start )) ms"
run_checks "$out/wine" "$out/dist/velkor-smoke.exe" package
run_checks "$out/wine" "$out/dist-by-name/velkor-smoke.exe" by-name
start=$(millis)
run_checks "$out/wine" "$out/dist/velkor-smoke.exe" again
echo "== a warm start with its checks took $(( $(millis) - start )) ms (of which the checks wait 1500)"

# The window, for a look.
WINEPREFIX=$out/wine "$wine" "$out/dist/velkor-smoke.exe" --quit-after 20000 &
sleep 10
import -window root "$out/smoke.png"
wait $! || fail "the smoke program shown for the screenshot ended with an error"
echo "== screenshot: $out/smoke.png"
stop_wine "$out/wine"

# --- the installer ---------------------------------------------------------------------------------
rm -rf "$out/installer-source"
cp -r "$out/dist" "$out/installer-source"
mv "$out/installer-source/velkor-smoke.exe" "$out/installer-source/velkor.exe"
makensis -V2 -DVERSION=0.0.0-smoke -DSOURCE="$out/installer-source" -DOUTFILE="$out/velkor-smoke-setup.exe" \
    "$here/../velkor.nsi" >/dev/null
echo "== installer: $(du -h "$out/velkor-smoke-setup.exe" | cut -f1)"
# An "older version" to install over: the same files and one more.
rm -rf "$out/installer-source-old"
cp -r "$out/installer-source" "$out/installer-source-old"
echo "only in the older version" >"$out/installer-source-old/old-only.txt"
makensis -V2 -DVERSION=0.0.0-old -DSOURCE="$out/installer-source-old" -DOUTFILE="$out/velkor-smoke-old-setup.exe" \
    "$here/../velkor.nsi" >/dev/null

installed_files() { # folder -> the files below it, relative
    (cd "$1" && find . -type f | LC_ALL=C sort)
}
expected=$( (installed_files "$out/installer-source"; echo ./uninstall.exe) | LC_ALL=C sort)
try_installer() { # mode(AllUsers|CurrentUser) install-folder(unix) start-menu-link(unix)
    local mode=$1 dir=$2 link=$3 wp=$out/wine-installer
    rm -rf "$wp"
    WINEPREFIX=$wp "$wine" wineboot -i >/dev/null 2>&1
    # An older installation with a file the new one does not have: installing over it removes it.
    WINEPREFIX=$wp "$wine" "$out/velkor-smoke-old-setup.exe" /S "/$mode" || fail "$mode: the old installer's exit status"
    WINEPREFIX=$wp "$wineserver" -w
    [ -f "$wp/$dir/old-only.txt" ] || fail "$mode: the old installer did not install old-only.txt"
    WINEPREFIX=$wp "$wine" "$out/velkor-smoke-setup.exe" /S "/$mode" || fail "$mode: the installer's exit status"
    WINEPREFIX=$wp "$wineserver" -w
    [ "$(installed_files "$wp/$dir")" = "$expected" ] || fail "$mode: the installed files differ from the installer's"
    [ -f "$wp/$link" ] || fail "$mode: no Start menu entry $link"
    local root=HKLM
    [ "$mode" = AllUsers ] || root=HKCU
    local uninstall
    uninstall=$(WINEPREFIX=$wp "$wine" reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VELKOR" /v QuietUninstallString 2>/dev/null |
        tr -d '\r' | sed -n 's/.*REG_SZ *//p')
    [ -n "$uninstall" ] || fail "$mode: not registered in $root for Add/Remove Programs"
    run_checks "$wp" "$wp/$dir/velkor.exe" "installed-$mode"
    stop_wine "$wp"
    # The registered quiet uninstall command, as Windows would run it: "program" arguments...
    local program=${uninstall#\"}
    program=${program%%\"*}
    local arguments=${uninstall##*\"}
    # shellcheck disable=SC2086 # the arguments are words
    WINEPREFIX=$wp "$wine" "$program" $arguments || fail "$mode: the uninstaller's exit status"
    WINEPREFIX=$wp "$wineserver" -w
    [ ! -e "$wp/$dir" ] || fail "$mode: left after uninstalling: $(installed_files "$wp/$dir" | tr '\n' ' ')"
    [ ! -e "$wp/$link" ] || fail "$mode: the Start menu entry is left"
    if WINEPREFIX=$wp "$wine" reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VELKOR" >/dev/null 2>&1; then
        fail "$mode: still registered for Add/Remove Programs"
    fi
    stop_wine "$wp"
    echo "== installer, $mode: installed into $dir, started, uninstalled"
}
try_installer AllUsers "drive_c/Program Files/VELKOR" "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VELKOR.lnk"
try_installer CurrentUser "drive_c/users/$(id -un)/AppData/Local/Programs/VELKOR" \
    "drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/VELKOR.lnk"

if [ $failures -gt 0 ]; then
    echo "$failures smoke check(s) failed" >&2
    exit 1
fi
echo "== all smoke checks passed"
