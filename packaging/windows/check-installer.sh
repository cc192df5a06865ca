#!/usr/bin/env bash
# Tries the Windows installer under Wine on a fresh prefix, as a user would meet it:
#  1. installs it silently (/S) and checks what it put under Program Files\VELKOR and the Start menu;
#  2. compares the installed velkor-convert.exe with the Linux one (compare-conversions.sh);
#  3. drives the installed velkor.exe through a conversion and a save with xdotool under Xvfb
#     (tests/gui/windows-window.sh; screenshots in OUT/screenshots: look at them).
#   check-installer.sh SETUP.exe LINUX_CONVERT OUT
set -euo pipefail
setup=$1 linux=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
rm -rf "$out" && mkdir -p "$out"
out=$(cd "$out" && pwd)
export WINEPREFIX=$out/wine WINEDEBUG=-all
wineboot -i >/dev/null 2>&1

wine "$setup" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/VELKOR"
for file in velkor.exe velkor-convert.exe uninstall.exe Qt6Core.dll qscintilla2_qt6.dll libxml2.dll \
    plugins/platforms/qwindows.dll translations/qtbase_tr.qm qt.conf; do
    [ -e "$installed/$file" ] || { echo "FAIL: the installer did not install $file" >&2; exit 1; }
done
[ -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VELKOR.lnk" ] ||
    { echo "FAIL: no Start menu entry" >&2; exit 1; }
echo "installed silently into Program Files\\VELKOR, with a Start menu entry"

"$here/compare-conversions.sh" "$linux" "$installed/velkor-convert.exe" "$out/compared"
bash "$repo/tests/gui/windows-window.sh" "$installed/velkor.exe" "$linux" "$repo/examples" "$out/screenshots"
wineserver -k 2>/dev/null || true
