#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Every fuzz target briefly, from its seed corpus (scripts/fuzz.sh runs them longer).
PELLORA_SKIP_SETUP=1 scripts/fuzz.sh 10
