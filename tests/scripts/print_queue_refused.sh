#!/usr/bin/env bash
# scripts/print_queue.sh on a CUPS server that refuses to add the queue, and on one where the
# queue exists and changing its options is refused; and a set-up that fails before: the packages
# cannot be installed, the server's folder cannot be made, the server does not start, the build
# folder cannot be made. The CUPS and package tools are stand-ins earlier in PATH and the server's
# folder is one of this test's own, so nothing on this machine is asked or changed. Each time the script names the refused
# or failed step in one line, says that the printing tests will be skipped, ends with status 0,
# removes an old marker and leaves none, and writes nothing into /etc/cups or the queue's output
# folder.
#
#   tests/scripts/print_queue_refused.sh <scripts/print_queue.sh>
set -uo pipefail
script=${1:?path of scripts/print_queue.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED ($case_name): $1" >&2
  failures=$((failures + 1))
}

# The stand-ins. Every call is logged; lpstat answers as the case says, lpadmin refuses; the
# packages are missing and cannot be installed in the case "packages", the server is not running
# and does not start in the case "server start".
bin=$work/bin
mkdir -p "$bin"
stand_in() {
  printf '#!/usr/bin/env bash\necho "%s $*" >> "%s/calls"\n%s\n' "$1" "$work" "$2" > "$bin/$1"
  chmod +x "$bin/$1"
}
stand_in dpkg-query '[ -f "'"$work"'/packages" ] || echo "install ok installed"'
stand_in apt-get '[ -f "'"$work"'/packages" ] && { echo "E: Unable to locate package" >&2; exit 100; }
echo "not to be called" >&2; exit 1'
stand_in cupsd '[ -f "'"$work"'/stopped" ] && { echo "cupsd: Unable to open configuration" >&2; exit 1; }
echo "not to be called" >&2; exit 1'
for tool in cupsenable cupsaccept lp; do
  stand_in "$tool" 'echo "not to be called" >&2; exit 1'
done
stand_in lpadmin 'echo "lpadmin: Forbidden" >&2; exit 1'
stand_in lpstat '
case "$1" in
  -r) [ -f "'"$work"'/stopped" ] || echo "scheduler is running" ;;
  -v) [ -f "'"$work"'/queue" ] && echo "device for Siltavo-PDF: cups-pdf:/siltavo" || exit 1 ;;
  *) exit 1 ;;
esac'

# What the script must leave as it was: the cups-pdf configuration, and the output folder's mode
# and owners (not its times: the printing tests, which ctest may run at the same time, print
# into it).
state() {
  stat -c '%n %Y %Z' /etc/cups/cups-pdf-siltavo.conf 2>&1
  stat -c '%n %a %U %G' /var/spool/cups-pdf/siltavo 2>&1
}

# The server's folder, of this test's own.
export SILTAVO_CUPS_DIR=$work/cups

# case name | queue exists | the line's refused action | lpadmin called
cases=(
  "adding refused|no|refused to add the queue Siltavo-PDF (lpadmin: Forbidden)|yes"
  "options refused|yes|The queue Siltavo-PDF existed, but the CUPS server refused to change its options (lpadmin: Forbidden)|yes"
  "packages|no|could not be installed (scripts/setup.sh ended with status 100)|no"
  "server folder|no|The CUPS server's folder $work/cups cannot be made|no"
  "server start|no|The CUPS server cannot be started (cupsd ended with status 1)|no"
  "build folder|no|The build folder $work/blocked/build cannot be made|no"
)
for c in "${cases[@]}"; do
  IFS='|' read -r case_name queue action lpadmin_called <<< "$c"
  rm -rf "$work/queue" "$work/calls" "$work/packages" "$work/stopped" "$work/blocked" "$work/cups"
  [ "$queue" = yes ] && touch "$work/queue"
  build=$work/build
  mkdir -p "$build"
  echo "/var/spool/cups-pdf/siltavo" > "$build/print_queue.ready"
  case "$case_name" in
    packages) touch "$work/packages" ;;
    "server start") touch "$work/stopped" ;;
    # A file where the server's folder should be.
    "server folder") touch "$work/stopped" "$work/cups" ;;
    # A file where a folder of the build folder's path should be: mkdir fails.
    "build folder") touch "$work/blocked"; build=$work/blocked/build ;;
  esac
  before=$(state)

  PATH="$bin:$PATH" bash "$script" "$build" > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "status $status"
  line=$(grep -F "the printing tests will be skipped." "$work/err")
  [ -n "$line" ] || fail "no line says the printing tests will be skipped: $(cat "$work/err")"
  [ -z "$line" ] || [ "$(grep -c . <<< "$line")" -eq 1 ] || fail "more than one line says so: $line"
  grep -qF -- "$action" <<< "$line" || fail "the line does not name \"$action\": $line"
  [ ! -e "$build/print_queue.ready" ] || fail "a marker was left"
  [ "$(state)" = "$before" ] || fail "/etc/cups or the output folder changed: $before -> $(state)"
  if [ "$lpadmin_called" = yes ]; then
    grep -q '^lpadmin ' "$work/calls" || fail "lpadmin was not asked"
  else
    ! grep -q '^lpadmin ' "$work/calls" 2>/dev/null || fail "lpadmin was asked after the set-up had failed"
  fi
  ! grep -q 'not to be called' "$work/err" || fail "a tool was called that must not be: $(cat "$work/calls")"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "print_queue.sh refused by the server or failing in its set-up: ${#cases[@]} cases passed"
