# The parts of the game that need nothing but the standard library (and header-only JSON) or
# the Windows API, with their tests: what the Windows cross build makes and runs under wine. The
# puzzle core, the configuration tables, the clock and local date, the user's number format, the
# save record and progression, the meta layer's logic (seasons, catalogue, meta store, reward
# track), the formats shared with the web service, the level lab. Every folder named here must
# stay free of SDL, Cairo, Pango and the other platform libraries.

# Header-only nlohmann-json, taken from the build machine's package into a folder of its own so
# that the cross compiler sees none of the machine's other headers.
if(CMAKE_CROSSCOMPILING)
  find_path(PELLORA_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            REQUIRED)
  set(json_deps ${CMAKE_BINARY_DIR}/cross-deps)
  file(COPY ${PELLORA_JSON_INCLUDE}/nlohmann DESTINATION ${json_deps}/include)
  file(WRITE ${json_deps}/nlohmann_jsonConfig.cmake [=[
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_CURRENT_LIST_DIR}/include)
endif()
]=])
  file(WRITE ${json_deps}/nlohmann_jsonConfigVersion.cmake [=[
set(PACKAGE_VERSION 3)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
]=])
  set(nlohmann_json_DIR ${json_deps} CACHE PATH "nlohmann-json for the cross build" FORCE)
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
    # GoogleTest built from Debian's source package with the cross compiler.
    set(PELLORA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${PELLORA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(GTest_FOUND TRUE)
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
