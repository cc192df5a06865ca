#!/usr/bin/env bash
# Builds the libraries that the Windows programs link, for x86_64-w64-mingw32, from Debian's own
# sources: Qt 6 (Core, Gui, Widgets, PrintSupport, Test, Svg, the windows platform plugin, the
# windowsvista style, the SVG/ICO/GIF image plugins), QScintilla and libxml2, all as DLLs.
#
# Everything goes into one cache prefix outside the checkout, named after the source versions and the
# build options, e.g. windows-qt-6.4.2-0123456789ab/ in the cache (below). When that prefix is complete
# already the script only prints its path. The last line of standard output is always the prefix
# (progress goes to standard error), so callers can do
#     prefix=$(packaging/windows/build-dependencies.sh | tail -n 1)
#
#   --libxml2-only   only a static libxml2, for the command line and the core (which link the MinGW
#                    runtime statically and need no Qt): a prefix of its own, windows-libxml2-VERSION-KEY,
#                    built in about two minutes
#   --print-prefix   only print the prefix; exit status 1 when it is not built yet
#   --without-svg    finish the prefix without Qt SVG when the mirror does not give out qt6-svg's
#                    source (it has answered 404); a later run without this option adds Qt SVG.
#                    Without it, that case ends with exit status 75 once everything else is built.
#   --keep-build     keep the build trees in the work folder after a successful build
#   --jobs N         parallel compile jobs (default 2; the builds run under nice -n 10)
#
# VELKOR_WINDOWS_CACHE (default: velkor in the user's cache folder) holds the prefixes;
# VELKOR_WINDOWS_WORK (default $VELKOR_WINDOWS_CACHE/work) the downloaded sources and the build trees.
# Runs as root the first time: it installs Debian packages and adds a deb-src entry for apt.
set -euo pipefail
shopt -s inherit_errexit
# The whole script is one block, read before it runs, so that editing it does not disturb a running build.
{
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache_root=${VELKOR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkor}
work=${VELKOR_WINDOWS_WORK:-$cache_root/work}
jobs=2
print_only=0
keep_build=0
without_svg=0
libxml2_only=0
while [ $# -gt 0 ]; do
    case $1 in
        --libxml2-only) libxml2_only=1 ;;
        --print-prefix) print_only=1 ;;
        --keep-build) keep_build=1 ;;
        --without-svg) without_svg=1 ;;
        --jobs) jobs=$2; shift ;;
        -h|--help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

# Standard output carries only the prefix; everything else goes to standard error.
exec 3>&1 1>&2
log() { echo "== $*" >&2; }

packages=(g++-mingw-w64-x86-64-posix wine64 xvfb nsis qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools
          qt6-svg-dev qt6-translations-l10n dpkg-dev cmake ninja-build patch)
source_packages=(qt6-base qt6-svg qscintilla2 libxml2)

# What goes into the prefix's name besides the source versions. Changing any of these builds a new prefix.
# Bump the recipe number when the way things are built changes without a change to the lists below.
recipe=1
qtbase_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # Debian's +dfsg tarball has no wintab headers (tablet support) and no sqlite (SQL).
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF
    -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_jpeg=OFF
    # Third-party code from the tarball, not from the build machine.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_textmarkdownreader=OFF
    # opengl and direct2d stay at their defaults: without opengl the windows platform plugin does not
    # compile in 6.4.2, and without direct2d PrintSupport and the platform plugin do not link.
    # testlib stays on: the window's tests (QTest) are part of the desktop program's build.
)
qtsvg_options=(-DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)
libxml2_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_ICU=OFF
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF
    -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF
)
qscintilla_options=(-DCMAKE_BUILD_TYPE=Release)
if [ $libxml2_only -eq 1 ]; then
    packages=(g++-mingw-w64-x86-64-posix dpkg-dev cmake ninja-build patch)
    source_packages=(libxml2)
    libxml2_options=("${libxml2_options[@]/-DBUILD_SHARED_LIBS=ON/-DBUILD_SHARED_LIBS=OFF}")
fi

