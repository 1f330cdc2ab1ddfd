#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
# Only the game and what it links: the tests and benchmarks wait for scripts/test.sh.
cmake --build build --target pellora -j"$(nproc)"
exec build/src/shell/pellora
