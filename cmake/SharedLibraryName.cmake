# The name a program asks the dynamic loader for when it loads a library itself: the SONAME
# written in the library file the build found (libcurl.so -> libcurl.so.4), read with objdump.
# `library` is an imported target or a file; stops the configuration when no name can be read.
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
endfunction()
