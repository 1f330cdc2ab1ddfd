#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, with AddressSanitizer and UBSan) and runs each
# for a fixed time, starting from its seed corpus in fuzz/corpus/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    # default: 60 seconds for every target
#   PELLORA_FUZZ_RUNS=1000000 scripts/fuzz.sh 3600    # each stops after that many executions
#
# Prints the executions and findings of each target; exits non-zero when any target found a
# crash, a hang or a leak. Findings are kept in build-fuzz/findings/TARGET/ for replay:
#   build-fuzz/fuzz/pellora-fuzz-save-record build-fuzz/findings/save-record/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
all=(save-record meta-record seasons-file lab-tubes release-manifest minisign sync-answer)
targets=("${@:-${all[@]}}")
build=build-fuzz

[ "${PELLORA_SKIP_SETUP:-}" = 1 ] || scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLORA_FUZZ=ON -DPELLORA_TESTS=OFF -DPELLORA_BENCH=OFF >/dev/null
cmake --build "$build" --target pellora-fuzzers -j"$(nproc)"

failed=0
printf '%-14s %12s %8s %s\n' target executions seconds findings
for target in "${targets[@]}"; do
  program="$build/fuzz/pellora-fuzz-$target"
  seeds="fuzz/corpus/${target//-/_}"
  [ -x "$program" ] || { echo "no fuzz target $target" >&2; failed=1; continue; }
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  log="$build/findings/$target.log"
  # Each input gets at most 10 s and 2 GB; a hang or a runaway allocation is a finding too.
  status=0
  "$program" "$work" "$seeds" -max_total_time="$seconds" -runs="${PELLORA_FUZZ_RUNS:--1}" \
    -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^stat::.*//; s/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-14s %12s %8s %s\n' "$target" "${runs:-?}" "${took:-?}" "$found"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -m1 -E 'ERROR|runtime error|deadly signal|Test unit written' "$log" >&2 || true
  fi
done
exit "$failed"
