#!/usr/bin/env bash
# Builds every library pellora links on Windows, as static libraries for 64-bit Windows, with
# Debian's mingw-w64 compilers (POSIX thread model), from Debian 12's own source packages.
#
#   prefix="$(scripts/windows-deps.sh | tail -n1)"
#
# The prefix holds include/, lib/*.a, lib/pkgconfig/*.pc (give them to pkg-config --static
# with PKG_CONFIG_LIBDIR=<prefix>/lib/pkgconfig) and lib/cmake (GoogleTest, nlohmann-json).
# It lives in ${PELLORA_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/pellora}, named by a hash
# of this script, its recipes in scripts/windows-deps/ and the Debian source versions: a second
# run with the same recipe reuses it at once, a changed recipe builds a new one beside it. The
# libraries build in a folder of their own that is renamed into place only when all of them
# succeeded; an interrupted run picks up after the last library it finished.
#
# Progress, each library's build time and a failing library's log tail go to standard error;
# the last line on standard output is the prefix. PELLORA_WINDOWS_DEPS_PARALLEL (2) libraries
# build at a time, each with PELLORA_WINDOWS_DEPS_JOBS (the processor count) jobs.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
recipes="$here/windows-deps"
root="${PELLORA_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/pellora}"
host=x86_64-w64-mingw32
jobs="${PELLORA_WINDOWS_DEPS_JOBS:-$(nproc)}"

say() { printf '%s\n' "$*" >&2; }
die() {
  say "windows-deps: $*"
  exit 1
}

# The libraries: name, the Debian source package it comes from ("-" when it comes from
# elsewhere: see its recipe), then the libraries it is built against. Two build at a time (each
# with all the processors), the first ready one in this order first: the longest chains lead.
libraries=(
  "zlib -"
  "libintl -"
  "libpng libpng1.6 zlib"
  "brotli brotli"
  "freetype freetype zlib libpng brotli"
  "libffi libffi"
  "pcre2 pcre2"
  "glib glib2.0 zlib libintl libffi pcre2"
  "expat expat"
  "fontconfig fontconfig freetype expat libintl"
  "pixman pixman"
  "cairo cairo zlib libpng freetype fontconfig pixman"
  "harfbuzz harfbuzz freetype"
  "fribidi fribidi"
  "pango pango1.0 glib fribidi harfbuzz cairo fontconfig freetype"
  "sdl2 libsdl2"
  "curl curl"
  "libwebp libwebp"
  "sqlite sqlite3"
  "libsodium libsodium"
  "libzip libzip zlib"
  "googletest -"
  "nlohmann-json -"
)
parallel="${PELLORA_WINDOWS_DEPS_PARALLEL:-2}"

# --- Tools -------------------------------------------------------------------------------------

tools=(mingw-w64 meson ninja-build cmake autoconf automake libtool pkg-config gperf python3
  dpkg-dev gettext tcl libz-mingw-w64-dev googletest nlohmann-json3-dev xz-utils bzip2
  debian-archive-keyring)
install_tools() {
  local missing=() p
  for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  say "windows-deps: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}" >&2
}

# --- Debian sources, through apt with a private source list and state --------------------------

aptdir="$root/apt"
downloads="$root/sources"
apt_options=(
  -o "Dir::Etc::SourceList=$aptdir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache"
  -o "Dir::Etc::Preferences=/dev/null" -o Dir::Etc::PreferencesParts=/dev/null
  -o Debug::NoLocking=1 -q
)
# apt drops to its own user to download; our folders are the caller's.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
# Newest first: a security update, a point-release update, the release itself.
suites=(bookworm-security bookworm-updates bookworm)

