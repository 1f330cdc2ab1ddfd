# The whole game built for Windows (the toolchain cmake/mingw-w64-x86_64.cmake with the library
# prefix of scripts/windows-deps.sh): pellora.exe, the level lab, the headless renderer and every
# test program that runs without a real X display, each run under wine.
#
# The programs the build runs while it builds (the asset packer, the splash line's drawing) and
# the web service the network tests talk to are Linux programs: they come from a Linux build
# of the same sources, PELLORA_HOST_BUILD. The splash line is then drawn by the very program
# that draws it for the Linux build, so both programs carry the same pixels.

set(PELLORA_HOST_BUILD "" CACHE PATH "A Linux build folder of this tree")
# pellora_host_file(TARGET FOLDER): the Linux build's program, which must be there.
function(pellora_host_file target folder)
  if(NOT PELLORA_HOST_BUILD OR NOT EXISTS ${PELLORA_HOST_BUILD}/${folder}/${target})
    message(FATAL_ERROR "The Windows build runs ${target} of a Linux build: build it there "
                        "(cmake --build build --target ${target}) and give "
                        "-DPELLORA_HOST_BUILD=<that build folder>")
  endif()
endfunction()
function(pellora_host_program target folder)
  pellora_host_file(${target} ${folder})
  set(file ${PELLORA_HOST_BUILD}/${folder}/${target})
  add_executable(${target} IMPORTED GLOBAL)  # TARGET names the Linux build's program
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${file})
endfunction()
pellora_host_program(pellora-embed tools/embed)
pellora_host_program(pellora-splash-line tools/splashline)

include(cmake/cross_libraries.cmake)

# Every program of this build runs under wine in the build's own wine prefix, with wine's
# messages off; WINEPREFIX and WINEDEBUG set outside still win. The test fixture "wine" makes
# the prefix first (tests/windows).
find_program(PELLORA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PELLORA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-run CONTENT [=[#!/bin/sh
# Runs a program of the Windows build under wine, in the build's own wine prefix.
export WINEPREFIX="${WINEPREFIX:-@PELLORA_WINE_PREFIX@}"
export WINEDEBUG="${WINEDEBUG:--all}"
# A new prefix would otherwise offer to download wine's .NET and HTML engines.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec "@PELLORA_WINE@" "$@"
]=] @ONLY)
file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# Folders (from the top of the tree) that pellora_add_subdirs leaves out here: the build-time
# programs above; the web service, the Linux package, benchmarks and fuzzing; and the tests that
# need a real X display (the window's own tests, the real program in its window, the sound
# check on the real device), the web service's own tests, and the tests that run Linux
# programs from inside the test (the network client's and the update check's end to end
# against the service, the minisign tool) -- the Windows side of those is in tests/windows.
set(PELLORA_NOT_ON_WINDOWS
  tools/embed tools/splashline tools/audiocheck
  tests/e2e tests/platform/window tests/tools/audiocheck
  tests/server tests/platform/net tests/app/updates tests/packaging)
