# The parts of the game that need nothing but the standard library (and header-only JSON) or the
# Windows API, with their tests: what the Windows cross build makes and runs under wine when it is
# given no prefix of Windows libraries (cmake/windows.cmake builds the whole game). The puzzle
# core, the configuration tables, the clock and local date, the user's number format, the
# platform's files and folders, fonts setup, instance lock, installer start, system shell,
# reduced motion and window icon, the save record and progression, the meta layer's logic
# (seasons, catalogue, meta store, reward track), the formats shared with the web service, the
# level lab. Every folder named here must stay free of SDL, Cairo, Pango and the other platform
# libraries.

if(CMAKE_CROSSCOMPILING)
  include(cmake/cross_libraries.cmake)
endif()

# Only the folders named here: their subfolders (the meta layer's drawing, say) may need more.
function(pellora_add_subdirs)
endfunction()

add_subdirectory(src/core)
add_subdirectory(src/config)
add_subdirectory(src/platform/files)
add_subdirectory(src/platform/fonts)
add_subdirectory(src/platform/instance)
add_subdirectory(src/platform/install)
add_subdirectory(src/platform/launch)
add_subdirectory(src/platform/locale)
add_subdirectory(src/platform/motion)
add_subdirectory(src/platform/native)
add_subdirectory(src/platform/time)
add_subdirectory(src/game/progress)
add_subdirectory(src/meta)
add_subdirectory(src/wire)
add_subdirectory(tools/lab)

if(PELLORA_TESTS)
  enable_testing()
  if(CMAKE_CROSSCOMPILING)
    pellora_cross_googletest()
  endif()
  include(tests/test_program.cmake)
  add_subdirectory(tests/core)
  add_subdirectory(tests/config)
  add_subdirectory(tests/platform/files)
  add_subdirectory(tests/platform/fonts)
  add_subdirectory(tests/platform/instance)
  add_subdirectory(tests/platform/install)
  add_subdirectory(tests/platform/launch)
  add_subdirectory(tests/platform/locale)
  add_subdirectory(tests/platform/motion)
  add_subdirectory(tests/platform/native)
  add_subdirectory(tests/platform/time)
  add_subdirectory(tests/game/progress)
  add_subdirectory(tests/meta)
  add_subdirectory(tests/wire)
  add_subdirectory(tests/tools/lab)
  if(WIN32)
    add_subdirectory(tests/shell/windows)
  endif()
endif()
