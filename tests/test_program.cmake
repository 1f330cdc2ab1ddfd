# pellora_test(NAME [UNREGISTERED] SOURCES... LIBS ...): one GoogleTest program, its cases
# registered with CTest (UNREGISTERED: a test of its own runs it, beside something it needs).
# Programs are named pellora-WHAT-tests. A parameterised case is registered under the name its
# name generator gives (or its index), never with its value printed: a value without a printer
# shows as its bytes, which hold heap addresses and change from build to build.
if(NOT TARGET GTest::gtest)  # a cross build makes its own from the sources
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

function(pellora_test name)
  cmake_parse_arguments(T "UNREGISTERED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  pellora_strict(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)  # support/
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(T_UNREGISTERED)
    return()
  elseif(CMAKE_CROSSCOMPILING)
    # Under an emulator (wine) each program runs once as a whole: one start, not one per case.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED wine)
  else()
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
