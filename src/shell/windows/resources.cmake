# The Windows program's identity: a windowed program (no console) carrying the manifest, the
# icon resource 32512 and the version block. Needs the icon target from assets/ (pellora_icon).

set(PELLORA_COMPANY "brenvo")
set(PELLORA_PRODUCT "pellora")
set(PELLORA_LEGAL "Copyright (C) 2026 brenvo")
set(PELLORA_FILE_NAME "pellora.exe")
set(v_tweak ${PROJECT_VERSION_TWEAK})
if("${v_tweak}" STREQUAL "")
  set(v_tweak 0)
endif()
set(PELLORA_VERSION_NUMERIC
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${v_tweak}")
set(PELLORA_VERSION_NUMERIC_DOTS
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${v_tweak}")

set(PELLORA_MANIFEST_FILE ${CMAKE_BINARY_DIR}/windows/pellora.manifest)
get_property(PELLORA_ICON_FILE GLOBAL PROPERTY PELLORA_ICON_ICO)
if(NOT PELLORA_ICON_FILE)
  message(FATAL_ERROR "the Windows resources need the icon: add assets/ before them")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/pellora.manifest ${PELLORA_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pellora.rc.in ${CMAKE_BINARY_DIR}/windows/pellora.rc @ONLY)

# pellora_windows_program(TARGET): makes TARGET a windowed program with the game's resources.
function(pellora_windows_program target)
  set(rc ${CMAKE_BINARY_DIR}/windows/pellora.rc)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
                              "${PELLORA_ICON_FILE};${PELLORA_MANIFEST_FILE}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  add_dependencies(${target} pellora_icon)
endfunction()
