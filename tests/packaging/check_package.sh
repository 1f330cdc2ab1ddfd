#!/usr/bin/env bash
# Checks the Linux package of a built tree:
#   1. `cmake --install` into a temporary root puts every file in its place, and nothing else;
#   2. the .deb CPack makes holds the same files, names its dependencies and installs into
#      another root with `dpkg-deb -x`;
#   3. desktop-file-validate and appstreamcli pass on both trees, and the manual page, the
#      copyright file and the changelog read as their tools read them;
#   4. lintian finds no error in the .deb (its warnings are printed).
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
    usr/games/pellora
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    usr/share/icons/hicolor/scalable/apps/pellora.svg
    usr/share/man/man6/pellora.6.gz
    usr/share/doc/pellora/copyright
    usr/share/doc/pellora/changelog.gz
  )
  for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/pellora.png")
  done
  for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || problem "$what: $file is missing"
  done
  [ -x "$root/usr/games/pellora" ] || problem "$what: usr/games/pellora is not executable"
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

  # The manual page formats without a warning, under its name.
  local man="$root/usr/share/man/man6/pellora.6.gz"
  if [ -f "$man" ]; then
    local warnings
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)" ||
      problem "$what: the manual page does not format"
    [ -z "$warnings" ] || problem "$what: the manual page warns: $warnings"
    [ "$(zcat "$man" | grep -c '^\.TH PELLORA 6 ')" = 1 ] || problem "$what: the manual page's title"
  fi
  # The changelog's latest entry is this version; the copyright file names both licences.
  local changelog="$root/usr/share/doc/pellora/changelog.gz"
  if [ -f "$changelog" ]; then
    local logged
    zcat "$changelog" >"$work/changelog"
    logged="$(dpkg-parsechangelog -l "$work/changelog" -S Version)" ||
      problem "$what: the changelog does not parse"
    [ "$logged" = "$want_version" ] || problem "$what: the changelog's latest version is $logged"
  fi
  local copyright="$root/usr/share/doc/pellora/copyright"
  if [ -f "$copyright" ]; then
    [ "$(sed -n 1p "$copyright")" = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ] ||
      problem "$what: the copyright file is not machine-readable"
    grep -qx 'License: OFL-1.1' "$copyright" || problem "$what: the font's licence"
    grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$copyright" || problem "$what: the font licence's text"
  fi
  # Compressed as gzip -9n: no file name and no time in the header, the best compression.
  for gz in "$man" "$changelog"; do
    [ -f "$gz" ] || continue
    [ "$(od -An -tu1 -j3 -N6 "$gz" | tr -s ' ')" = " 0 0 0 0 0 2" ] ||
      problem "$what: $gz is not compressed with gzip -9n"
  done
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
  # The first line of the description says what the package is, not its name.
  summary="$(dpkg-deb -f "$deb" Description | sed -n 1p)"
  [[ "$summary" != pellora* ]] || problem "the description starts with the package's name"
  dpkg-deb -x "$deb" "$work/unpacked"
  check_tree "$work/unpacked" ".deb"

  # 4. lintian: errors fail, warnings are shown.
  lintian --no-cfg --fail-on error --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 ||
    problem "lintian finds errors"
  cat "$work/lintian"
  echo "package: $(basename "$deb") $(stat -c %s "$deb") bytes," \
    "installed $(du -sk --apparent-size "$work/unpacked/usr" | cut -f1) KiB"
fi

exit "$fail"
