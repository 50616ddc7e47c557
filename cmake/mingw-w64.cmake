# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model, for std::thread).
# The runtime is linked statically so the executables run on a bare Windows or wine without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAMSEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAMSEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAMSEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAMSEL_MINGW_TRIPLET}-windres)

# Libraries and packages come only from the target's tree (plus any prefix the caller adds,
# such as a cross-built GoogleTest); programs run on the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TAMSEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run under wine when CTest is used.
find_program(TAMSEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TAMSEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAMSEL_WINE})
endif()

# Test discovery would have to start wine at build time; let CTest list the tests when it runs.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
