#!/usr/bin/env bash
# The registration of the test programs on a probe whose tests fail, crash and hang
# (suite_probe.cpp): its suites are listed as the real programs' are (tests/list_suites.cmake),
# ctest runs them through tests/scripts/run_suite.sh, and each entry's verdict and output name
# every test: the failing one, the crashing and the hanging one, each with the tests after it
# still run; the plain, parameterised and typed suites that pass are entries of their own and pass.
#
#   tests/runner/check_suite_runner.sh <cmake> <ctest> <list_suites.cmake> <run_suite.sh> <probe>
set -uo pipefail
cmake=$1 ctest=$2 lister=$3 runner=$4 probe=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

# A time-out of 120 seconds; the runner stops a test still running 10 seconds after it started,
# and the entry after 100.
if ! "$cmake" -D PROGRAM="$probe" -D NAME=suite_probe -D RUNNER="$runner" -D OUTPUT="$work/suites.cmake" \
  -D TIMEOUT=120 -D LIMIT=10 -D DEADLINE=100 -D "ENVIRONMENT=SILTAVO_PROBE_FAULTS=1" -P "$lister"; then
  echo "FAILED: the suites of the probe could not be listed" >&2
  exit 1
fi
echo 'include(suites.cmake)' > "$work/CTestTestfile.cmake"
"$ctest" --test-dir "$work" --output-on-failure > "$work/out" 2>&1
cat "$work/out"

# entry | Passed or Failed
entries=(
  "suite_probe.Probe|Failed"
  "suite_probe.Hang|Failed"
  "suite_probe.Slow|Passed"
  "suite_probe.Mimic|Failed"
  "suite_probe.Child|Passed"
  "suite_probe.Cases/Param|Passed"
  "suite_probe.Typed/0|Passed"
  "suite_probe.Typed/1|Passed"
)
for e in "${entries[@]}"; do
  IFS='|' read -r name verdict <<< "$e"
  grep -qE "Test +#[0-9]+: $name \.+\**[ A-Za-z]*$verdict" "$work/out" || fail "$name is not listed as $verdict"
done
[ "$(grep -cE 'Test +#[0-9]+: ' "$work/out")" -eq "${#entries[@]}" ] || fail "other entries than the suites"

# Each test's own verdict in the output.
lines=(
  "[       OK ] Probe.PassesBefore"
  "[  FAILED  ] Probe.Fails"
  "== Probe.Crashes crashed"
  "[       OK ] Probe.PassesAfterTheCrash"
  "[  SKIPPED ] Probe.Skips"
  "== Hang.Hangs hung (still running 10 seconds after it started; stopped)"
  "[       OK ] Hang.AfterTheHang"
  "== Hang.HangsAgain hung (still running 10 seconds after it started; stopped)"
  "[       OK ] Hang.AfterTheSecondHang"
  "== Mimic.PrintsGoogletestLinesThenCrashes crashed"
  "[       OK ] Mimic.AfterTheMimic"
)
for l in "${lines[@]}"; do
  grep -qF -- "$l" "$work/out" || fail "the output does not say \"$l\""
done

# The entry's own limit: the test running is stopped and named, and so is each test that has not
# run; googletest's colours and brief output, asked for by the environment, change nothing.
GTEST_COLOR=yes GTEST_BRIEF=1 SILTAVO_PROBE_FAULTS=1 bash "$runner" 100 8 "$probe" 'Hang.*' > "$work/deadline" 2>&1
code=$?
cat "$work/deadline"
[ "$code" -eq 1 ] || fail "the run stopped at the entry's limit ended with status $code"
for l in "== Hang.Hangs did not end before the entry's time limit (8 seconds); stopped" \
  "== Not run before the entry's time limit: Hang.AfterTheHang Hang.HangsAgain Hang.AfterTheSecondHang"; do
  grep -qF -- "$l" "$work/deadline" || fail "the run stopped at the entry's limit does not say \"$l\""
done

grep -qF "Other.Thing crashed" "$work/out" && fail "a line the test printed was taken for googletest's"

# A test that leaves a child and hangs: the child ends with the test program.
SILTAVO_PROBE_FAULTS=1 SILTAVO_PROBE_CHILD="$work/child" bash "$runner" 5 100 "$probe" 'Child.*' > "$work/child.out" 2>&1
cat "$work/child.out"
grep -qF "== Child.LeavesAChildAndHangs hung" "$work/child.out" || fail "the test that left a child is not named as hung"
if [ -s "$work/child" ] && kill -0 "$(cat "$work/child")" 2>/dev/null; then
  fail "the child of the stopped test program still runs"
  kill -KILL "$(cat "$work/child")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "a failing, a crashing and two hanging tests each named, every other test with its verdict"
