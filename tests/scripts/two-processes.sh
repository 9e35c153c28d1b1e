#!/usr/bin/env bash
# Real processes on one data folder: a second copy of the game refuses the folder
# another copy holds (one line, exit 2) and runs once the first has gone; a
# headless game stopped by SIGTERM or SIGHUP saves as a quit does.
#   tests/scripts/two-processes.sh GAME
set -uo pipefail
GAME=${1:?usage: two-processes.sh GAME}
DIR=$(mktemp -d /tmp/flatface-two-processes.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
    rm -rf "$DIR"
}
trap cleanup EXIT
export ALSOFT_DRIVERS=null
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts a headless game on folder $1 that runs until stopped; waits until it is in its frames.
start_game() {
    "$GAME" --headless --data-dir "$1" >"$1.out" 2>"$1.err" &
    started=$!
    pids+=("$started")
    for _ in $(seq 100); do
        grep -q 'main_menu' "$1.err" "$1.out" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "the game on $1 did not reach the menu"
}

for sig in TERM HUP; do
    data="$DIR/data-$sig"
    start_game "$data"
    first=$started
    # A second copy on the same folder: one line, exit 2, nothing touched.
    "$GAME" --headless --frames 30 --data-dir "$data" >"$DIR/second.out" 2>"$DIR/second.err"
    rc=$?
    [[ $rc == 2 ]] || fail "SIG$sig: the second copy exited $rc, not 2"
    [[ $(wc -l <"$DIR/second.err") == 1 ]] || fail "SIG$sig: the second copy wrote $(wc -l <"$DIR/second.err") lines: $(cat "$DIR/second.err")"
    grep -q 'another copy of the game' "$DIR/second.err" || fail "SIG$sig: the second copy did not say why"
    [[ -e "$data/prefs.json" ]] && fail "SIG$sig: something saved before the quit"
    # The first copy, stopped by the signal, saves on its way out.
    kill -"$sig" "$first"
    wait "$first"
    rc=$?
    [[ $rc == 0 ]] || fail "SIG$sig: the game exited $rc"
    [[ -s "$data/prefs.json" && -s "$data/data" ]] || fail "SIG$sig: no quit save ($(ls "$data" | tr '\n' ' '))"
    # Once it has gone the folder is free again.
    "$GAME" --headless --frames 30 --data-dir "$data" >/dev/null 2>"$DIR/third.err"
    rc=$?
    [[ $rc == 0 ]] || fail "SIG$sig: a copy after the first exited $rc: $(tail -n1 "$DIR/third.err")"
done

if (( failures > 0 )); then exit 1; fi
echo "two processes: lock held, second copy refused, SIGTERM and SIGHUP saved"
