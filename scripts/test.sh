#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs clang-tidy over the program's sources and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Clang too: the program must build with it as well as with GCC (see below), and clang-tidy
# checks its sources.
bash scripts/setup.sh clang clang-tidy
build=build-ci
# A CUPS server with a PDF printer queue, for the printing tests. They run only when the script
# leaves its marker in the build folder; without it they are skipped.
if ! bash scripts/print_queue.sh "$build"; then
  echo "The print queue could not be set up; the printing tests will be skipped." >&2
fi

# Warnings are errors here, so that none comes back unseen: the test build, and the optimised
# build of the program and the benchmarks (some warnings only appear with optimisation).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSILTAVO_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build" -j "$(nproc)"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSILTAVO_TESTS=OFF -DSILTAVO_BENCH=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-release -j "$(nproc)"
# The program compiled with Clang as well, so that nothing only GCC accepts comes in: an optimised
# build without the tests, warnings as errors, in a folder of its own.
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -DSILTAVO_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-clang -j "$(nproc)"
# The analysers over the program's sources, through the Clang build's compile commands: every
# finding is an error. The tests run all the same, so that both verdicts are seen.
status=0
if ! bash scripts/tidy.sh build-clang; then
  echo "== clang-tidy found faults (above)"
  status=1
fi
# The readers of bytes from outside, fuzzed for a bounded number of inputs; a finding fails the
# run (the tests still run, so that every verdict is seen).
if ! bash scripts/fuzz.sh; then
  echo "== the fuzz run found faults (above)"
  status=1
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks of the system libraries that Qt starts up (session bus, fonts) are not ours.
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0

# The program's main audience runs a German system locale, and the program start hands it to
# the C library: the whole suite runs under C.UTF-8 and again under de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
for loc in C.UTF-8 de_DE.UTF-8; do
  echo "== all tests under LANG=$loc"
  # Every test has a time-out of its own (tests/CMakeLists.txt); --timeout is the backstop for
  # any that lacks one.
  if ! env -u LANGUAGE LANG="$loc" LC_ALL="$loc" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
    --timeout 1800; then
    echo "== tests failed under LANG=$loc"
    status=1
  fi
done
exit "$status"
