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

# A time-out of 60 seconds, and the runner stops a test still running after 10.
if ! "$cmake" -D PROGRAM="$probe" -D NAME=suite_probe -D RUNNER="$runner" -D OUTPUT="$work/suites.cmake" \
  -D TIMEOUT=60 -D LIMIT=10 -D "ENVIRONMENT=SILTAVO_PROBE_FAULTS=1" -P "$lister"; then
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
  "== Hang.Hangs hung (still running after 10 seconds; stopped)"
  "[       OK ] Hang.AfterTheHang"
)
for l in "${lines[@]}"; do
  grep -qF -- "$l" "$work/out" || fail "the output does not say \"$l\""
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "a failing, a crashing and a hanging test each named, every other test with its verdict"
