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

# The prefix (CMAKE_PREFIX_PATH or VELKOR_WINDOWS_PREFIX) must be a find root too: the search for
# libraries, headers and packages looks under the roots only.
foreach(dir IN LISTS VELKOR_WINDOWS_PREFIX CMAKE_PREFIX_PATH)
    if(dir AND NOT dir IN_LIST CMAKE_FIND_ROOT_PATH)
        list(PREPEND CMAKE_FIND_ROOT_PATH "${dir}")
    endif()
endforeach()
# The same again in try_compile() projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELKOR_WINDOWS_PREFIX CMAKE_PREFIX_PATH)

# Qt's tools (moc, rcc, uic) come from Debian's Qt of the same version on the build machine.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for its tools")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake files of the build machine's Qt")
endif()

# pkg-config (FindLibXml2 asks it first) must not answer with the build machine's libraries.
set(_velkor_pkgconfig_dirs "")
foreach(dir IN LISTS CMAKE_FIND_ROOT_PATH)
    if(EXISTS "${dir}/lib/pkgconfig")
        list(APPEND _velkor_pkgconfig_dirs "${dir}/lib/pkgconfig")
    endif()
endforeach()
string(JOIN ":" _velkor_pkgconfig_dirs ${_velkor_pkgconfig_dirs})
set(ENV{PKG_CONFIG_LIBDIR} "${_velkor_pkgconfig_dirs}")
