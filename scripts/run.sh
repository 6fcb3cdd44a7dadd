#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# This command's own build folder, configured only here (scripts/test.sh builds in folders of its
# own): its bin/ is the program folder, where the program keeps its records, settings and resume
# file from one run to the next. Every option it sets is named, so that a folder an earlier test
# command configured (with warnings as errors and the benchmarks) comes back to these.
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSILTAVO_TESTS=OFF -DSILTAVO_BENCH=OFF \
  -DSILTAVO_SANITIZE=OFF -DSILTAVO_FUZZ=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF
cmake --build "$build" -j "$(nproc)"

# Without a display (a server, a container) nobody could see or answer the program's windows:
# it is built, but not started.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): the program is built as $build/bin/siltavo but not started; start it on a desktop or through ssh -X." >&2
  exit 1
fi
exec "$build/bin/siltavo" "$@"