# --- Debian packages -----------------------------------------------------------------------------
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$1 (run this script as root once)" >&2
        exit 1
    fi
}
if [ ${#missing[@]} -gt 0 ]; then
    need_root "missing packages: ${missing[*]}"
    log "installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# --- deb-src entries -----------------------------------------------------------------------------
# One deb-src entry for each Debian entry of this release (the same mirrors and suites, e.g. bookworm,
# bookworm-updates, bookworm-security) that has none yet, in a sources file of our own.
src_list=/etc/apt/sources.list.d/velkor-deb-src.sources
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
wanted_deb_src() {
    local f
    # deb822 files: paragraphs with Types, URIs, Suites, Components, Signed-By.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] && [ "$f" != "$src_list" ] || continue
        awk -v codename="$codename" '
            function flush(   n, i, s, keep) {
                if (types ~ /(^| )deb( |$)/ && types !~ /deb-src/ && enabled != "no") {
                    n = split(suites, s, " "); keep = ""
                    for (i = 1; i <= n; i++) if (s[i] == codename || index(s[i], codename "-") == 1) keep = keep " " s[i]
                    if (keep != "") {
                        printf "Types: deb-src\nURIs: %s\nSuites:%s\nComponents: %s\n", uris, keep, comps
                        if (signed != "") printf "Signed-By: %s\n", signed
                        printf "\n"
                    }
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            { line = $0; key = tolower(line); sub(/:.*/, "", key); val = line; sub(/^[^:]*:[ \t]*/, "", val)
              if (key == "types") types = val; else if (key == "uris") uris = val
              else if (key == "suites") suites = val; else if (key == "components") comps = val
              else if (key == "signed-by") signed = val; else if (key == "enabled") enabled = tolower(val) }
            END { flush() }' "$f"
    done
    # One-line files: "deb [options] URI suite components...".
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        awk -v codename="$codename" '
            $1 == "deb" {
                i = 2; signed = ""
                if ($2 ~ /^\[/) { while (i <= NF) { if ($i ~ /^\[?signed-by=/) { signed = $i; sub(/^\[?signed-by=/, "", signed); sub(/\]$/, "", signed) }
                                                    if ($i ~ /\]$/) { i++; break } i++ } }
                uri = $i; suite = $(i + 1); comps = ""
                for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
                if (suite == codename || index(suite, codename "-") == 1) {
                    printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uri, suite, comps
                    if (signed != "") printf "Signed-By: %s\n", signed
                    printf "\n"
                }
            }' "$f"
    done
}
new_list="# Source packages for building VELKOR's Windows dependencies (packaging/windows/build-dependencies.sh).
$(wanted_deb_src)"
if [ ! -e "$src_list" ] || [ "$(cat "$src_list")" != "$new_list" ]; then
    need_root "apt needs deb-src entries in $src_list"
    log "writing $src_list"
    printf '%s\n' "$new_list" >"$src_list"
    apt-get update -qq
fi

# --- versions and the prefix ---------------------------------------------------------------------
# The version that apt-get source fetches: the highest one among the suites (security updates win).
declare -A version dsc_uri
for p in "${source_packages[@]}"; do
    line=$(apt-get source --print-uris -qq "$p" 2>/dev/null | grep "\.dsc'" | head -n 1 || true)
    if [ -z "$line" ]; then
        need_root "apt knows no source package $p"
        apt-get update -qq
        line=$(apt-get source --print-uris -qq "$p" | grep "\.dsc'" | head -n 1)
    fi
    dsc=$(echo "$line" | awk '{print $2}')
    v=${dsc#"${p}_"}
    version[$p]=${v%.dsc}
    dsc_uri[$p]=$dsc
done
if [ $libxml2_only -eq 0 ]; then
    qt_version=${version[qt6-base]%%+*}
    qt_version=${qt_version%%-*}
    host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    if [ "${host_qt%%+*}" != "$qt_version" ]; then
        echo "the host's Qt tools are $host_qt but the source is ${version[qt6-base]}: they must be the same Qt" >&2
        exit 1
    fi
fi

key_text() {
    echo "recipe $recipe"
    for p in "${source_packages[@]}"; do echo "$p ${version[$p]}"; done
    echo "compiler $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix) runtime $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
    if [ $libxml2_only -eq 1 ]; then
        echo "libxml2 ${libxml2_options[*]}"
        sha256sum <"$repo/cmake/mingw-w64.cmake" | cut -c1-64
        return
    fi
    echo "host qt $host_qt"
    echo "qtbase ${qtbase_options[*]}"
    echo "qtsvg ${qtsvg_options[*]}"
    echo "libxml2 ${libxml2_options[*]}"
    echo "qscintilla ${qscintilla_options[*]}"
    sha256sum <"$here/qscintilla/CMakeLists.txt" | cut -c1-64
    cat "$repo/cmake/mingw-w64.cmake" "$repo/cmake/mingw-w64-qt.cmake" | sha256sum | cut -c1-64
}
key=$(key_text | sha256sum | cut -c1-12)
if [ $libxml2_only -eq 1 ]; then
    libxml2_version=${version[libxml2]%%+*}
    prefix=$cache_root/windows-libxml2-$libxml2_version-$key
else
    prefix=$cache_root/windows-qt-$qt_version-$key
fi
stamp=$prefix/velkor-dependencies.txt

# The stamp is written once everything is in; a prefix finished with --without-svg has one too, and
# Qt SVG is added by the next run without that option.
if [ -e "$stamp" ] && { [ -e "$prefix/.steps/qtsvg" ] || [ $without_svg -eq 1 ] || [ $libxml2_only -eq 1 ]; }; then
    log "complete: $prefix"
    echo "$prefix" >&3
    exit 0
fi
if [ $print_only -eq 1 ]; then
    if [ -e "$stamp" ]; then
        log "complete but for Qt SVG: $prefix"
    else
        log "not built yet: $prefix"
    fi
    echo "$prefix" >&3
    exit 1
fi

start=$(date +%s)
log "building $prefix"
key_text | sed 's/^/   /'
mkdir -p "$prefix/.steps" "$work/downloads" "$work/src" "$work/build"
run() { nice -n 10 "$@"; }

# The toolchain files live in the prefix, so that Qt's installed qt.toolchain.cmake (which names the
# toolchain it was built with) does not point into a checkout that may move.
mkdir -p "$prefix/share/velkor"
cp "$repo/cmake/mingw-w64.cmake" "$repo/cmake/mingw-w64-qt.cmake" "$prefix/share/velkor/"
toolchain=$prefix/share/velkor/mingw-w64-qt.cmake

# --- sources -------------------------------------------------------------------------------------
# Unpacked without Debian's patches; the ones wanted are applied afterwards: for Qt only its CVE fixes
# (the others are about Debian's own build), for libxml2 the whole series (security fixes), for
# QScintilla none (they are about its qmake build on Debian).
# Whether all files of a source package are there, with the checksums its .dsc names.
downloaded() { # package
    local dsc=$work/downloads/${dsc_uri[$1]}
    [ -e "$dsc" ] || return 1
    awk '/^Checksums-Sha256:/ { list = 1; next } /^[^ ]/ { list = 0 } list && NF == 3 { print $1 "  " $3 }' "$dsc" |
        (cd "$work/downloads" && sha256sum --check --quiet --strict) >/dev/null 2>&1
}

unpack() { # package patches(all|cve|none) -> prints the source folder
    local p=$1 mode=$2 dir=$work/src/$1-${version[$1]} tries
    if [ ! -e "$dir/.velkor-unpacked" ]; then
        # apt-get skips the files it has already (a failed download may have left some).
        # A 404 is usually final, but the mirror has given out qt6-svg's source after one before.
        for tries in 1 2 3; do
            (cd "$work/downloads" && apt-get source --download-only -qq "$p=${version[$p]}" 2>&1 | grep -v unsandboxed) >&2 || true
            downloaded "$p" && break
            [ "$tries" -lt 3 ] || { echo "could not download the source of $p" >&2; exit 1; }
            log "download of $p failed; again in $((tries * 15)) s"
            sleep $((tries * 15))
        done
        rm -rf "$dir"
        (cd "$work/downloads" && dpkg-source --skip-patches -x "${dsc_uri[$p]}" "$dir") >/dev/null || exit 1
        if [ "$mode" != none ] && [ -e "$dir/debian/patches/series" ]; then
            local patch
            while read -r patch _; do
                case $patch in ''|'#'*) continue ;; esac
                [ "$mode" = all ] || case $patch in cve-*|CVE-*) ;; *) continue ;; esac
                log "$p: applying $patch"
                patch -d "$dir" -p1 -s -N <"$dir/debian/patches/$patch" >&2 || exit 1
            done <"$dir/debian/patches/series"
        fi
        touch "$dir/.velkor-unpacked" || exit 1
    fi
    echo "$dir"
}

step_done() { [ -e "$prefix/.steps/$1" ]; }
mark_done() { touch "$prefix/.steps/$1"; }

# --- Qt base ---------------------------------------------------------------------------------------
if [ $libxml2_only -eq 1 ]; then
    toolchain=$prefix/share/velkor/mingw-w64.cmake
fi
if [ $libxml2_only -eq 0 ] && ! step_done qtbase; then
    src=$(unpack qt6-base cve)
    build=$work/build/qtbase
    rm -rf "$build"
    log "qtbase: configure"
    run cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${qtbase_options[@]}" \
        >"$work/build/qtbase-configure.log" 2>&1 || { tail -n 40 "$work/build/qtbase-configure.log"; exit 1; }
    grep -E "^(Qt Gui|Qt Widgets|Qt PrintSupport|  Windows|Building|  Using)" -A0 "$work/build/qtbase-configure.log" | head -n 5 || true
    log "qtbase: build"
    run cmake --build "$build" --parallel "$jobs"
    run cmake --install "$build" >/dev/null
    mark_done qtbase
fi

qt_toolchain=$prefix/lib/cmake/Qt6/qt.toolchain.cmake

# --- QScintilla ------------------------------------------------------------------------------------
if [ $libxml2_only -eq 0 ] && ! step_done qscintilla; then
    src=$(unpack qscintilla2 none)
    build=$work/build/qscintilla
    rm -rf "$build"
    log "qscintilla: configure and build"
    run cmake -S "$here/qscintilla" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DQSCINTILLA_SOURCE_DIR="$src" \
        -DQSCINTILLA_VERSION="${version[qscintilla2]%%+*}" "${qscintilla_options[@]}" \
        >"$work/build/qscintilla-configure.log" 2>&1 || { tail -n 40 "$work/build/qscintilla-configure.log"; exit 1; }
    run cmake --build "$build" --parallel "$jobs"
    run cmake --install "$build" >/dev/null
    mark_done qscintilla
fi

# --- libxml2 ---------------------------------------------------------------------------------------
if ! step_done libxml2; then
    src=$(unpack libxml2 all)
    build=$work/build/libxml2
    rm -rf "$build"
    log "libxml2: configure and build"
    run cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${libxml2_options[@]}" >"$work/build/libxml2-configure.log" 2>&1 || { tail -n 40 "$work/build/libxml2-configure.log"; exit 1; }
    run cmake --build "$build" --parallel "$jobs"
    run cmake --install "$build" >/dev/null
    mark_done libxml2
fi

# --- Qt SVG ----------------------------------------------------------------------------------------
# Last, because the mirror has answered 404 for qt6-svg's source: then everything else is in place,
# and a later run only has this part to do.
if [ $libxml2_only -eq 0 ] && ! step_done qtsvg; then
    if src=$(unpack qt6-svg cve); then
        build=$work/build/qtsvg
        rm -rf "$build"
        log "qtsvg: configure and build"
        run cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
            "${qtsvg_options[@]}" >"$work/build/qtsvg-configure.log" 2>&1 || { tail -n 40 "$work/build/qtsvg-configure.log"; exit 1; }
        run cmake --build "$build" --parallel "$jobs"
        run cmake --install "$build" >/dev/null
        mark_done qtsvg
    elif [ $without_svg -eq 1 ]; then
        log "Qt SVG left out: its source could not be downloaded (a run without --without-svg adds it)"
    else
        echo "Qt SVG's source (qt6-svg ${version[qt6-svg]}) could not be downloaded. Everything else is built" >&2
        echo "in $prefix; run this again later (only Qt SVG is left to do), or with --without-svg." >&2
        exit 75
    fi
fi

if [ $libxml2_only -eq 1 ]; then
    {
        echo "# VELKOR's static libxml2 for Windows, built by packaging/windows/build-dependencies.sh on $(date -u +%Y-%m-%d)"
        echo "# in $(( $(date +%s) - start )) s wall time; key $key"
        key_text
    } >"$stamp.tmp"
    mv "$stamp.tmp" "$stamp"
    [ $keep_build -eq 1 ] || rm -rf "$work/build/libxml2"
    log "complete: $prefix"
    echo "$prefix" >&3
    exit 0
fi

# --- MinGW runtime and Qt's Turkish translation --------------------------------------------------
# Qt and the libraries above link the MinGW runtime as DLLs; a program ships them beside itself.
# Debian's .qm files are the same on every system (arch-independent package).
mkdir -p "$prefix/runtime" "$prefix/translations"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    found=$(ls /usr/lib/gcc/x86_64-w64-mingw32/*-posix/"$dll" /usr/x86_64-w64-mingw32/lib/"$dll" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] || { echo "MinGW runtime $dll not found" >&2; exit 1; }
    cp "$found" "$prefix/runtime/"
done
cp /usr/share/qt6/translations/qtbase_tr.qm "$prefix/translations/"

{
    echo "# VELKOR's Windows dependencies, built by packaging/windows/build-dependencies.sh on $(date -u +%Y-%m-%d)"
    echo "# in $(( $(date +%s) - start )) s wall time; key $key"
    key_text
    step_done qtsvg || echo "without Qt SVG (its source could not be downloaded)"
} >"$stamp.tmp"
mv "$stamp.tmp" "$stamp"
if [ $keep_build -eq 0 ]; then
    rm -rf "$work/build"
fi
log "complete: $prefix"
echo "$prefix" >&3
exit 0
}
