# Cross-builds for 64-bit Windows against the Qt, QScintilla and libxml2 that
# packaging/windows/build-dependencies.sh builds into its cache prefix:
#   prefix=$(packaging/windows/build-dependencies.sh | tail -n 1)
#   cmake -S . -B build-windows-gui -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-qt.cmake -DCMAKE_PREFIX_PATH="$prefix"
# The same compilers and search rules as mingw-w64.cmake, but the MinGW runtime is not linked
# statically: Qt and the other DLLs use libstdc++-6.dll, libgcc_s_seh-1.dll and libwinpthread-1.dll,
# and a program must share that one runtime with them (one heap, one set of exception tables), so the
# programs ship those three DLLs beside themselves (the prefix has them in runtime/).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
if(EXISTS /usr/lib/wine/wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()

# Qt's tools (moc, rcc, uic) come from Debian's Qt of the same version on the build machine.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for its tools")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake files of the build machine's Qt")
endif()
