#!/usr/bin/env bash
# Installs what is missing, builds Halvora (debug, warnings as errors) and runs
# every test; then builds and tests again with the address and
# undefined-behaviour sanitizers (HALVORA_TEST_SANITIZE=0 skips that second
# run while iterating). Prints the time each part took.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"
started=$SECONDS

run_build() {
  local dir=$1; shift
  local begin=$SECONDS
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHALVORA_WERROR=ON "$@"
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
  echo "== $dir: built and tested in $((SECONDS - begin)) s"
}

run_build build-test
if [ "${HALVORA_TEST_SANITIZE:-1}" = "0" ]; then
  echo "== all tests passed in $((SECONDS - started)) s (sanitizer run skipped)"
  exit 0
fi
# The sanitizers stop at the first fault. Leaks are reported for our code;
# those of the platform's own libraries are suppressed (scripts/lsan.supp).
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_build build-sanitize -DHALVORA_SANITIZE=ON -DHALVORA_BUILD_BENCH=OFF
echo "== all tests passed in $((SECONDS - started)) s"
