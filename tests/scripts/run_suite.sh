#!/usr/bin/env bash
# Runs the tests of one googletest filter (a ctest entry: one suite of a test program) in one
# process, and gives every other test its verdict when one of them crashes or hangs. A run that
# ends without googletest's closing summary names the test that was running as crashed. A test
# still running `limit` seconds after it started is stopped and named as hanging (far beyond what
# any test takes: it measures no speed). Either way the tests without a verdict then run again in a
# new process, without it, each again with its own limit. At `deadline` seconds after the start
# (some time before the entry's ctest time-out) the test running is stopped, and every test of the
# filter that has not run yet is named, so that none ends unnamed when ctest's time-out would end
# the entry.
#
#   tests/scripts/run_suite.sh <limit> <deadline> <test program> <filter> [further arguments]
#
# Status 0 when every test passed or was skipped, 1 otherwise.
set -uo pipefail
limit=${1:?time limit of a test in seconds}
deadline=${2:?time limit of the entry in seconds}
program=${3:?test program}
filter=${4:?googletest filter}
shift 4
end=$((SECONDS + deadline))
work=$(mktemp -d)
pid=
tail_pid=
watch_pid=
# Ended from outside (Ctrl-C on ctest, ctest's time-out): the test program and the helpers end
# too, rather than running on without anyone waiting for them.
stop_all() {
  for p in "$watch_pid" "$tail_pid" "$pid"; do
    [ -n "$p" ] && kill -TERM "$p" 2>/dev/null
  done
  exit "$1"
}
trap 'stop_all 130' INT
trap 'stop_all 143' TERM
trap 'rm -rf "$work"' EXIT
# Every line of googletest's output of the runs so far.
all=$work/all
: > "$all"
run=$work/run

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

# Stops the test program `$1` when the test it runs has run for `limit` seconds, or at the
# deadline, and says which in $work/stopped.
watch() {
  local current="" since=$SECONDS now
  while kill -0 "$1" 2>/dev/null; do
    now=$(tests_of "$run" running)
    if [ "$now" != "$current" ]; then
      current=$now
      since=$SECONDS
    fi
    if [ "$SECONDS" -ge "$end" ]; then
      echo deadline > "$work/stopped"
    elif [ $((SECONDS - since)) -ge "$limit" ]; then
      echo limit > "$work/stopped"
    else
      sleep 1
      continue
    fi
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
  rm -f "$work/stopped"
  : > "$run"
  # The runner reads googletest's plain lines: colours and the brief output that the environment
  # may ask for are switched off here (the command line has the last word).
  "$program" --gtest_filter="$run_filter" --gtest_color=no --gtest_brief=0 "$@" > "$run" 2>&1 &
  pid=$!
  # The output as it comes, so that ctest keeps it also when its time-out ends the entry.
  tail -n +1 -s 0.1 -f --pid="$pid" "$run" &
  tail_pid=$!
  # Without ctest's output pipe: a sleep of the watcher left behind would hold it open.
  watch "$pid" > /dev/null 2>&1 &
  watch_pid=$!
  wait "$pid"
  code=$?
  wait "$tail_pid"
  kill "$watch_pid" 2>/dev/null
  wait "$watch_pid" 2>/dev/null
  pid= tail_pid= watch_pid=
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
  lost+=("$running")
  if [ "$stopped" = deadline ]; then
    echo "== $running did not end before the entry's time limit ($deadline seconds); stopped"
    # The tests of the filter that have not run: named, so that none ends without a word.
    missing=$("$program" --gtest_filter="$filter" --gtest_list_tests 2>/dev/null | awk '
      /^[^ ]/ { suite = $1; next }
      /^  [^ ]/ { print suite $1 }' | grep -vxF -f <(tests_of "$all" done; printf '%s\n' "${lost[@]}") | paste -sd' ')
    [ -z "$missing" ] || echo "== Not run before the entry's time limit: $missing"
    break
  fi
  if [ "$stopped" = limit ]; then
    echo "== $running hung (still running $limit seconds after it started; stopped); the tests of $filter without a verdict run again without it"
  else
    echo "== $running crashed (the test program ended with status $code); the tests of $filter without a verdict run again without it"
  fi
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
