#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSILTAVO_TESTS=OFF -DSILTAVO_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

# Without a display (a server, a container) the program runs on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$build/bin/siltavo" "$@"
fi
exec "$build/bin/siltavo" "$@"
