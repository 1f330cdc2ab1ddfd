#!/usr/bin/env bash
# The checking build: everything (every test, tool and benchmark) in build-asan/, Debug, under
# AddressSanitizer (with its leak checker) and UndefinedBehaviorSanitizer, and the whole suite
# in it, the real program in its window included. Any finding ends the program with an error,
# so the test it happened in fails. The test command runs the suite only here.
#
#   scripts/asan.sh              # set up, build, run every test
#   scripts/asan.sh -R Solver    # arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${PELLORA_SKIP_SETUP:-}" = 1 ] || scripts/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPELLORA_SANITIZE=ON
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" "$@"
