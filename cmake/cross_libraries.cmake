# Libraries of the cross build that may come from the build machine when the Windows prefix does
# not hold them: header-only nlohmann-json, and GoogleTest built from Debian's source package
# with the cross compiler.
include_guard(GLOBAL)

find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND)
  # Taken from the build machine's package into a folder of its own, so that the cross compiler
  # sees none of the machine's other headers.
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
  find_package(nlohmann_json 3 REQUIRED)
endif()

# pellora_cross_googletest(): GoogleTest for the test programs.
macro(pellora_cross_googletest)
  find_package(GTest QUIET)
  if(NOT TARGET GTest::gtest)
    set(PELLORA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${PELLORA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  set(GTest_FOUND TRUE)
endmacro()
