#!/usr/bin/env bash
# Installs everything pellora needs to build, test and run on Debian 12.
# Safe to run again: apt-get skips what is present, npm ci reuses the lock file.
#
#   scripts/setup.sh            # the Linux build, its tests and the package checks
#   scripts/setup.sh windows    # also the Windows cross build and wine (scripts/windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git clang-format clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libcairo2-dev libpango1.0-dev fonts-noto-color-emoji
  libwebp-dev webp librsvg2-bin librsvg2-dev libbrotli-dev brotli libfreetype-dev libfontconfig-dev
  libsqlite3-dev libpq-dev postgresql nlohmann-json3-dev libcurl4-openssl-dev libsodium-dev libzip-dev minisign
  jq zip
  libcpp-httplib-dev libboost-dev libssl-dev openssl zlib1g-dev
  xvfb xdotool imagemagick x11-utils libx11-dev
  dpkg-dev desktop-file-utils appstream lintian man-db
)
# The Windows cross build, wine to run its tests, and what scripts/windows-deps.sh needs to build
# the Windows libraries from Debian's sources.
if [ "${1:-}" = windows ]; then
  packages+=(mingw-w64 wine64 googletest libz-mingw-w64-dev meson ninja-build autoconf automake
    libtool gperf python3 gettext tcl xz-utils bzip2 debian-archive-keyring)
fi
# Node.js may come from elsewhere (its own package conflicts with Debian's npm): only add it when absent.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
# The Windows installer is made with NSIS.
if [ "${1:-}" = windows ]; then packages+=(nsis); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Pinned npm packages (the Fredoka font), when the project lists any.
if [ -f package.json ]; then
  if [ -f package-lock.json ]; then npm ci --no-audit --no-fund --silent; else npm install --no-audit --no-fund --silent; fi
fi
