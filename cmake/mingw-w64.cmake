# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads); programs run under Wine.
# The command line and the core, against the static libxml2 that
# packaging/windows/build-dependencies.sh --libxml2-only builds into its cache prefix:
#   prefix=$(packaging/windows/build-dependencies.sh --libxml2-only | tail -n 1)
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_PREFIX_PATH="$prefix" -DVELKOR_GUI=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# The MinGW runtime goes into the programs, so that they run without its DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The prefixes given (CMAKE_PREFIX_PATH or VELKOR_WINDOWS_PREFIX) must be find roots too: the search for
# libraries, headers and packages looks under the roots only.
foreach(dir IN LISTS VELKOR_WINDOWS_PREFIX CMAKE_PREFIX_PATH)
    if(dir AND NOT dir IN_LIST CMAKE_FIND_ROOT_PATH)
        list(PREPEND CMAKE_FIND_ROOT_PATH "${dir}")
    endif()
endforeach()
# The same again in try_compile() projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELKOR_WINDOWS_PREFIX CMAKE_PREFIX_PATH)

# pkg-config (FindLibXml2 asks it first) must not answer with the build machine's libraries.
set(_velkor_pkgconfig_dirs "")
foreach(dir IN LISTS CMAKE_FIND_ROOT_PATH)
    if(EXISTS "${dir}/lib/pkgconfig")
        list(APPEND _velkor_pkgconfig_dirs "${dir}/lib/pkgconfig")
    endif()
endforeach()
string(JOIN ":" _velkor_pkgconfig_dirs ${_velkor_pkgconfig_dirs})
set(ENV{PKG_CONFIG_LIBDIR} "${_velkor_pkgconfig_dirs}")
