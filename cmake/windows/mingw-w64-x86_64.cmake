# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads
# flavour, which std::thread and std::mutex need). QUENLO_WXMSW_PREFIX and
# QUENLO_GTEST_PREFIX point at the static wxMSW and GoogleTest builds that
# tools/windows/build-deps.sh keeps in the user's cache.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Programs the build runs (tests, test discovery) go through Wine.
find_program(QUENLO_WINE NAMES wine64 wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENLO_WINE})

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${QUENLO_WXMSW_PREFIX} ${QUENLO_GTEST_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(QUENLO_WXMSW_PREFIX)
  set(wxWidgets_CONFIG_EXECUTABLE ${QUENLO_WXMSW_PREFIX}/bin/wx-config CACHE FILEPATH "")
endif()

# One self-contained program file: no MinGW runtime DLLs to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
