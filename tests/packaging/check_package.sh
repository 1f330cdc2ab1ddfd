#!/usr/bin/env bash
# Checks the Linux package of a built tree:
#   1. `cmake --install` into a temporary root puts every file in its place, and nothing else;
#   2. the .deb CPack makes holds the same files, names its dependencies and installs into
#      another root with `dpkg-deb -x`;
#   3. desktop-file-validate and appstreamcli pass on both trees.
#
#   check_package.sh BUILD_DIR VERSION
set -euo pipefail
build="$(cd "$1" && pwd)"
want_version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

id=com.brenvo.pellora
fail=0
problem() {
  echo "FAIL: $*" >&2
  fail=1
}

# PNG width and height from the IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

check_tree() {
  local root="$1" what="$2"
  local expected=(
    usr/bin/pellora
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    usr/share/icons/hicolor/scalable/apps/pellora.svg
  )
  for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/pellora.png")
  done
  for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || problem "$what: $file is missing"
  done
  [ -x "$root/usr/bin/pellora" ] || problem "$what: usr/bin/pellora is not executable"
  for size in 16 24 32 48 64 128 256; do
    local png="$root/usr/share/icons/hicolor/${size}x${size}/apps/pellora.png"
    [ -f "$png" ] || continue
    [ "$(png_size "$png")" = "${size}x${size}" ] || problem "$what: $png is $(png_size "$png")"
  done
  # Nothing else: no libraries, headers, tests or tools of the build.
  local extra
  extra="$(cd "$root" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))"
  [ -z "$extra" ] || problem "$what: files that do not belong: $extra"

  desktop-file-validate "$root/usr/share/applications/$id.desktop" || problem "$what: desktop entry"
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml" ||
    problem "$what: AppStream entry"
  appstreamcli validate-tree --no-net "$root" || problem "$what: AppStream tree"
  grep -qx "Exec=pellora" "$root/usr/share/applications/$id.desktop" || problem "$what: Exec"
  grep -qx "Icon=pellora" "$root/usr/share/applications/$id.desktop" || problem "$what: Icon"
}

# 1. cmake --install
DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$work/installed" "cmake --install"

# 2. the .deb
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb="$(find "$work/deb" -maxdepth 1 -name 'pellora_*.deb' | head -n1)"
if [ -z "$deb" ]; then
  problem "cpack made no .deb"
else
  [ "$(dpkg-deb -f "$deb" Package)" = pellora ] || problem "package name"
  version="$(dpkg-deb -f "$deb" Version)"
  [ "$version" = "$want_version" ] || problem "package version $version, not $want_version"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || problem "architecture"
  depends="$(dpkg-deb -f "$deb" Depends)"
  echo "Depends: $depends"
  names=" $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//' | tr -d ' ' | tr '\n' ' ')"
  # dpkg-shlibdeps reads them off the program: every library it links is named.
  for lib in libsdl2-2.0-0 libcairo2 libpango-1.0-0 libpangocairo-1.0-0 libpangoft2-1.0-0 \
    libglib2.0-0 libsqlite3-0 libwebp7 libbrotli1 libstdc++6 libc6 libcurl4 libssl3 libzip4 \
    libsodium23; do
    [[ "$names" == *" $lib "* ]] || problem "Depends lacks $lib"
  done
  # The splash logo is drawn when the game is built: no SVG library at run time.
  [[ "$names" != *" librsvg2-2 "* ]] || problem "Depends names librsvg2-2"
  # Every dependency is a package Debian knows (and here, one that is installed).
  for dep in $names; do
    dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
      problem "dependency $dep is not installed on this machine"
  done
  dpkg-deb -x "$deb" "$work/unpacked"
  check_tree "$work/unpacked" ".deb"
  echo "package: $(basename "$deb") $(stat -c %s "$deb") bytes," \
    "installed $(du -sk --apparent-size "$work/unpacked/usr" | cut -f1) KiB"
fi

exit "$fail"
