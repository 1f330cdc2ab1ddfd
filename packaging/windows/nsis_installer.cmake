# pellora_nsis_installer(TARGET PROGRAM file OUTPUT file [VERSION v] [DEPENDS targets...]):
# a target that makes the Windows installer OUTPUT with makensis, installing PROGRAM as
# pellora.exe. It carries the program's version block (the values of
# src/shell/windows/resources.cmake) and icon. PELLORA_MAKENSIS names makensis; the caller
# checks that it was found.

find_program(PELLORA_MAKENSIS makensis)
if(NOT DEFINED PELLORA_COMPANY)
  include(${PROJECT_SOURCE_DIR}/src/shell/windows/resources.cmake)
endif()
# The game's data folder on Windows, which an uninstall removes only when asked (NSIS form).
set(PELLORA_WINDOWS_DATA_FOLDER "$LOCALAPPDATA\\brenvo\\pellora"
    CACHE STRING "The game's data folder on Windows, as the installer names it")
set(PELLORA_NSIS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/pellora.nsi)
set(PELLORA_NSIS_LICENCE ${CMAKE_CURRENT_LIST_DIR}/licence.txt)

function(pellora_nsis_installer target)
  cmake_parse_arguments(N "" "PROGRAM;OUTPUT;VERSION" "DEPENDS" ${ARGN})
  if(NOT N_VERSION)
    set(N_VERSION ${PROJECT_VERSION})
  endif()
  # The numeric form has four parts: 0.3.3 is 0.3.3.0; a pre-release's label is dropped.
  string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" numeric "${N_VERSION}")
  if(NOT numeric)
    message(FATAL_ERROR "the installer's version ${N_VERSION} is not a semantic version")
  endif()
  get_property(icon GLOBAL PROPERTY PELLORA_ICON_ICO)
  string(REGEX REPLACE "\\\\[^\\]*$" "" data_parent "${PELLORA_WINDOWS_DATA_FOLDER}")
  get_filename_component(output_folder ${N_OUTPUT} DIRECTORY)
  add_custom_command(
    OUTPUT ${N_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND
      ${PELLORA_MAKENSIS} -V2 -WX -NOCD
      "-DPRODUCT=${PELLORA_PRODUCT}" "-DCOMPANY=${PELLORA_COMPANY}" "-DLEGAL=${PELLORA_LEGAL}"
      "-DVERSION=${N_VERSION}" "-DVERSION_NUMERIC=${numeric}.0" "-DPROGRAM=${N_PROGRAM}"
      "-DICON=${icon}" "-DLICENCE=${PELLORA_NSIS_LICENCE}" "-DOUTFILE=${N_OUTPUT}"
      "-DDATA_FOLDER=${PELLORA_WINDOWS_DATA_FOLDER}" "-DMAKER_FOLDER=${data_parent}"
      ${PELLORA_NSIS_SCRIPT}
    DEPENDS ${PELLORA_NSIS_SCRIPT} ${PELLORA_NSIS_LICENCE} ${N_PROGRAM} ${icon} pellora_icon
            ${N_DEPENDS}
    COMMENT "Making the installer ${N_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${N_OUTPUT})
endfunction()
