#!/usr/bin/env bash
# Installs what VELKOR needs (Debian 12, as root), builds it, and then
#   ./velkor.sh demo     converts the example road in examples/ into out/
#   ./velkor.sh test     runs every test
#   ./velkor.sh build    only builds
#   ./velkor.sh package  also makes a Release build in build-package/ and the .deb from it
set -euo pipefail
cd "$(dirname "$0")"
command=${1:-build}

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev qt6-base-dev libqscintilla2-qt6-dev libgl-dev
          libxml2-utils libxml2-dev nlohmann-json3-dev desktop-file-utils libcli11-dev qt6-translations-l10n
          qt6-svg-dev)
# cpack asks dpkg-shlibdeps (dpkg-dev) for the .deb's dependencies, after picking the programs out with file.
if [ "$command" = package ]; then
    packages+=(dpkg-dev file)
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

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

case "$command" in
    demo)
        rm -rf out && mkdir -p out
        ./build/velkor-convert examples/road-horizontal.cks examples/road-vertical.cks \
            --cross-sections examples/cross-sections.kse --terrain examples/terrain.ncz \
            --slope-plan examples/slope-plan.ncz -o out/road.xml
        echo "Outputs are in $(pwd)/out"
        ;;
    test)
        export QT_QPA_PLATFORM=offscreen
        ctest --test-dir build --output-on-failure -j2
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
    *) echo "usage: $0 [build|demo|test|package]" >&2; exit 2 ;;
esac
