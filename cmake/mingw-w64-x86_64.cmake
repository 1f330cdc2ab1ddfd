# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX thread model), run under wine.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DPELLORA_WINDOWS_PREFIX=<libraries> -DPELLORA_HOST_BUILD=<a Linux build folder>
#
# PELLORA_WINDOWS_PREFIX is the folder scripts/windows-deps.sh fills with every library the game
# uses, built for Windows as static libraries with their pkg-config files: with it the whole
# game is built (cmake/windows.cmake names what). Without it only the parts that need nothing
# but the standard library are (cmake/portable.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# The toolchain file is read again for every check CMake compiles: pass the prefix along.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PELLORA_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime goes into each program, so they run without DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(PELLORA_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${PELLORA_WINDOWS_PREFIX})
  # pkg-config reads only the prefix's files, and gives the link lines of static libraries
  # (each library's private dependencies too).
  set(ENV{PKG_CONFIG_LIBDIR}
      "${PELLORA_WINDOWS_PREFIX}/lib/pkgconfig:${PELLORA_WINDOWS_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(PKG_CONFIG_ARGN --static)
  # Static archives only: an import library beside one (Brotli builds both) would make the
  # program need the DLL.
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  # The libraries' headers must declare their functions for static linking: without these they
  # declare them as imported from DLLs. Their .pc files do not all say so (curl's does not).
  set(static_definitions GLIB_STATIC_COMPILATION GOBJECT_STATIC_COMPILATION
      CAIRO_WIN32_STATIC_BUILD CURL_STATICLIB SODIUM_STATIC ZIP_STATIC PCRE2_STATIC
      FFI_STATIC_BUILD)
  list(TRANSFORM static_definitions PREPEND -D)
  list(JOIN static_definitions " " CMAKE_C_FLAGS_INIT)
  set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
endif()

# Tests and programs of the build run under wine.
find_program(PELLORA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(PELLORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELLORA_WINE})
endif()

if(PELLORA_WINDOWS_PREFIX)
  set(PELLORA_PORTABLE_ONLY OFF CACHE BOOL "Build only the standard-library parts" FORCE)
else()
  # Only the parts that need nothing but the standard library: SDL, Cairo and Pango are not here.
  set(PELLORA_PORTABLE_ONLY ON CACHE BOOL "Build only the standard-library parts" FORCE)
endif()
set(PELLORA_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
