#!/usr/bin/env bash
# A real printer for the printing tests (run as root): installs the CUPS server, its client
# tools, the PDF printer driver cups-pdf and pdftotext; starts a CUPS server of the tests' own
# when it is not running (it keeps running afterwards), which listens on a socket in a folder of
# its own (/run/siltavo-cups/cups.sock) and on no network port; and adds to it the queue
# "Siltavo-PDF", which writes every job as a PDF file into /var/spool/cups-pdf/siltavo. The
# machine's own CUPS server, if it has one, is neither asked nor changed.
#
#   scripts/print_queue.sh [build folder, default build-ci]
#
# The printing tests run only when this script leaves the marker <build folder>/print_queue.ready
# (its first line the queue's output folder, its second the server's socket; the tests ask that
# server only). It leaves it only when a job printed through the queue arrived there as a PDF
# file; otherwise, whatever step of the set-up failed (the packages, the server's start, a folder
# or file, the queue), it says in one line why the printing tests will be skipped, ends with
# status 0, and the tests skip. Nothing is written into /etc/cups or the output folder before the
# server has let us add the queue.
#
# No "set -e": every step that can fail is checked and ends the script through skip, so that it
# ends with status 0 and its one line whatever fails.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

build=${1:-build-ci}
marker=$build/print_queue.ready
queue=Siltavo-PDF
# cups-pdf reads /etc/cups/cups-pdf-<name>.conf for a queue whose device is cups-pdf:/<name>.
instance=siltavo
conf=/etc/cups/cups-pdf-$instance.conf
out=/var/spool/cups-pdf/$instance
# The server's folder: its configuration, queues, spool, logs and socket. SILTAVO_CUPS_DIR
# names another (the script's own test does); a socket's path has room for about 100 bytes.
server_dir=${SILTAVO_CUPS_DIR:-/run/siltavo-cups}
socket=$server_dir/cups.sock
# Every CUPS tool below asks this server only.
export CUPS_SERVER=$socket
# Waits on the outside world (the server's start, the test job) end here; generous, so that a
# busy machine only makes them take longer.
deadline=300

skip() {
  echo "$1; the printing tests will be skipped." >&2
  exit 0
}

mkdir -p "$build" || skip "The build folder $build cannot be made"
rm -f "$marker" || skip "The old marker $marker cannot be removed"

# Waits up to $deadline seconds for the command to succeed.
wait_for() {
  local end=$((SECONDS + deadline))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.5
  done
}

bash scripts/setup.sh cups-daemon cups-client printer-driver-cups-pdf poppler-utils \
  || skip "The packages of the CUPS server and its PDF printer could not be installed (scripts/setup.sh ended with status $?)"

scheduler_runs() { lpstat -r 2>/dev/null | grep -q "is running"; }

# The server: started in the background when it does not answer on its socket (no init system
# in a container). It keeps running after the tests, so that a plain ctest prints through it.
# Its own configuration: the socket its only address, no browsing, no web interface; the
# administration allowed to root and the group lpadmin on the socket, as CUPS does by default.
if ! scheduler_runs; then
  mkdir -p "$server_dir/spool/tmp" "$server_dir/cache" "$server_dir/state" "$server_dir/log" \
    || skip "The CUPS server's folder $server_dir cannot be made"
  chmod 755 "$server_dir" || skip "The CUPS server's folder $server_dir cannot be opened to the printing system"
  printf '%s\n' "# The CUPS server of the NRV-Siltavo tests (scripts/print_queue.sh): its socket only." \
    "Listen $socket" "Browsing No" "WebInterface No" "LogLevel warn" "MaxLogSize 1m" \
    "<Location />" "  Order allow,deny" "</Location>" "<Location /admin>" "  Order allow,deny" "</Location>" \
    > "$server_dir/cupsd.conf" \
    && printf '%s\n' "# The files of the CUPS server of the NRV-Siltavo tests." "ServerRoot $server_dir" \
      "RequestRoot $server_dir/spool" "TempDir $server_dir/spool/tmp" "CacheDir $server_dir/cache" \
      "StateDir $server_dir/state" "ErrorLog $server_dir/log/error_log" "AccessLog $server_dir/log/access_log" \
      "PageLog $server_dir/log/page_log" "SystemGroup root lpadmin" "PeerCred on" \
      > "$server_dir/cups-files.conf" \
    || skip "The configuration of the CUPS server in $server_dir cannot be written"
  cupsd -c "$server_dir/cupsd.conf" -s "$server_dir/cups-files.conf" \
    || skip "The CUPS server cannot be started (cupsd ended with status $?)"
  wait_for scheduler_runs || skip "The CUPS server does not start within $deadline seconds (its log: $server_dir/log/error_log)"
fi

# First answer of a refused command, without CUPS' notes on deprecated drivers.
first_line() { printf '%s\n' "$1" | grep -v deprecated | head -n 1; }

# The queue, added once; a server that refuses it is left alone.
if ! lpstat -v "$queue" >/dev/null 2>&1; then
  ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1 || true)
  if ! answer=$(lpadmin -p "$queue" -E -v "cups-pdf:/$instance" ${ppd:+-P "$ppd"} 2>&1); then
    skip "The CUPS server refused to add the queue $queue ($(first_line "$answer"))"
  fi
  added="was added"
else
  # A queue of that name that prints elsewhere is someone's own: it is left as it is.
  device=$(lpstat -v "$queue" 2>/dev/null | sed -n 's/^[^:]*: *//p' | head -n 1)
  if [ "$device" != "cups-pdf:/$instance" ]; then
    skip "A queue $queue exists already, but it prints to \"$device\", not to the tests' PDF folder: it is left as it is"
  fi
  added="existed"
fi
# Text in the PDF files stays text that pdftotext reads: the PostScript step of the queue renders
# through Poppler's cairo backend, which keeps the fonts' character maps.
if ! answer=$(lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>&1); then
  skip "The queue $queue $added, but the CUPS server refused to change its options ($(first_line "$answer"))"
fi

# The server took the queue: its output folder, where every user's jobs land, and its cups-pdf
# configuration. File names begin with the job number ("job_12-..."), so that no job overwrites
# another.
mkdir -p "$out" && chmod 1777 "$out" || skip "The queue's output folder $out cannot be made open to every user"
wanted=$(printf '%s\n' "# Output of the queue $queue of the NRV-Siltavo tests." "Out $out" "Grp lpadmin" \
  "DecodeHexStrings 1" "Label 1")
if [ ! -f "$conf" ] || [ "$(cat "$conf")" != "$wanted" ]; then
  printf '%s\n' "$wanted" > "$conf" || skip "The configuration $conf of the queue cannot be written"
fi
cupsenable "$queue" && cupsaccept "$queue" || skip "The queue $queue cannot be enabled"

# The proof that the queue works: a page printed through it arrives in the output folder.
title=siltavo-queue-check-$$
printf '%s\n' '%!PS' '/Helvetica findfont 24 scalefont setfont 72 720 moveto (NRV-Siltavo) show showpage' \
  | lp -d "$queue" -t "$title" >/dev/null \
  || skip "The queue $queue does not accept a job"
arrived() { compgen -G "$out/*$title*.pdf" >/dev/null; }
if ! wait_for arrived; then
  skip "A job printed on the queue $queue did not arrive as a PDF file in $out within $deadline seconds"
fi
rm -f "$out"/*"$title"*.pdf

printf '%s\n' "$out" "$socket" > "$marker" || skip "The marker $marker cannot be written"
lpstat -p "$queue"
echo "The printing tests print through the CUPS server on $socket."
exit 0
