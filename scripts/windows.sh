#!/usr/bin/env bash
# The Windows check: builds the parts of the game that need only the standard library (puzzle
# core, configuration, clock and local date, save record and progression, the meta layer's
# logic, the level lab) for 64-bit Windows with mingw-w64, runs their tests and the Windows
# resource tests under wine, and checks that the Windows level lab makes exactly the levels,
# days and seasons the Linux one makes.
#
#   scripts/windows.sh        # exits non-zero on the first failing test or difference
#
# Folders: build/ (the Linux lab), build-windows/ (the cross build and its wine prefix).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${PELLORA_SKIP_SETUP:-}" = 1 ] || scripts/setup.sh windows
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target pellora-lab -j"$jobs"
toolchain=()
[ -f build-windows/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" >/dev/null
cmake --build build-windows -j"$jobs"

# wine keeps its own C: drive; a prefix inside the build folder leaves the user's alone.
export WINEPREFIX="${WINEPREFIX:-$PWD/build-windows/wine}"
export WINEDEBUG=-all
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
"$wine" wineboot --init >/dev/null 2>&1 || true

ctest --test-dir build-windows --output-on-failure

# The same commands on both builds; the output must agree but for the time taken and Windows'
# line ends.
linux=build/tools/lab/pellora-lab
windows=build-windows/tools/lab/pellora-lab.exe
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
