#!/bin/bash
# Kill and full-disk runs of the main window's file flows with 10,000 records (not part of the
# suite; needs root for the small tmpfs mounts). For every run it prints the live records before
# and the records the user gets back afterwards (the file written, or "Wiederaufnahme" at the
# next start), and the scratch files left.
#
#   scripts/window_faults.sh <build folder> [kill runs per operation, default 5]
set -u
BUILD=${1:?build folder}
RUNS=${2:-5}
TOOL=$(realpath "$BUILD")/bin/bench_window_faults
[ -x "$TOOL" ] || TOOL=$(realpath "$BUILD")/bench/bench_window_faults
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LSAN_OPTIONS=detect_leaks=0
COUNT=10000
WORK=$(mktemp -d /tmp/siltavo-faults.XXXXXX)
MOUNTS=()
cleanup() {
    for m in "${MOUNTS[@]}"; do umount "$m" 2>/dev/null || umount -l "$m"; done
    rm -rf "$WORK"
}
trap cleanup EXIT

"$TOOL" fill "$WORK/quelle.SLV" $COUNT || exit 1

field() { grep -m1 "^$1" "$2" | sed "s/^$1 *//"; }

# Seconds from READY to DONE of one undisturbed run of an operation, to spread the kills over.
measure() {
    local op=$1 p=$WORK/mess-$op
    mkdir -p "$p"
    local t0 t1
    "$TOOL" run "$p" "$WORK/quelle.SLV" "$op" "$WORK/mess-$op.SLV" >"$p.log" 2>&1 &
    local pid=$!
    while ! grep -q READY "$p.log" 2>/dev/null; do sleep 0.05; done
    t0=$(date +%s.%N)
    while ! grep -q DONE "$p.log" 2>/dev/null; do sleep 0.05; done
    t1=$(date +%s.%N)
    wait $pid
    echo "$t1 - $t0" | bc
}

echo "== kill -9 during the operation ($COUNT records, $RUNS runs each)"
printf "%-8s %-4s %8s %8s %8s %8s  %s\n" operation run "kill s" before target after "scratch left (program folder / beside target)"
for op in ${OPS:-saveas compact compute}; do
    span=$(measure $op)
    echo "# $op takes ${span}s undisturbed"
    for i in $(seq 1 "$RUNS"); do
        p=$WORK/$op-$i
        target=$WORK/ziel-$op-$i.SLV
        mkdir -p "$p"
        # The target holds an older save of 5000 records: it must stay whole or become the new one.
        "$TOOL" fill "$target" 5000 >/dev/null
        "$TOOL" run "$p" "$WORK/quelle.SLV" $op "$target" >"$p.log" 2>&1 &
        pid=$!
        while ! grep -q READY "$p.log" 2>/dev/null; do sleep 0.02; done
        delay=$(echo "scale=3; $span * $i / ($RUNS + 1)" | bc)
        sleep "$delay"
        kill -9 $pid 2>/dev/null
        wait $pid 2>/dev/null
        before=$(field OPENED "$p.log")
        "$TOOL" check "$p" "$target" >"$p.check" 2>&1
        after=$(field "AFTER RESUME" "$p.check")
        tgt=$(grep -m1 "^FILE" "$p.check" | awk '{print $3}')
        left_p=$(ls -A "$p" | grep -c -E '\.[0-9a-z]{1,5}\.tmp$|_Z1\.TMP$')
        left_t=$(ls -A "$WORK" | grep -c -E "^ziel-$op-$i\.SLV\..*\.tmp$")
        killed=$(grep -q DONE "$p.log" && echo "(after DONE)" || echo "")
        printf "%-8s %-4s %8s %8s %8s %8s  %s / %s %s\n" $op $i "$delay" "$before" "$tgt" "$after" "$left_p" "$left_t" "$killed"
    done
done

# A tmpfs of the given size in $DISK, filled up to the last byte but `free` bytes (called in
# this shell, not in a subshell, so that the mount is noted for the clean-up).
full_disk() {
    local size=$1 free=$2
    DISK=$(mktemp -d "$WORK/disk.XXXXXX")
    mount -t tmpfs -o size="$size" tmpfs "$DISK" || return 1
    MOUNTS+=("$DISK")
    head -c $(( $(stat -f -c '%a*%S' "$DISK") - free )) /dev/zero >"$DISK/fueller" 2>/dev/null
}

