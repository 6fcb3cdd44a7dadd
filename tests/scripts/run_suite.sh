#!/usr/bin/env bash
# Runs the tests of one googletest filter (a ctest entry: one suite of a test program) in one
# process, and gives every other test its verdict when one of them crashes or hangs. A run that
# ends without googletest's closing summary names the test that was running as crashed. A test
# still running when `limit` seconds have passed since the start is stopped and named as hanging
# (the limit lies some minutes before the entry's ctest time-out, and far beyond what any test
# takes: it measures no speed). Either way the tests without a verdict then run again in a new
# process, without it; after a hang, in the time the ctest time-out leaves.
#
#   tests/scripts/run_suite.sh <limit in seconds> <test program> <filter> [further arguments]
#
# Status 0 when every test passed or was skipped, 1 otherwise.
set -uo pipefail
limit=${1:?time limit in seconds}
program=${2:?test program}
filter=${3:?googletest filter}
shift 3
end=$((SECONDS + limit))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every line of googletest's output of the runs so far.
all=$work/all
: > "$all"

# The tests of an output file that have a verdict (`tests_of file done`), or the last one started
# that has none (`tests_of file running`). googletest writes "[ RUN      ] S.T" when a test starts,
# and "[       OK ] S.T (n ms)", "[  FAILED  ] S.T, where GetParam() = ..." or "[  SKIPPED ] S.T
# (n ms)" when it ends.
tests_of() {
  awk -v want="$2" '
    $1 == "[" && $3 == "]" {
      name = $4; sub(/,$/, "", name)
      if ($2 == "RUN") { pending[name] = 1; last = name }
      else if ($2 == "OK" || $2 == "FAILED" || $2 == "SKIPPED") { done[name] = 1; delete pending[name] }
    }
    END {
      if (want == "running") { if (last in pending) print last }
      else for (n in done) print n
    }' "$1"
}

# Stops the test program `$1` at the limit, and says so in $work/stopped.
watch() {
  while kill -0 "$1" 2>/dev/null; do
    if [ "$SECONDS" -lt "$end" ]; then
      sleep 1
      continue
    fi
    echo limit > "$work/stopped"
    kill -TERM "$1" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      kill -0 "$1" 2>/dev/null || return
      sleep 0.5
    done
    kill -KILL "$1" 2>/dev/null
    return
  done
}

lost=()
status=0
run_filter=$filter
while :; do
  run=$work/run
  rm -f "$work/stopped"
  : > "$run"
  "$program" --gtest_filter="$run_filter" "$@" > "$run" 2>&1 &
  pid=$!
  # The output as it comes, so that ctest keeps it also when its time-out ends the entry.
  tail -n +1 -s 0.1 -f --pid="$pid" "$run" &
  tail_pid=$!
  watch "$pid" &
  watch_pid=$!
  wait "$pid"
  code=$?
  wait "$tail_pid"
  kill "$watch_pid" 2>/dev/null
  wait "$watch_pid" 2>/dev/null
  cat "$run" >> "$all"
  stopped=$(cat "$work/stopped" 2>/dev/null)
  # googletest's summary ("[==========] 3 tests from 1 test suite ran.") closes a run that ended
  # by itself: every test it started has its verdict, and the status says whether all passed (a
  # fault found after the last test, such as a leak, fails the entry too).
  if [ -z "$stopped" ] && grep -q '^\[==========\] .* ran\.' "$run"; then
    [ "$code" -eq 0 ] || status=1
    [ "$code" -le 1 ] || echo "== The test program ended with status $code after its last test"
    break
  fi
  status=1
  running=$(tests_of "$run" running)
  if [ -z "$running" ]; then
    echo "== The test program ended with status $code outside any test"
    break
  fi
  if [ "$stopped" = limit ]; then
    echo "== $running hung (still running after $limit seconds; stopped); the tests of $filter without a verdict run again without it"
    # The rest has the time the ctest time-out leaves.
    end=$((SECONDS + 1000000))
  else
    echo "== $running crashed (the test program ended with status $code); the tests of $filter without a verdict run again without it"
  fi
  lost+=("$running")
  # The filter's negative part takes the tests that have a verdict and those lost.
  excluded=$( (tests_of "$all" done; printf '%s\n' "${lost[@]}") | paste -sd:)
  case "$filter" in
    *-*) run_filter="$filter:$excluded" ;;
    *) run_filter="$filter-$excluded" ;;
  esac
done
if [ "${#lost[@]}" -gt 0 ]; then
  echo "== Crashed or hung: ${lost[*]}"
fi
exit "$status"
