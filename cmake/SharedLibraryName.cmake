# The name a program asks the dynamic loader for when it loads a library itself: the SONAME
# written in the library file the build found (libcurl.so -> libcurl.so.4), read with objdump.
# `library` is an imported target or a file; stops the configuration when no name can be read.
# Every library named this way is kept (PELLORA_LOADED_LIBRARIES) for the package's dependencies:
# the package tools see only what the program links.
function(pellora_shared_library_name library out)
  set(file "")
  if(TARGET ${library})
    get_target_property(file ${library} IMPORTED_LOCATION)
    if(NOT file)
      get_target_property(configs ${library} IMPORTED_CONFIGURATIONS)
      foreach(config IN LISTS configs)
        get_target_property(file ${library} IMPORTED_LOCATION_${config})
        if(file)
          break()
        endif()
      endforeach()
    endif()
  else()
    set(file ${library})
  endif()
  if(NOT file OR NOT EXISTS "${file}")
    message(FATAL_ERROR "No library file found for ${library} ('${file}'): its name to load it "
                        "with cannot be read")
  endif()
  if(NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "objdump is needed to read the SONAME of ${file}")
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE headers
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT headers MATCHES "\n[ \t]*SONAME[ \t]+([^ \t\r\n]+)")
    message(FATAL_ERROR "${file} (for ${library}) names no SONAME: the name to load it with "
                        "cannot be read")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set_property(GLOBAL APPEND PROPERTY PELLORA_LOADED_LIBRARIES "${CMAKE_MATCH_1}=${file}")
endfunction()

# The same for a library found with pkg_check_modules(<prefix> ...): the SONAME of the file
# among <prefix>_LINK_LIBRARIES named `stem` (libzip, libsqlite3, libglib-2.0), whose imported
# target names no single file.
function(pellora_pkg_config_library_name prefix stem out)
  set(found "")
  # The stem as plain text in the pattern: "libglib-2.0" has a dot of its own.
  string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" literal "${stem}")
  foreach(file IN LISTS ${prefix}_LINK_LIBRARIES)
    if(file MATCHES "/${literal}\\.[^/]*$")
      set(found ${file})
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "pkg-config's ${prefix} names no ${stem} file: "
                        "'${${prefix}_LINK_LIBRARIES}'")
  endif()
  pellora_shared_library_name(${found} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Sets `out` to the Debian dependencies of the libraries named above: the package that holds
# each file, with the least version its shlibs entry asks for ("libcurl4 (>= 7.88.1)").
function(pellora_loaded_library_depends out)
  get_property(entries GLOBAL PROPERTY PELLORA_LOADED_LIBRARIES)
  find_program(PELLORA_DPKG_QUERY dpkg-query REQUIRED)
  set(depends "")
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
    set(soname ${CMAKE_MATCH_1})
    file(REAL_PATH "${CMAKE_MATCH_2}" file)
    execute_process(COMMAND ${PELLORA_DPKG_QUERY} -S ${file} OUTPUT_VARIABLE owner
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
      message(FATAL_ERROR "No installed package holds ${file} (${soname}): the package "
                          "cannot name its dependency")
    endif()
    set(package ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
    set(dependency ${CMAKE_MATCH_1})
    # libcurl.so.4 is "libcurl 4" in a shlibs file.
    if(soname MATCHES "^(.+)\\.so\\.([^ ]+)$")
      set(shlib "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
      execute_process(COMMAND ${PELLORA_DPKG_QUERY} --control-show ${package} shlibs
                      OUTPUT_VARIABLE shlibs ERROR_QUIET)
      string(REPLACE "\n" ";" shlibs "${shlibs}")
      foreach(line IN LISTS shlibs)
        if(line MATCHES "^${shlib} (.+)$")
          set(dependency ${CMAKE_MATCH_1})
          break()
        endif()
      endforeach()
    endif()
    list(APPEND depends "${dependency}")
  endforeach()
  list(REMOVE_DUPLICATES depends)
  list(JOIN depends ", " text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
