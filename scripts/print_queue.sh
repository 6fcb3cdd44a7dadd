#!/usr/bin/env bash
# A real printer for the printing tests (run as root): installs the CUPS server, its client
# tools, the PDF printer driver cups-pdf and pdftotext; starts the CUPS server when it is not
# running; and adds the queue "Siltavo-PDF" when it is missing. The queue writes every job as a
# PDF file into /var/spool/cups-pdf/siltavo, where the tests look for it.
set -euo pipefail

queue=Siltavo-PDF
# cups-pdf reads /etc/cups/cups-pdf-<name>.conf for a queue whose device is cups-pdf:/<name>.
instance=siltavo
out=/var/spool/cups-pdf/siltavo

bash "$(dirname "$0")/setup.sh" cups-daemon cups-client printer-driver-cups-pdf poppler-utils

# The output folder of the queue: every user's jobs land in one known place.
mkdir -p "$out"
chmod 1777 "$out"
# File names begin with the job number ("job_12-..."), so that no job overwrites another.
conf=/etc/cups/cups-pdf-$instance.conf
wanted=$(printf '%s\n' "# Output of the queue $queue of the NRV-Siltavo tests." "Out $out" "Grp lpadmin" \
  "DecodeHexStrings 1" "Label 1")
if [ ! -f "$conf" ] || [ "$(cat "$conf")" != "$wanted" ]; then
  printf '%s\n' "$wanted" > "$conf"
fi

# The server: started in the background when no scheduler answers (no init system in a
# container).
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  cupsd
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "The CUPS server does not start; the printing tests will be skipped." >&2
  exit 0
fi

# The server that answers may be another's (another network namespace, a shared machine) and
# refuse us its administration: then the printing tests are skipped and the rest runs.
skip() {
  echo "The CUPS server on localhost does not let this user add the queue $queue ($1); the printing tests will be skipped." >&2
  exit 0
}
if ! lpstat -v "$queue" >/dev/null 2>&1; then
  ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
  if ! answer=$(lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" 2>&1); then
    skip "$(printf '%s' "$answer" | grep -v deprecated | head -n 1)"
  fi
fi
# Text in the PDF files stays text that pdftotext reads: the PostScript step of the queue renders
# through Poppler's cairo backend, which keeps the fonts' character maps.
if ! answer=$(lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>&1); then
  skip "$(printf '%s' "$answer" | head -n 1)"
fi
cupsenable "$queue" 2>/dev/null || true
cupsaccept "$queue" 2>/dev/null || true
lpstat -p "$queue"
