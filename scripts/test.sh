#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs clang-tidy over the sources of the program, the tests, the
# benchmarks and the fuzz targets, fuzzes the readers of outside bytes and runs every test.
# Each thing is built once: the program, the tests and the benchmarks with the sanitizers (GCC),
# the fuzz targets with Clang; the Clang compile of everything else is the one clang-tidy makes of
# every file (scripts/tidy.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# The time each step took, for the figures in the README.
last=$SECONDS
phase() {
  echo "== $1 took $((SECONDS - last)) s"
  last=$SECONDS
}
# Clang too: clang-tidy checks every file with it, and the fuzz targets are built with it.
# clang-format 14, whose layout .clang-format describes, for the layout check below.
bash scripts/setup.sh clang clang-tidy-22 libclang-rt-14-dev llvm-14 clang-format-14
phase "the set-up"
status=0
# The layout: every source is as clang-format 14 lays it out (.clang-format), so that formatting
# a changed file changes only its changed lines. A fault fails the run; everything else still runs.
if ! find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 \
  | xargs -0 clang-format-14 --dry-run -Werror; then
  echo "== the layout differs from clang-format's (above): format those lines with git clang-format"
  status=1
fi
phase "the layout check"
build=build-ci
# A CUPS server with a PDF printer queue, for the printing tests. They run only when the script
# leaves its marker in the build folder; without it they are skipped.
if ! bash scripts/print_queue.sh "$build"; then
  echo "The print queue could not be set up; the printing tests will be skipped." >&2
fi

# One GCC build, warnings as errors so that none comes back unseen: the program, the tests and the
# benchmarks, with the sanitizers (the benchmarks are only built here, so that they keep
# compiling; their figures come from an optimised build, README). GCC's warnings that only
# optimisation finds (a value used before it is set, an access past an array) are the static
# analyser's field in clang-tidy below; a second, optimised compile of every file for them would
# cost a quarter of the run on a small machine. build-release is the folder of scripts/run.sh,
# whose program folder (bin/) holds the user's records and settings, built with options of its own.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSILTAVO_SANITIZE=ON -DSILTAVO_BENCH=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build" -j "$(nproc)"
phase "the build"
# The readers of bytes from outside, fuzzed for a bounded number of inputs (built in the Clang
# folder); a finding fails the run (the tests still run, so that every verdict is seen).
if ! bash scripts/fuzz.sh; then
  echo "== the fuzz run found faults (above)"
  status=1
fi
phase "fuzzing"

# The analysers over src/, tests/, bench/ and fuzz/, through the compile commands of the Clang
# build folder (configured only: clang-tidy parses every file with Clang, and Clang's errors and
# warnings are findings, so nothing only GCC accepts comes in): every finding is an error. They
# run beside the tests at the lowest priority, so that they take the processor time the tests
# leave while they wait (on timers, children, the print server), and the tests keep theirs.
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
nice -n 19 bash scripts/tidy.sh build-clang > "$tidy_log" 2>&1 &
tidy_pid=$!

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
  # One entry per test suite, each with a time-out of its own (tests/CMakeLists.txt); --timeout
  # is the backstop for any that lacks one.
  if ! env -u LANGUAGE LANG="$loc" LC_ALL="$loc" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
    --timeout 1800; then
    echo "== tests failed under LANG=$loc"
    status=1
  fi
  phase "the tests under LANG=$loc"
done
if ! wait "$tidy_pid"; then
  cat "$tidy_log"
  echo "== clang-tidy found faults (above)"
  status=1
else
  cat "$tidy_log"
fi
phase "the rest of clang-tidy"
exit "$status"
