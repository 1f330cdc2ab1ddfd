#!/usr/bin/env bash
# The Windows check: builds every library the game uses for Windows (scripts/windows-deps.sh,
# kept outside the build folders and reused while its recipe is unchanged), cross-builds the
# whole game with mingw-w64 (pellora.exe, the level lab, the headless renderer and every test
# program that needs no real X display) and runs under wine: the test programs, the network
# tests against the Linux web service, the headless renders compared with the Linux ones, and
# the real pellora.exe in a window on Xvfb, played to a win by the Linux end-to-end tests.
# Then it checks that the Windows level lab makes exactly the levels, days and seasons the
# Linux one makes.
#
#   scripts/windows.sh              # exits non-zero on the first failing test or difference
#   scripts/windows.sh --portable   # without the libraries: only the parts that need nothing
#                                   # but the standard library and the Windows API, their tests
#                                   # under wine and the lab comparison
#
# Folders: build/ (the Linux programs the Windows build needs beside it), build-windows/ (the
# cross build and its wine prefix), build-windows-portable/ (the same without the libraries).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${PELLORA_SKIP_SETUP:-}" = 1 ] || scripts/setup.sh windows
jobs="$(nproc)"

portable=0
[ "${1:-}" = --portable ] && portable=1
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$portable" = 1 ]; then
  out=build-windows-portable
  cmake --build build -j"$jobs" --target pellora-lab
  toolchain=()
  [ -f "$out/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" >/dev/null
  cmake --build "$out" -j"$jobs"
else
  out=build-windows
  # The libraries: the script prints the prefix's folder last.
  prefix="$(scripts/windows-deps.sh | tail -n1)"
  [ -f "$prefix/lib/pkgconfig/sdl2.pc" ] || { echo "no Windows libraries in '$prefix'" >&2; exit 1; }

  # The Linux side: the build-time programs, the web service, the lab and the renderer to
  # compare with, and the end-to-end tests that drive the Windows program.
  # One target at a time: make would build the libraries they share twice at once.
  for target in pellora-embed pellora-splash-line pellora-service pellora-service-runner \
    pellora-lab pellora-shot pellora-e2e-tests pellora-play-e2e-tests; do
    cmake --build build -j"$jobs" --target "$target"
  done

  # Release without debug information: what is tested is what ships.
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DPELLORA_WINDOWS_PREFIX="$prefix" -DPELLORA_HOST_BUILD="$PWD/build" >/dev/null
  cmake --build "$out" -j"$jobs"
fi

# wine keeps its own C: drive; a prefix inside the build folder leaves the user's alone. Made
# once, without the .NET and HTML engines, whose installers would ask for the network.
export WINEPREFIX="${WINEPREFIX:-$PWD/$out/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1 || true

ctest --test-dir "$out" --output-on-failure -j"$jobs"

# The same commands on both builds; the output must agree but for the time taken and Windows'
# line ends.
linux=build/tools/lab/pellora-lab
windows="$out/tools/lab/pellora-lab.exe"
checks=(
  "gen 1000"
  "level sort 1" "level balls 20" "level potion 500"
  "daily sort 2024-03-09" "daily balls 2027-02-28" "daily potion 2028-12-31"
  "season 2026-12-24" "season 2027-03-01" "track 2026-12-24" "catalogue"
  "season 2027-07-04 --file fuzz/corpus/seasons_file/builtin.json"
  "solve [[1,3,1,2],[2,3,0,0],[0,0,3,2],[2,3,1,1],[],[]]"
  "today"
)
differ=0
for check in "${checks[@]}"; do
  read -r -a args <<<"$check"
  want="$("$linux" "${args[@]}" | sed -E 's/,"ms":[-0-9.e+]+//')"
  got="$("$wine" "$windows" "${args[@]}" | tr -d '\r' | sed -E 's/,"ms":[-0-9.e+]+//')"
  if [ "$want" = "$got" ]; then
    printf 'same     pellora-lab %s\n' "$check"
  else
    printf 'DIFFERS  pellora-lab %s\n  linux:   %.300s\n  windows: %.300s\n' "$check" "$want" "$got"
    differ=1
  fi
done
echo "pellora-lab gen 1000: $("$linux" gen 1000) on Linux"
echo "pellora-lab gen 1000: $("$wine" "$windows" gen 1000 | tr -d '\r') on Windows (wine)"
exit "$differ"
