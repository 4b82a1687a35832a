# Cross-compiling for 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686-posix), the kind
# of program that can load the vendor's 32-bit DLL.
#
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
#         -DCMAKE_PREFIX_PATH=<Qt 5.15 for Windows, scripts/build-qt-windows.sh>
#
# Programs and DLLs use the compiler's shared runtime (libgcc_s_dw2-1.dll, libstdc++-6.dll,
# libwinpthread-1.dll), the one the Qt DLLs use. A program linked with a static libgcc next to
# Qt DLLs that load the shared one finds no handler for its own exceptions on i686, so that mix
# is refused when configuring (cmake/WindowsRuntime.cmake). The -posix compilers are used: the
# win32-threads ones lack std::mutex, which Qt Test needs.
#
# Tests run under Wine: CMake runs them through CMAKE_CROSSCOMPILING_EMULATOR.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(MINGW_TRIPLET i686-w64-mingw32 CACHE STRING "Target triplet of the MinGW-w64 cross compiler")
find_program(bridge_mingw_cxx NAMES ${MINGW_TRIPLET}-g++-posix ${MINGW_TRIPLET}-g++ REQUIRED)
find_program(bridge_mingw_cc NAMES ${MINGW_TRIPLET}-gcc-posix ${MINGW_TRIPLET}-gcc REQUIRED)
set(CMAKE_C_COMPILER ${bridge_mingw_cc})
set(CMAKE_CXX_COMPILER ${bridge_mingw_cxx})
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Qt for Windows lives outside the MinGW root: search the given prefixes as roots too.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(bridge_wine NAMES wine)
if(bridge_wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${bridge_wine})
endif()
