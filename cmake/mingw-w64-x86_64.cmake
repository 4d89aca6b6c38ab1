# Cross build for 64-bit Windows on Debian with mingw-w64 (g++-mingw-w64-x86-64-posix: the posix
# thread model, which std::thread and std::mutex need). The executables are linked statically,
# so that ControleImpressaoKelmoraPDV.exe and the test programs need no DLL beside them.
#
# The libraries Debian does not ship for mingw (SQLite, GoogleTest) and the header-only ones
# (Asio, RapidJSON) come from the prefix scripts/build-windows fills: KELMORA_DEPS_PREFIX, by
# default deps/ inside the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELMORA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELMORA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELMORA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KELMORA_MINGW}-windres)

if(NOT KELMORA_DEPS_PREFIX)
  set(KELMORA_DEPS_PREFIX "${CMAKE_BINARY_DIR}/deps")
endif()
set(KELMORA_DEPS_PREFIX "${KELMORA_DEPS_PREFIX}" CACHE PATH
    "Where scripts/build-windows put the libraries built for Windows")
# The compiler checks (try_compile) see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELMORA_DEPS_PREFIX)

# Only the cross compiler's own files and the prefix: nothing of the host's /usr is found.
set(CMAKE_FIND_ROOT_PATH /usr/${KELMORA_MINGW} ${KELMORA_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Header-only libraries as system headers, so their warnings do not fail a -Werror build.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${KELMORA_DEPS_PREFIX}/include")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine, when it is there.
find_program(KELMORA_WINE NAMES wine64 wine)
if(KELMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELMORA_WINE})
endif()