update_sources() {
  mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/empty" "$downloads"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$aptdir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
  if ! apt-get "${apt_options[@]}" update >"$aptdir/update.log" 2>&1; then
    ls "$aptdir/lists"/*Sources* >/dev/null 2>&1 || {
      tail -n 20 "$aptdir/update.log" >&2
      die "cannot read Debian's source lists"
    }
    say "windows-deps: Debian's source lists could not be refreshed; using the last ones"
  fi
}

# Fetches one source package into the download cache and prints "<version> <dsc>" (the newest
# version whose files can all be fetched), or "<version> <dsc> upstream" when no version's
# Debian changes can be fetched but its upstream tarball can.
fetch_source() {
  local pkg="$1" suite dsc version fallback=""
  while read -r version suite; do
    dsc="${pkg}_${version#*:}.dsc"
    if (cd "$downloads" && apt-get "${apt_options[@]}" source --download-only "$pkg/$suite") \
      >>"$aptdir/fetch.log" 2>&1; then
      echo "$version $dsc"
      return 0
    fi
    say "windows-deps: $pkg $version cannot be fetched whole from the mirror"
    [ -n "$fallback" ] || ! upstream_file "$pkg" "$version" >/dev/null || fallback="$version $dsc upstream"
  done < <(suite_versions "$pkg")
  [ -n "$fallback" ] || die "no version of $pkg can be fetched"
  say "windows-deps: building $pkg ${fallback%% *} from its upstream tarball, without Debian's changes"
  echo "$fallback"
}

# "<version> <suite>" for each suite that has the package, the newest version first (Debian's
# version order).
suite_versions() {
  local suite dsc version found=() i j
  for suite in "${suites[@]}"; do
    # Asked from an empty folder, apt lists every file of the package, the .dsc among them.
    dsc="$(cd "$aptdir/empty" && apt-get "${apt_options[@]}" source --print-uris "$1/$suite" \
      2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2}')" || continue
    [ -n "$dsc" ] || continue
    version="${dsc#"$1"_}"
    found+=("${version%.dsc} $suite")
  done
  for ((i = 1; i < ${#found[@]}; i++)); do
    for ((j = i; j > 0; j--)); do
      dpkg --compare-versions "${found[j]%% *}" gt "${found[j - 1]%% *}" || break
      version="${found[j]}" && found[j]="${found[j - 1]}" && found[j - 1]="$version"
    done
  done
  ((${#found[@]} == 0)) || printf '%s\n' "${found[@]}"
}

# The downloaded upstream tarball of a package's version.
upstream_file() {
  local upstream="${2%-*}"
  upstream="${upstream#*:}"
  compgen -G "$downloads/${1}_${upstream}.orig.tar.*" | grep -v '\.asc$' | head -n1 | grep .
}

unpack_source() {
  local version="$1" dsc="$2" mode="$3" into="$4"
  rm -rf "$into"
  if [ "$mode" = upstream ]; then
    mkdir -p "$into"
    tar -xf "$(upstream_file "${dsc%%_*}" "$version")" -C "$into" --strip-components=1
  else
    dpkg-source --no-check -x "$downloads/$dsc" "$into" >/dev/null
  fi
}

# --- Building ----------------------------------------------------------------------------------

# The environment every recipe sees: the cross compilers, flags without debug information, and
# pkg-config reading only the prefix being built.
cross_environment() {
  export CC="$host-gcc-posix" CXX="$host-g++-posix" AR="$host-ar" RANLIB="$host-ranlib"
  export NM="$host-nm" STRIP="$host-strip" WINDRES="$host-windres" RC="$host-windres"
  export DLLTOOL="$host-dlltool" OBJDUMP="$host-objdump"
  export CFLAGS="-O2 -g0" CXXFLAGS="-O2 -g0" CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib"
  export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" PKG_CONFIG_PATH="" PKG_CONFIG_SYSROOT_DIR=""
  export PKG_CONFIG=pkg-config
}

write_cross_files() {
  cat >"$work/cross.meson" <<EOF
[binaries]
c = '$host-gcc-posix'
cpp = '$host-g++-posix'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = '$stage/lib/pkgconfig'

[built-in options]
c_args = ['-g0', '-I$stage/include']
cpp_args = ['-g0', '-I$stage/include']
c_link_args = ['-L$stage/lib']
cpp_link_args = ['-L$stage/lib']

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  cat >"$work/cross.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH "$stage;/usr/$host")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Helpers for the recipes, run in the unpacked source folder.
meson_build() {
  # Meson takes the cross file's flags for Windows; the build machine's compiler gets none.
  env -u CC -u CXX -u AR -u RANLIB -u NM -u STRIP -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
    meson setup _build --cross-file "$work/cross.meson" --prefix "$stage" --libdir lib \
    --buildtype=release -Doptimization=2 -Ddebug=false -Db_ndebug=true --default-library=static \
    --wrap-mode=nodownload "$@"
  ninja -C _build -j"$jobs"
  meson install -C _build --no-rebuild >/dev/null
}
cmake_build() {
  cmake -S . -B _build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/cross.cmake" \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$stage" "$@"
  cmake --build _build -j"$jobs"
  cmake --install _build >/dev/null
}
configure_build() {
  ./configure --host="$host" --prefix="$stage" --libdir="$stage/lib" --enable-static \
    --disable-shared --disable-dependency-tracking "$@"
  make -j"$jobs"
  make install
}
# Takes out a subdir('...') line of a meson.build: the parts of a package the game does not use.
meson_skip() {
  local file="$1" dir
  shift
  for dir in "$@"; do sed -i "s|^\(\s*\)subdir('$dir')|\1# subdir('$dir')|" "$file"; done
}

# Adds flags to a .pc file's Cflags: the defines a static library's headers need on Windows.
pc_add_cflags() {
  sed -i "s|^Cflags:\(.*\)$|Cflags:\1 $2|" "$stage/lib/pkgconfig/$1.pc"
  grep -q "^Cflags:.* $2" "$stage/lib/pkgconfig/$1.pc"
}

build_library() {
  local name="$1" pkg="$2" log="$work/logs/$name.log" start seconds
  [ -f "$work/done/$name" ] && return 0
  start="$(date +%s)"
  local src="$work/src/$name"
  if [ "$pkg" != - ]; then
    local version dsc mode
    read -r version dsc mode <<<"${sources[$pkg]}"
    unpack_source "$version" "$dsc" "${mode:-}" "$src" >"$log" 2>&1 || {
      tail -n 30 "$log" >&2
      die "$name: cannot unpack its source"
    }
  else
    rm -rf "$src" && mkdir -p "$src"
  fi
  # Not in a tested context, so that the recipe stops at its first failing command.
  local status=0
  set +e
  (
    set -ex
    cd "$src"
    . "$recipes/$name.sh"
  ) >>"$log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    say "---- the last lines of $name's build log ($log):"
    tail -n 40 "$log" >&2
    die "$name failed"
  fi
  seconds=$(($(date +%s) - start))
  say "$(printf '  %-14s %-32s %4d s' "$name" "${versions[$name]}" "$seconds")"
  echo "$seconds" >"$work/done/$name"
  rm -rf "$src"
}

# Builds every library not built yet, each as soon as what it needs is built, $parallel at a
# time; after a failure, lets the running ones finish and stops.
build_all() {
  local pending=("${libraries[@]}") next entry name pkg deps running=0 failed=0 status
  while :; do
    next=()
    for entry in "${pending[@]}"; do
      read -r name pkg deps <<<"$entry"
      if ((failed == 0 && running < parallel)) && built $deps; then
        build_library "$name" "$pkg" &
        running=$((running + 1))
      else
        next+=("$entry")
      fi
    done
    pending=("${next[@]}")
    ((running > 0)) || break
    status=0
    wait -n || status=$?
    running=$((running - 1))
    ((status == 0)) || failed=1
  done
  ((failed == 0)) || die "stopped after a failure; a second run goes on from the last library built"
  ((${#pending[@]} == 0)) || die "cannot build: ${pending[*]}"
}
built() {
  local dep
  for dep in "$@"; do [ -f "$work/done/$dep" ] || return 1; done
}

# After the build: no DLLs or their import libraries (nothing may link them by mistake), no
# programs, no libtool archives, and the stage's path replaced by the prefix's in every text file.
finish_prefix() {
  rm -rf "$stage/bin"/*.dll "$stage/bin"/*.exe "$stage/lib"/*.dll.a "$stage/lib"/*.la "$stage/share/man" \
    "$stage/share/doc" "$stage/share/gtk-doc"
  grep -rlI --null -F "$stage" "$stage" | xargs -0r sed -i "s|$stage|$prefix|g"
}

# --- Main --------------------------------------------------------------------------------------

main() {
  install_tools
  mkdir -p "$root"
  update_sources

  # Which version of each package to build is worked out once per state of Debian's lists.
  declare -gA sources=() versions=()
  local entry name pkg resolved line
  resolved="$aptdir/resolved-$(cat "$aptdir"/lists/*InRelease | sha256sum | cut -c1-16)"
  if [ -f "$resolved" ]; then
    while read -r pkg line; do sources[$pkg]="$line"; done <"$resolved"
  fi
  for entry in "${libraries[@]}"; do
    read -r name pkg _ <<<"$entry"
    if [ "$pkg" = - ]; then
      versions[$name]="$(local_version "$name")"
    else
      [ -n "${sources[$pkg]:-}" ] || sources[$pkg]="$(fetch_source "$pkg")" || exit 1
      versions[$name]="$(cut -d' ' -f1,3 <<<"${sources[$pkg]}")"
    fi
  done
  for pkg in "${!sources[@]}"; do echo "$pkg ${sources[$pkg]}"; done >"$resolved.new"
  mv "$resolved.new" "$resolved"

  local hash
  hash="$(
    {
      cat "${BASH_SOURCE[0]}" "$recipes"/*
      for entry in "${libraries[@]}"; do
        read -r name _ <<<"$entry"
        echo "$name ${versions[$name]}"
      done
    } | sha256sum | cut -c1-16
  )"
  prefix="$root/windows-deps-$hash"
  if [ -f "$prefix/share/pellora-windows-deps" ]; then
    say "windows-deps: reusing $prefix"
    echo "$prefix"
    return 0
  fi

  # The downloads may have been cleared since the versions were worked out.
  local version dsc mode
  for pkg in "${!sources[@]}"; do
    read -r version dsc mode <<<"${sources[$pkg]}"
    if [ -n "${mode:-}" ]; then upstream_file "${dsc%%_*}" "$version" >/dev/null; else
      [ -f "$downloads/$dsc" ]
    fi || sources[$pkg]="$(fetch_source "$pkg")" || exit 1
  done

  stage="$prefix.partial"
  work="$root/build-$hash"
  mkdir -p "$stage/lib/pkgconfig" "$stage/include" "$stage/share" "$work/logs" "$work/done" \
    "$work/src"
  cross_environment
  write_cross_files
  say "windows-deps: building into $stage ($parallel libraries at a time, $jobs jobs each)"
  local begin total=0 s
  begin="$(date +%s)"
  build_all
  for s in "$work"/done/*; do total=$((total + $(cat "$s"))); done
  finish_prefix
  for entry in "${libraries[@]}"; do
    read -r name _ <<<"$entry"
    echo "$name ${versions[$name]}"
  done >"$stage/share/pellora-windows-deps"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
  say "windows-deps: done in $(($(date +%s) - begin)) s (the libraries' times add up to $total s)"
  echo "$prefix"
}

# The version of a library that does not come from a Debian source package of its own.
local_version() {
  case "$1" in
    zlib) dpkg-query -W -f='${Version}' libz-mingw-w64-dev ;;
    googletest) dpkg-query -W -f='${Version}' googletest ;;
    nlohmann-json) dpkg-query -W -f='${Version}' nlohmann-json3-dev ;;
    *) echo ours ;;
  esac
}

main "$@"
