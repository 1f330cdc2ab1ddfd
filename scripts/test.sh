#!/usr/bin/env bash
# Sets up, builds and runs every test: the layout check, the whole suite once in the checking
# build, the Linux package from the Release build, every fuzz target briefly, and the Windows
# build with its tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows
jobs="$(nproc)"
# Every C++ source is laid out as the project's .clang-format says.
find src server tools tests bench fuzz cmake \( -name '*.cpp' -o -name '*.h' \) -print0 |
  sort -z | xargs -0 clang-format --dry-run -Werror

# The checking build (build-asan/, Debug, AddressSanitizer with its leak checker and
# UndefinedBehaviorSanitizer) is the one build of everything: every test, tool and benchmark
# is compiled once, and the whole suite runs in it, the real program in its window included
# (scripts/asan.sh).
# The web service's tests run against SQLite and against one private PostgreSQL server
# (scripts/pg.sh).
scripts/pg.sh run env PELLORA_SKIP_SETUP=1 scripts/asan.sh -E '^package\.linux$'

# The Release build makes only what ships and what the Windows check runs beside the Windows
# build (scripts/windows.sh builds those): here the program and its package, which is checked
# as it ships (optimised, stripped) rather than as the checking build makes it.
# (Packing installs the program alone, so it need not wait for every target of the tree.)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build build -j"$jobs" --target pellora
ctest --test-dir build --output-on-failure -R '^package\.'

# Every fuzz target briefly, from its seed corpus (scripts/fuzz.sh runs them longer).
PELLORA_SKIP_SETUP=1 scripts/fuzz.sh 10
# The Windows check (scripts/windows.sh). Its whole form builds every library for Windows
# from Debian's sources and plays pellora.exe under wine; until that form has passed from
# nothing on this kind of machine, the test command runs the form without the libraries: the
# parts that need only the standard library and the Windows API, their tests under wine, and
# the Windows level lab against the Linux one.
PELLORA_SKIP_SETUP=1 scripts/windows.sh --portable
