#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy (at the root) over the program's sources, every
# file of src/ in the compile commands of a build made with Clang, several files at once. Every
# finding is an error: the script lists them and ends with status 1; without findings it says
# so in one line with the time it took. scripts/test.sh runs it; run it alone after a change:
#
#   scripts/tidy.sh [build folder, default build-clang] [file ...]
#
# Without a build folder that has compile commands, the build is configured first (as in
# scripts/test.sh; no compiling is needed, since src/ includes no generated header). Named files
# (paths below src/) are checked alone. TIDY_JOBS sets the number of files checked at once
# (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-clang}
shift || true

tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy is not installed (bash scripts/setup.sh clang clang-tidy installs it)." >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DSILTAVO_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
fi

if [ $# -gt 0 ]; then
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
else
  # The program's sources: the compile commands' files below src/ (not the generated ones of the
  # build folder).
  mapfile -t files < <(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//' \
    | grep "^$root/src/" | sort -u)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "No source of src/ in $build/compile_commands.json." >&2
  exit 1
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
start=$SECONDS
# One clang-tidy per file; its findings go to a log of its own, so that parallel runs do not mix
# their lines, and a file with findings leaves its name in "failed".
printf '%s\n' "${files[@]}" | xargs -P "${TIDY_JOBS:-$(nproc)}" -I{} \
  bash -c 'log=$2/$(printf "%s" "$3" | tr / _).log
           "$0" -p "$1" --quiet "$3" > "$log" 2>&1 || printf "%s\n" "$3" >> "$2/failed"' \
  "$tidy" "$build" "$logs" {}
seconds=$((SECONDS - start))

if [ -s "$logs/failed" ]; then
  while read -r f; do
    cat "$logs/$(printf '%s' "$f" | tr / _).log"
  done < <(sort "$logs/failed")
  echo "clang-tidy: findings in $(wc -l < "$logs/failed") of ${#files[@]} files (${seconds} s); each is an error." >&2
  exit 1
fi
echo "clang-tidy: no findings in ${#files[@]} files of src/ (${seconds} s)."
