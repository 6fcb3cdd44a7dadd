#!/usr/bin/env bash
# Fuzzes the readers that take bytes from outside: the reply of the children, the settings file and
# the record layout (fuzz/, built with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in the Clang build folder build-clang, which scripts/tidy.sh uses too;
# scripts/configure_clang.sh configures it for both). Only the fuzz targets are built there, with
# the libraries they link. Each target runs for a bounded number of inputs over its corpus kept in
# the repository (fuzz/corpus/<target>/); what a run learns stays in a scratch folder, so the
# repository's corpus changes only by hand. A finding (a crash, a sanitizer report, a broken check)
# fails the run; its input is kept in build-clang/findings/, and its stack trace names functions
# and lines (llvm-symbolizer).
# Usage: bash scripts/fuzz.sh [inputs per target]  (by default about a minute in all)
set -euo pipefail
cd "$(dirname "$0")/.."
# clang with its runtimes of libFuzzer and the sanitizers (only recommended by clang's packages),
# and llvm-symbolizer, which turns the addresses of a stack trace into functions and lines.
bash scripts/setup.sh clang libclang-rt-14-dev llvm-14
build=build-clang
bash scripts/configure_clang.sh "$build"
targets=()
for source in fuzz/*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# The symbolizer of the stack traces: the one of the runtimes' own version (llvm-14).
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  # The inputs of a target: as long as its largest seed and a little more.
  case "$target" in
    child_reply) runs=${1:-200000}; most=4096 ;;
    settings_file) runs=${1:-20000}; most=6000 ;;
    *) runs=${1:-40000}; most=10000 ;;
  esac
  echo "== fuzz_$target: $runs inputs"
  mkdir -p "$scratch/$target"
  "$build/bin/fuzz_$target" -runs="$runs" -max_len="$most" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$scratch/$target" "fuzz/corpus/$target"
done
