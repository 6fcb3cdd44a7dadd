#!/usr/bin/env bash
# Configures the Clang build folder that scripts/tidy.sh and scripts/fuzz.sh share, so that the
# two never configure one folder with different options: clang++, optimised with debug
# information (the fuzz targets' stack traces name functions and lines), warnings as errors, and
# the program, the tests, the benchmarks and the fuzz targets all configured, so that its compile
# commands name every file clang-tidy checks, each with exactly the includes it names (no
# precompiled headers: a missing include is a finding here). Configuring compiles nothing; clang-tidy needs no
# more (no file of src/, tests/, bench/ or fuzz/ includes a generated header), and scripts/fuzz.sh
# builds the fuzz targets alone (the libraries they link, instrumented for libFuzzer).
#
#   scripts/configure_clang.sh [build folder, default build-clang]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-clang}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSILTAVO_TESTS=ON -DSILTAVO_BENCH=ON -DSILTAVO_FUZZ=ON -DSILTAVO_PCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
