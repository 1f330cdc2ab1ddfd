#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows
# Every C++ source is laid out as the project's .clang-format says.
find src server tools tests bench fuzz cmake \( -name '*.cpp' -o -name '*.h' \) -print0 |
  sort -z | xargs -0 clang-format --dry-run -Werror
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
# One private PostgreSQL server for the whole run (scripts/pg.sh): the service's tests run
# against it as well as against SQLite, in the Release build and then in the checking build,
# everything again in Debug under AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/asan.sh).
scripts/pg.sh run bash -c 'ctest --test-dir build --output-on-failure -j"$(nproc)" &&
  PELLORA_SKIP_SETUP=1 scripts/asan.sh'
# Every fuzz target briefly, from its seed corpus (scripts/fuzz.sh runs them longer).
PELLORA_SKIP_SETUP=1 scripts/fuzz.sh 10
# The standard-library parts built for Windows, their tests under wine and the comparison of
# the Windows level lab with the Linux one (scripts/windows.sh).
PELLORA_SKIP_SETUP=1 scripts/windows.sh
