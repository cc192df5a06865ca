#!/usr/bin/env bash
# A save over a document that another Windows program holds open (no sharing, as editors and viewers
# may) under Wine: the Windows velkor-convert.exe says which file is held and keeps the set saved
# before whole; once the file is let go the same save goes through.
#   check-held-file.sh WINDOWS_CONVERT.exe OUT      (WINEPREFIX: the Wine prefix to run in)
set -euo pipefail
convert=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows-path.sh"
examples=$(cd "$here/../../examples" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
rm -rf "$out" && mkdir -p "$out/road" "$out/before"
out=$(cd "$out" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

x86_64-w64-mingw32-gcc-posix -municode -static -O2 -Wall -Werror "$here/tools/hold-file.c" -o "$out/hold-file.exe"
wine "$convert" "$examples/road-horizontal.cks" "$examples/road-vertical.cks" -o "$out/road/road.xml" >/dev/null
cp -a "$out/road/." "$out/before/"

# The second save has the cross sections too: another document.
save() {
    wine "$convert" "$examples/road-horizontal.cks" "$examples/road-vertical.cks" \
        --cross-sections "$examples/cross-sections.kse" -o "$out/road/road.xml" >"$out/save.log" 2>&1
}
held=$(windowsPath "$out/road/road.xml")
coproc holder { wine "$out/hold-file.exe" "$held"; }
read -r said <&"${holder[0]}" || fail "the holder did not start"
[ "${said%$'\r'}" = held ] || fail "the holder said \"$said\""
if save; then
    fail "the save over a held document succeeded"
fi
grep -q "road.xml" "$out/save.log" || fail "the message does not name the held file: $(cat "$out/save.log")"
diff -r "$out/before" "$out/road" || fail "the set saved before changed while its document was held"
echo "held document: \"$(head -n 1 "$out/save.log")\"; the set saved before is whole"
eval "exec ${holder[1]}>&-"
wait "$holder_PID" || true
save || fail "the save failed once the document was let go: $(cat "$out/save.log")"
grep -q "<CrossSects" "$out/road/road.xml" || fail "the new document is not in place"
echo "let go, the save went through"
