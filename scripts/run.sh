#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [ -x build/src/shell/pellora ]; then
  exec build/src/shell/pellora
fi
# Until the window exists, the level lab stands in for the game.
exec build/tools/lab/pellora-lab level sort "${1:-1}"
