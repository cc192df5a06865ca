#!/usr/bin/env bash
# Installs what VELKOR needs (Debian 12, as root), builds it, and then
#   ./velkor.sh demo     converts the example road in examples/ into out/
#   ./velkor.sh test     runs every test
#   ./velkor.sh ci       what CI runs: the tests, the tests again with AddressSanitizer and
#                        UndefinedBehaviorSanitizer (build-sanitize/), each fuzz target for 60 s
#                        (build-fuzz/, clang), and the Windows command line and core (build-windows/,
#                        MinGW-w64, warnings as errors) under Wine: the fuzz replays, the example
#                        road, a road in a Turkish-named folder and three real designs compared byte
#                        for byte with the Linux build, and a save over a document held open
#   ./velkor.sh build    only builds
#   ./velkor.sh package  also makes a Release build in build-package/ and the .deb from it
#   ./velkor.sh windows  the Windows programs, built here with MinGW-w64 from Debian's packages and
#                        sources: first what CI checks (the command line and the core, see ci), then
#                        Qt, QScintilla and libxml2 for Windows (cached outside the checkout, see
#                        packaging/windows/README.md), velkor.exe and velkor-convert.exe, and in dist/
#                        the installer velkor-VERSION-win64-setup.exe and a portable zip; the installer
#                        is then tried under Wine: installed silently, its velkor-convert.exe compared
#                        with Linux's, its velkor.exe driven through a conversion and a save
set -euo pipefail
cd "$(dirname "$0")"
command=${1:-build}
# Two compile jobs: the machines this runs on have two cores.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev qt6-base-dev libqscintilla2-qt6-dev libgl-dev
          libxml2-utils libxml2-dev nlohmann-json3-dev desktop-file-utils libcli11-dev qt6-translations-l10n
          qt6-svg-dev libbenchmark-dev locales xvfb openbox xdotool imagemagick fonts-dejavu-core poppler-utils)
# cpack asks dpkg-shlibdeps (dpkg-dev) for the .deb's dependencies, after picking the programs out with file.
if [ "$command" = package ]; then
    packages+=(dpkg-dev file)
fi
# The Windows builds: MinGW-w64, Wine to run them, the tools that unpack Debian's sources.
if [ "$command" = windows ] || [ "$command" = ci ]; then
    packages+=(g++-mingw-w64-x86-64-posix wine64 wine dpkg-dev patch)
fi
if [ "$command" = windows ]; then
    packages+=(nsis zip qt6-base-dev-tools qt6-tools-dev-tools)
fi
# The fuzz targets need clang and its libFuzzer.
if [ "$command" = ci ]; then
    packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The locale test converts under a Turkish and a German locale; as root they are generated when missing.
ensure_locales() {
    local wanted=(tr_TR de_DE) generate=0
    for l in "${wanted[@]}"; do
        locale -a | grep -qix "$l.utf8" && continue
        if [ "$(id -u)" -ne 0 ]; then
            echo "locale $l.UTF-8 is missing (run as root to generate it)" >&2
            return
        fi
        sed -i "s/^# *\($l\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        grep -qx "$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" >>/etc/locale.gen
        generate=1
    done
    if [ $generate -eq 1 ]; then
        locale-gen >/dev/null
    fi
}

run_tests() { # build folder
    ensure_locales
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j2
}

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer; any finding fails.
run_sanitized_tests() {
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKOR_SANITIZE=ON >/dev/null
    cmake --build build-sanitize
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tests build-sanitize
}

# Each fuzz target for 60 seconds from the examples and the fixtures; a crash fails and is kept in
# build-fuzz/findings/TARGET/.
run_fuzz_smoke() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_FUZZ=ON \
        -DVELKOR_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
    local targets=(fuzz_drawing fuzz_cross_sections fuzz_horizontal_report fuzz_vertical_report fuzz_conversion
                   fuzz_landxml) target
    cmake --build build-fuzz --target "${targets[@]}"
    for target in "${targets[@]}"; do
        local corpus=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
        rm -rf "$corpus" && mkdir -p "$corpus" "$findings"
        fuzz/seeds.sh "$target" "$corpus"
        echo "$target: 60 s"
        "build-fuzz/fuzz/$target" "$corpus" -max_total_time=60 -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$findings/" -print_final_stats=1 2>"build-fuzz/$target.log" ||
            { tail -50 "build-fuzz/$target.log" >&2; echo "$target found a crash: $findings" >&2; return 1; }
        grep -E "stat::number_of_executed_units" "build-fuzz/$target.log" || true
    done
}

