# Fails unless PROGRAM imports only from Windows' own libraries, so that pellora.exe runs with
# nothing beside it. Run as: cmake -DOBJDUMP=... -DPROGRAM=... -P system_imports.cmake
#
# The libraries a Windows 10 or later installation always has, and who asks for them:
#   KERNEL32 USER32 GDI32          the Win32 base: files, threads, windows, drawing (everyone)
#   ADVAPI32                       the registry and the system's random source (libsodium, GLib)
#   SHELL32 ole32 OLEAUT32         known folders, opening addresses, starting the installer; COM
#                                  for SDL's audio and the folders' strings
#   SHLWAPI                        path helpers (GLib)
#   IMM32 WINMM VERSION SETUPAPI   SDL: text input, timers and sound, version checks, devices
#   CFGMGR32 HID DINPUT8           SDL: game controllers and joysticks
#   dwmapi uxtheme                 SDL: window frames and themes, DPI
#   MSIMG32 DWrite                 Cairo's and Pango's Windows parts: blending, system fonts
#   WS2_32 IPHLPAPI                sockets and interface names (libcurl, GLib)
#   CRYPT32 Secur32 bcrypt         Schannel, Windows' own TLS, with its certificate store (libcurl)
#   USP10 dnsapi WLDAP32 Normaliz  text shaping, name lookups, directory addresses and IDN that
#                                  GLib, Pango or libcurl may link
#   msvcrt api-ms-win-crt-*        the C runtime mingw-w64 builds against
cmake_minimum_required(VERSION 3.25)
set(allowed
  kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 shlwapi imm32 winmm version setupapi
  cfgmgr32 hid dinput8 dwmapi uxtheme msimg32 dwrite ws2_32 iphlpapi crypt32 secur32 bcrypt
  usp10 dnsapi wldap32 normaliz msvcrt)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
set(imports)
set(foreign)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  list(APPEND imports ${dll})
  if(NOT name IN_LIST allowed AND NOT name MATCHES "^api-ms-win-crt-")
    list(APPEND foreign ${dll})
  endif()
endforeach()
if(NOT "KERNEL32.dll" IN_LIST imports)
  message(FATAL_ERROR "no import table read from ${PROGRAM}: ${imports}")
endif()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not have: ${foreign}")
endif()
list(JOIN imports " " imports)
message(STATUS "imports only Windows' own libraries: ${imports}")
