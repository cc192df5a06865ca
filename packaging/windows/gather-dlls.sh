#!/usr/bin/env bash
# Copies what Windows programs need beside them: every DLL they load, found recursively with
#   x86_64-w64-mingw32-objdump -p
# (Debian has no windeployqt), and, for Qt programs, the plugins Qt loads at run time, a qt.conf
# and Qt's Turkish translation.
#
#   gather-dlls.sh [--prefix DIR] [-L DIR]... [--no-strip] PROGRAM.exe... DEST
#
# --prefix  the prefix of build-dependencies.sh (default: $VELKOR_WINDOWS_PREFIX); its bin/ and
#           runtime/ (the MinGW runtime) are searched, its plugins/ and translations/ copied from
# -L DIR    one more folder to search for DLLs (before the prefix)
# --no-strip  keep the symbols; by default the copies are stripped (--strip-unneeded), which takes
#           Debian's libstdc++-6.dll from 23 MB to 2 MB and the whole set to less than half
#
# DEST gets the programs' DLLs; with Qt also
#   qt.conf                     "Prefix = ." so that Qt takes DEST as its home: QLibraryInfo then
#                               names DEST/plugins and DEST/translations, wherever DEST is installed
#   plugins/platforms/qwindows.dll, plugins/styles/, plugins/imageformats/, plugins/iconengines/
#   translations/qtbase_tr.qm
# DLLs that Windows itself provides (any that Wine provides) are left out; any other DLL that is
# not found is an error. The programs themselves are not copied.
set -euo pipefail

prefix=${VELKOR_WINDOWS_PREFIX:-}
search=()
args=()
strip=1
while [ $# -gt 0 ]; do
    case $1 in
        --prefix) prefix=$2; shift ;;
        -L) search+=("$2"); shift ;;
        --no-strip) strip=0 ;;
        -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) args+=("$1") ;;
    esac
    shift
done
if [ ${#args[@]} -lt 2 ]; then
    echo "usage: $0 [--prefix DIR] [-L DIR]... PROGRAM.exe... DEST" >&2
    exit 2
fi
dest=${args[-1]}
unset 'args[-1]'
if [ -n "$prefix" ]; then
    search+=("$prefix/bin" "$prefix/runtime")
fi
objdump=x86_64-w64-mingw32-objdump
copy() { # file folder
    cp -p "$1" "$2/"
    if [ $strip -eq 1 ]; then
        x86_64-w64-mingw32-strip --strip-unneeded "$2/${1##*/}"
    fi
}
# Wine's own builds of the Windows system DLLs: a DLL named there comes with Windows.
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

mkdir -p "$dest"
declare -A seen=()
queue=("${args[@]}")

find_dll() { # name -> path, or nothing (Windows names are not case-sensitive)
    local dir f
    for dir in "${search[@]}"; do
        [ -d "$dir" ] || continue
        f=$(find "$dir" -maxdepth 1 -type f -iname "$1" -print -quit)
        if [ -n "$f" ]; then
            echo "$f"
            return
        fi
    done
}

is_system_dll() {
    local lower
    lower=$(echo "$1" | tr '[:upper:]' '[:lower:]')
    case $lower in api-ms-win-*|ext-ms-win-*) return 0 ;; esac
    [ -e "$wine_dlls/$lower" ]
}

# The DLLs a file imports, each once, breadth first.
gather() {
    local file name path lower
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        [ -f "$file" ] || { echo "no such file: $file" >&2; exit 1; }
        while read -r name; do
            lower=$(echo "$name" | tr '[:upper:]' '[:lower:]')
            [ -z "${seen[$lower]:-}" ] || continue
            seen[$lower]=1
            path=$(find_dll "$name")
            if [ -n "$path" ]; then
                copy "$path" "$dest"
                queue+=("$path")
            elif ! is_system_dll "$name"; then
                echo "$file needs $name, which is neither in ${search[*]:-(no folders)} nor part of Windows" >&2
                exit 1
            fi
        done < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
    done
}
gather

# Qt: its plugins, a qt.conf and the Turkish translation.
if [ -n "${seen[qt6gui.dll]:-}" ]; then
    [ -n "$prefix" ] || { echo "a Qt program needs --prefix (for Qt's plugins)" >&2; exit 1; }
    plugins=("$prefix"/plugins/platforms/qwindows.dll "$prefix"/plugins/imageformats/*.dll "$prefix"/plugins/iconengines/*.dll)
    if [ -n "${seen[qt6widgets.dll]:-}" ]; then
        plugins+=("$prefix"/plugins/styles/*.dll)
    fi
    queue=()
    for plugin in "${plugins[@]}"; do
        [ -f "$plugin" ] || continue
        kind=$(basename "$(dirname "$plugin")")
        mkdir -p "$dest/plugins/$kind"
        copy "$plugin" "$dest/plugins/$kind"
        queue+=("$plugin")
    done
    [ -f "$dest/plugins/platforms/qwindows.dll" ] || { echo "no platforms/qwindows.dll in $prefix/plugins" >&2; exit 1; }
    gather
    printf '[Paths]\nPrefix = .\n' >"$dest/qt.conf"
    if [ -f "$prefix/translations/qtbase_tr.qm" ]; then
        mkdir -p "$dest/translations"
        cp -p "$prefix/translations/qtbase_tr.qm" "$dest/translations/"
    fi
fi
