#!/usr/bin/env bash
# Runs the tests of one googletest filter (a ctest entry: one suite of a test program) in one
# process, and gives every other test its verdict when one of them crashes or hangs. A run that
# ends without a verdict for a test it started names that test as crashed. A test still running
# `limit` seconds after it started is stopped and named as hanging (far beyond what any test
# takes: it measures no speed). Either way the tests without a verdict then run again in a new
# process, without it, each again with its own limit. At `deadline` seconds after the start (some
# time before the entry's ctest time-out) the test running is stopped. Whatever ends a run outside
# a test (the set-up of the suite or of the program, the deadline), every test of the filter
# without a verdict is named, so that none ends without a word.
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

# Ends the test program `$1` and every process it started (it runs in a process group of its
# own): TERM, then KILL after five seconds.
end_program() {
  kill -TERM -- "-$1" 2>/dev/null || return 0
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 -- "-$1" 2>/dev/null || return 0
    sleep 0.5
  done
  kill -KILL -- "-$1" 2>/dev/null
  return 0
}
# Ended from outside (Ctrl-C on ctest, ctest's time-out): the test program, its children and the
# helpers end too, rather than running on without anyone waiting for them.
stop_all() {
  for p in "$watch_pid" "$tail_pid"; do
    [ -n "$p" ] && kill -TERM "$p" 2>/dev/null
  done
  [ -n "$pid" ] && end_program "$pid"
  exit "$1"
}
trap 'stop_all 130' INT
trap 'stop_all 143' TERM
trap 'rm -rf "$work"' EXIT
# Every line of googletest's output of the runs so far.
all=$work/all
: > "$all"
run=$work/run

# The tests of an output file that have a verdict (`tests_of file done`), or the one started that
# has none (`tests_of file running`). googletest writes "[ RUN      ] S.T" when a test starts, and
# "[       OK ] S.T (n ms)", "[  FAILED  ] S.T, where GetParam() = ..." or "[  SKIPPED ] S.T (n ms)"
# when it ends, one test after the other: a line that looks alike while a test runs, other than
# that test's verdict, is the test's own output.
tests_of() {
  awk -v want="$2" '
    $1 == "[" && $3 == "]" {
      name = $4; sub(/,$/, "", name)
      if ($2 == "RUN" && current == "") current = name
      else if (($2 == "OK" || $2 == "FAILED" || $2 == "SKIPPED") && name == current) { done[name] = 1; current = "" }
    }
    END {
      if (want == "running") { if (current != "") print current }
      else for (n in done) print n
    }' "$1"
}

# The tests of the filter that have no verdict and were not lost, on one line, as googletest
# lists them (the disabled ones only where the further arguments ask for them).
without_verdict() {
  local listed
  listed=$("$program" --gtest_filter="$filter" "$@" --gtest_list_tests 2>/dev/null | awk '
    /^[^ ]/ { suite = $1; next }
    /^  [^ ]/ { print suite $1 }')
  case " $* " in
    *" --gtest_also_run_disabled_tests "*) ;;
    *) listed=$(grep -v 'DISABLED_' <<< "$listed") ;;
  esac
  grep -vxF -f <(tests_of "$all" done; printf '%s\n' "${lost[@]}") <<< "$listed" | paste -sd' '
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
    end_program "$1"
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
  # may ask for are switched off here (the command line has the last word). The program runs in
  # a process group of its own, so that its children end with it.
  setsid "$program" --gtest_filter="$run_filter" --gtest_color=no --gtest_brief=0 "$@" > "$run" 2>&1 &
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
  # Children the tests left running end with the run.
  end_program "$pid"
  pid= tail_pid= watch_pid=
  cat "$run" >> "$all"
  stopped=$(cat "$work/stopped" 2>/dev/null)
  running=$(tests_of "$run" running)
  # googletest's summary ("[==========] 3 tests from 1 test suite ran.") closes a run that ended
  # by itself with every test it started given its verdict; the status says whether all passed (a
  # fault found after the last test, such as a leak, fails the entry too). A summary wins over a
  # stop that came after it.
  if [ -z "$running" ] && grep -q '^\[==========\] .* ran\.' "$run"; then
    [ "$code" -eq 0 ] || status=1
    [ "$code" -le 1 ] || echo "== The test program ended with status $code after its last test"
    break
  fi
  status=1
  if [ -z "$running" ]; then
    case "$stopped" in
      deadline) echo "== The test program was stopped outside any test at the entry's time limit ($deadline seconds)" ;;
      limit) echo "== The test program hung outside any test (in the set-up or tear-down of its tests; stopped after $limit seconds)" ;;
      *) echo "== The test program crashed outside any test (in the set-up or tear-down of its tests; status $code)" ;;
    esac
    missing=$(without_verdict "$@")
    [ -z "$missing" ] || echo "== No verdict: $missing"
    break
  fi
  if printf '%s\n' "${lost[@]}" | grep -qxF -- "$running"; then
    # A test already lost started again: nothing would change by running once more.
    echo "== $running ended the run again (status $code)"
    missing=$(without_verdict "$@")
    [ -z "$missing" ] || echo "== No verdict: $missing"
    break
  fi
  lost+=("$running")
  if [ "$stopped" = deadline ]; then
    echo "== $running did not end before the entry's time limit ($deadline seconds); stopped"
    missing=$(without_verdict "$@")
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