# The Windows command line and core, built with MinGW-w64 (warnings as errors) against a static libxml2
# from Debian's source: the fuzz replays and compare-conversions.sh under Wine.
run_windows_cli() {
    local prefix
    prefix=$(packaging/windows/build-dependencies.sh --libxml2-only | tail -n 1)
    cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_GUI=OFF \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    # The GoogleTest suites use POSIX calls (setenv, getuid, mkfifo, fork): the fuzz targets' replay of
    # the examples and of the kept findings, and the conversions compared with Linux's, run there.
    local replays=(replay_fuzz_drawing replay_fuzz_cross_sections replay_fuzz_horizontal_report
                   replay_fuzz_vertical_report replay_fuzz_conversion replay_fuzz_landxml)
    cmake --build build-windows --target velkor-convert "${replays[@]}"
    export WINEPREFIX=$(pwd)/build-windows/wine WINEDEBUG=-all
    ctest --test-dir build-windows --output-on-failure -L fuzz
    packaging/windows/compare-conversions.sh build/velkor-convert build-windows/velkor-convert.exe \
        build-windows/compared
    packaging/windows/check-held-file.sh build-windows/velkor-convert.exe build-windows/held
    wineserver -k 2>/dev/null || true
}

# The Windows programs with their window, the installer and the portable zip; the installer tried
# under Wine on a fresh prefix.
run_windows() {
    run_windows_cli
    local prefix status=0
    # Qt SVG's source has been answered 404 by the mirror (exit status 75): then everything else is
    # built, without SVG. Any other failure stops here.
    prefix=$(packaging/windows/build-dependencies.sh | tail -n 1) || status=$?
    if [ $status -eq 75 ]; then
        echo "Qt SVG could not be built: the Windows programs draw pictures as PNG only" >&2
        prefix=$(packaging/windows/build-dependencies.sh --without-svg | tail -n 1)
    elif [ $status -ne 0 ]; then
        exit $status
    fi
    cmake -S . -B build-windows-gui -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-qt.cmake -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build build-windows-gui
    local version files=build-windows-gui/VELKOR
    version=$(sed -n 's/^project(velkor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    rm -rf "$files" && mkdir -p "$files" dist
    packaging/windows/gather-dlls.sh --prefix "$prefix" build-windows-gui/velkor.exe build-windows-gui/velkor-convert.exe \
        "$files" >/dev/null
    cp build-windows-gui/velkor.exe build-windows-gui/velkor-convert.exe README.md "$files/"
    local setup=dist/velkor-$version-win64-setup.exe zip=dist/velkor-$version-win64.zip
    makensis -V2 -DVERSION="$version" -DSOURCE="$(pwd)/$files" -DOUTFILE="$(pwd)/$setup" "$(pwd)/packaging/windows/velkor.nsi" >/dev/null
    rm -f "$zip"
    (cd build-windows-gui && zip -qr "../$zip" VELKOR)
    packaging/windows/check-installer.sh "$setup" build/velkor-convert build-windows/installed
    echo "Windows: $(pwd)/$setup and $(pwd)/$zip"
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_BENCH=ON >/dev/null
cmake --build build

case "$command" in
    demo)
        rm -rf out && mkdir -p out
        ./build/velkor-convert examples/road-horizontal.cks examples/road-vertical.cks \
            --cross-sections examples/cross-sections.kse --terrain examples/terrain.ncz \
            --slope-plan examples/slope-plan.ncz -o out/road.xml
        echo "Outputs are in $(pwd)/out"
        ;;
    test) run_tests build ;;
    ci)
        run_tests build
        run_sanitized_tests
        run_fuzz_smoke
        run_windows_cli
        ;;
    build) ;;
    package)
        # Only the programs: no tests in this build.
        cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
        cmake --build build-package
        rm -f build-package/velkor_*.deb
        (cd build-package && cpack >/dev/null)
        echo "Package: $(ls "$(pwd)"/build-package/velkor_*.deb)"
        ;;
    windows) run_windows ;;
    *) echo "usage: $0 [build|demo|test|ci|package|windows]" >&2; exit 2 ;;
esac
