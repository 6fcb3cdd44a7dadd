#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy (at the root) over every file of src/, tests/,
# bench/ and fuzz/ in the compile commands of the Clang build, several files at once. The tests
# take the root's checks less the few that tests/.clang-tidy turns off for test code, each with
# its reason. The checks
# include Clang's own diagnostics (clang-diagnostic-*): clang-tidy parses every file with Clang
# and the flags of the build, so a file Clang does not compile, or a warning of -Wall -Wextra
# under Clang, is a finding too. Every finding is an error: the script lists them, counts them
# per folder and ends with status 1; without findings it says so in one line with the time it
# took. scripts/test.sh runs it; run it alone after a change:
#
#   scripts/tidy.sh [build folder, default build-clang] [file ...]
#
# Without files named, the build folder is configured first (scripts/configure_clang.sh; that
# compiles nothing, and no checked file includes a generated header); named files are checked
# alone, in the folder as it is (configured first only when it has no compile commands).
# TIDY_JOBS sets the number of files checked at once (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-clang}
shift || true
folders=(src tests bench fuzz)

# clang-tidy 22 (Debian 12's security updates): it skips the declarations of the system's and
# Qt's headers when it matches, where clang-tidy 14 walked them for every check of every file:
# a test file took 16 seconds there, 9 here.
tidy=$(command -v clang-tidy-22 || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy 22 is not installed (bash scripts/setup.sh clang clang-tidy-22 installs it)." >&2
  exit 1
fi
if [ $# -eq 0 ] || [ ! -f "$build/compile_commands.json" ]; then
  bash scripts/configure_clang.sh "$build"
fi

if [ $# -gt 0 ]; then
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
else
  # The compile commands' files below the three folders (not the generated ones of the build
  # folder).
  mapfile -t all < <(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//' | sort -u)
  files=()
  for folder in "${folders[@]}"; do
    mapfile -t -O "${#files[@]}" files < <(printf '%s\n' "${all[@]}" | grep "^$root/$folder/" || true)
    if ! printf '%s\n' "${files[@]}" | grep -q "^$root/$folder/"; then
      echo "No file of $folder/ in $build/compile_commands.json (bash scripts/configure_clang.sh $build configures it)." >&2
      exit 1
    fi
  done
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

# "src/ 150": the number of checked files per folder, in words for the closing line.
counts() {
  local out=() folder n
  for folder in "${folders[@]}"; do
    n=$(grep -c "^$root/$folder/" "$1" || true)
    [ "$n" -gt 0 ] && out+=("$n of $folder/")
  done
  local IFS=,
  echo "${out[*]}" | sed 's/,/, /g'
}
checked=$logs/checked
printf '%s\n' "${files[@]}" > "$checked"

if [ -s "$logs/failed" ]; then
  sort -o "$logs/failed" "$logs/failed"
  while read -r f; do
    cat "$logs/$(printf '%s' "$f" | tr / _).log"
  done < "$logs/failed"
  # A finding in a header is reported by every file that includes it: counted once.
  findings=$(cat "$logs"/*.log | grep -E '^[^ :]+:[0-9]+:[0-9]+: (warning|error): ' | sort -u | wc -l)
  echo "clang-tidy: $findings findings in $(wc -l < "$logs/failed") files ($(counts "$logs/failed")) of ${#files[@]} checked ($(counts "$checked")), ${seconds} s; each is an error." >&2
  exit 1
fi
echo "clang-tidy: no findings in ${#files[@]} files ($(counts "$checked")), ${seconds} s."
