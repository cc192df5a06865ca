#!/bin/sh
# Checks what the package gives the desktop:
#   check-desktop-files.sh velkor.desktop velkor-netcad.xml velkor.svg
# desktop-file-validate must say nothing at all (hints count); the MIME XML and the icon must be well formed
# and, where update-mime-database is at hand, the MIME XML must give the globs of the files VELKOR opens and
# define exactly the types that the entry's MimeType lists. Without a validator the check is skipped
# (exit 77), except under CI, which must have them.
set -eu
desktop=$1
mime=$2
icon=$3

need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    if [ -n "${CI:-}" ]; then
        echo "$1 not found (Debian package $2); CI must have it"
        exit 1
    fi
    echo "$1 not found (Debian package $2): skipped"
    exit 77
}
need desktop-file-validate desktop-file-utils
need xmllint libxml2-utils

out=$(desktop-file-validate "$desktop" 2>&1) || true
if [ -n "$out" ]; then
    echo "$out"
    exit 1
fi
xmllint --noout "$mime" "$icon"

if ! command -v update-mime-database >/dev/null 2>&1; then
    echo "update-mime-database not found (shared-mime-info): $mime only checked for well-formedness"
    exit 0
fi
# update-mime-database ignores what it does not understand (a wrong namespace, a misspelt attribute)
# and still succeeds, so the database it builds is what is checked.
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
mkdir "$db/packages"
cp "$mime" "$db/packages/"
out=$(update-mime-database "$db" 2>&1) || {
    echo "$out"
    exit 1
}
for pair in report:cks drawing:ncz cross-sections:kse cross-sections:ksp; do
    if ! grep -qx "[0-9]*:application/x-netcad-${pair%%:*}:\*\.${pair#*:}" "$db/globs2"; then
        echo "$mime: no glob *.${pair#*:} for application/x-netcad-${pair%%:*}"
        exit 1
    fi
done
listed=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
defined=$(sort "$db/types")
if [ "$listed" != "$defined" ]; then
    printf '%s lists the MIME types\n%s\nbut %s defines\n%s\n' "$desktop" "$listed" "$mime" "$defined"
    exit 1
fi
echo "$desktop, $mime and $icon are valid"
