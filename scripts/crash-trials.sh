#!/usr/bin/env bash
# Crash trials for the saved state: runs the real game N times with saves forced
# in a loop (--save-soak), kills it with SIGKILL at a random moment, and checks
# that every launch loads a complete earlier save, never older than the last save
# that returned success. It does so twice: on this file system, then with hard
# links switched off (FLATFACE_NO_HARD_LINKS=1: link() fails as on FAT and exFAT
# cards, so every backup is a copy). Prints one line per pass: trials, lost,
# mixed, corrupt.
#   scripts/crash-trials.sh N [build dir]
set -uo pipefail
N=${1:-20}
BUILD=${2:-"$(dirname "$0")/../build"}
GAME="$BUILD/flatface"
[[ -x "$GAME" ]] || { echo "crash-trials: $GAME not built" >&2; exit 2; }
[[ "$N" =~ ^[0-9]+$ ]] || { echo "usage: crash-trials.sh N [build dir]" >&2; exit 2; }
ROOT=$(mktemp -d /tmp/flatface-crash-trials.XXXXXX)
trap 'rm -rf "$ROOT"' EXIT
export ALSOFT_DRIVERS=null

# Compares the state a launch printed with the ledger of successful saves.
check() {
    local out=$1 last=$2 line coins marker skins
    line=$(grep -m1 '^soak-loaded ' "$out") || return 1
    coins=$(sed -E 's/.*coins=([0-9-]+).*/\1/' <<<"$line")
    marker=$(sed -E 's/.*marker=([0-9-]+).*/\1/' <<<"$line")
    skins=$(sed -E 's/.*skins=([0-9]+).*/\1/' <<<"$line")
    checked=$((checked + 1))
    # Both halves of one save carry the same counter (a fresh state has none).
    if [[ "$coins" != "$marker" ]] || { [[ "$coins" != 0 ]] && [[ "$skins" != 1 ]]; }; then mixed=$((mixed + 1)); fi
    if (( coins < last )); then lost=$((lost + 1)); fi
    return 0
}

# The last save that returned success before a launch.
ledger() {
    local last
    last=$(tail -n1 "$DIR/data/soak-ledger" 2>/dev/null || true)
    echo "${last:-0}"
}

# One pass of N trials in a fresh folder; the environment given applies to every launch.
trials() {
local label=$1
DIR="$ROOT/$label"
mkdir -p "$DIR"
lost=0 mixed=0 corrupt=0 checked=0
for ((t = 1; t <= N; t++)); do
    out="$DIR/run.out"
    before=$(ledger)
    "$GAME" --headless --save-soak --data-dir "$DIR/data" >"$out" 2>"$DIR/run.err" &
    pid=$!
    # Anywhere from start-up (loading, writing a recovery back) to deep in the save loop.
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.02 + (r / 32767.0) * 0.9 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check "$out" "$before"
    if compgen -G "$DIR/data/*.corrupt-*" >/dev/null || grep -q 'damaged' "$DIR/run.err"; then
        corrupt=$((corrupt + 1))
        rm -f "$DIR"/data/*.corrupt-*
    fi
done
# The state the last kill left, read by a clean short run.
before=$(ledger)
"$GAME" --headless --save-soak --frames 1 --data-dir "$DIR/data" >"$DIR/run.out" 2>"$DIR/run.err"
check "$DIR/run.out" "$before"
if compgen -G "$DIR/data/*.corrupt-*" >/dev/null || grep -q 'damaged' "$DIR/run.err"; then corrupt=$((corrupt + 1)); fi

echo "$label: trials $N, lost $lost, mixed $mixed, corrupt $corrupt (loads checked $checked)"
(( lost == 0 && mixed == 0 && corrupt == 0 ))
}

status=0
FLATFACE_NO_HARD_LINKS=0 trials "hard links" || status=1
FLATFACE_NO_HARD_LINKS=1 trials "no hard links" || status=1
exit $status
