#!/usr/bin/env bash
# Writes the uninstaller's part of velkor.nsi for one folder of files to install: a Delete line for
# each file and an RMDir line for each folder (deepest first), so that uninstalling removes what was
# installed and nothing else (files a user put into the folder stay, and so does the folder then).
#   nsis-file-list.sh SOURCE OUT.nsh       (velkor.nsi runs it through !system)
set -euo pipefail
source=$1
out=$2
cd "$source"
{
    find . -type f | LC_ALL=C sort | sed -e 's|^\./||' -e 's|/|\\|g' -e 's|.*|  Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | LC_ALL=C sort -r | sed -e 's|^\./||' -e 's|/|\\|g' -e 's|.*|  RMDir "$INSTDIR\\&"|'
} >"$out"