echo
echo "== full disk at every save target ($COUNT records)"
printf "%-34s %8s %8s %8s  %s\n" target before "file" after "messages"
for kind in SLV CSV TXT MDB; do
    full_disk 64M 0 || { echo "no tmpfs"; break; }
    disk=$DISK
    ext=$kind
    name=ziel.$ext
    old=""
    if [ $kind = SLV ]; then
        rm -f "$disk/fueller"
        "$TOOL" fill "$disk/$name" 3000 >/dev/null
        head -c $(( $(stat -f -c '%a*%S' "$disk") )) /dev/zero >"$disk/fueller" 2>/dev/null
        old=$(sha1sum <"$disk/$name")
    fi
    p=$WORK/full-$kind
    mkdir -p "$p"
    "$TOOL" run "$p" "$WORK/quelle.SLV" saveas "$disk/$name" >"$p.log" 2>&1
    "$TOOL" check "$p" >"$p.check" 2>&1
    same=""
    [ -n "$old" ] && { [ "$(sha1sum <"$disk/$name")" = "$old" ] && same="old file byte for byte" || same="OLD FILE CHANGED"; }
    [ -z "$old" ] && { [ -e "$disk/$name" ] && same="A FILE WAS LEFT" || same="no file"; }
    left=$(ls -A "$disk" | grep -c -E '\.[0-9a-z]{1,5}\.tmp$')
    printf "%-34s %8s %8s %8s  %s; %s scratch; %s\n" "Speichern unter $name" "$(field OPENED "$p.log")" "$same" \
        "$(field 'AFTER RESUME' "$p.check")" "$(grep -c ^MESSAGE "$p.log") message(s)" "$left" \
        "$(grep -m1 ^MESSAGE "$p.log" | cut -c1-90)"
done

# The program folder itself on a full disk: room for the work file and the database, none for a
# second copy of the records (the resume file at the end, the compaction). The next start runs
# on the same full disk, the one after it with room again.
printf "%-34s %8s %8s %8s  %s\n" "program folder full" before "start 2" "start 3" "messages"
for op in end compact compute; do
    disk=$(mktemp -d "$WORK/disk.XXXXXX")
    mount -t tmpfs -o size=150M tmpfs "$disk" || break
    MOUNTS+=("$disk")
    "$TOOL" run "$disk" "$WORK/quelle.SLV" $op >"$WORK/pf-$op.log" 2>&1
    "$TOOL" check "$disk" >"$WORK/pf-$op.check1" 2>&1
    mount -o remount,size=400M "$disk"
    "$TOOL" check "$disk" >"$WORK/pf-$op.check2" 2>&1
    printf "%-34s %8s %8s %8s  %s: %s\n" "$op" "$(field OPENED "$WORK/pf-$op.log")" \
        "$(field 'AFTER RESUME' "$WORK/pf-$op.check1")" "$(field 'AFTER RESUME' "$WORK/pf-$op.check2")" \
        "$(grep -c ^MESSAGE "$WORK/pf-$op.log")" "$(grep ^MESSAGE "$WORK/pf-$op.log" | cut -c9-100 | tr '\n' '|')"
done
# Too small even for the records opened: the open fails, the file opened stays.
disk=$(mktemp -d "$WORK/disk.XXXXXX")
if mount -t tmpfs -o size=40M tmpfs "$disk"; then
    MOUNTS+=("$disk")
    "$TOOL" run "$disk" "$WORK/quelle.SLV" end >"$WORK/pf-open.log" 2>&1
    "$TOOL" check "$disk" "$WORK/quelle.SLV" >"$WORK/pf-open.check" 2>&1
    printf "%-34s %8s %8s %8s  %s: %s\n" "open into it" "$COUNT" \
        "$(grep -m1 '^FILE' "$WORK/pf-open.check" | awk '{print $3}')" "$(field 'AFTER RESUME' "$WORK/pf-open.check")" \
        "$(grep -c ^MESSAGE "$WORK/pf-open.log")" "$(grep ^MESSAGE "$WORK/pf-open.log" | cut -c9-100 | tr '\n' '|')"
fi
