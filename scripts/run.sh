#!/usr/bin/env bash
# Installs what is missing, builds Halvora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Only the program: the tests and the benchmarks are not configured here (see
# the README for them), and only its target is built, with what it needs.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVORA_BUILD_TESTS=OFF -DHALVORA_BUILD_BENCH=OFF
cmake --build build --target Halvora
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # No screen to show it on (a bare server or a container): run it on a
  # virtual one so that it still starts.
  echo "No display found: starting Halvora on a virtual display (xvfb-run)." >&2
  exec xvfb-run -a build/bin/Halvora
fi
exec build/bin/Halvora
