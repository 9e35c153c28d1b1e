#!/usr/bin/env bash
# Autoplay sweep: headless matches on every ordinary map and deathmatch, as Human and as
# Nextbot, over a range of seeds, a few at a time. Prints per run the longest time any
# living agent (nextbot, human, ally) stood without getting 1 m from where it began, who
# it was and where, and the player's shots; at the end the runs over the limit.
#   scripts/sweep.sh [-f FRAMES] [-j JOBS] [-s "SEEDS"] [-m "MAPS"] [-p "SIDES"] [-l LIMIT_S] [-b BUILD_DIR]
# Reports are kept in a temporary folder (printed at the end). Exit status 1 when a run
# went over the limit or failed.
set -uo pipefail
FRAMES=24000 JOBS=5 SEEDS="1 2 3 4 5 6" LIMIT=10
MAPS="Labyrinth BigCity DeDust2 Lloydminster Backrooms Construct Hotel Deathmatch"
SIDES="Human Nextbot"
BUILD="$(dirname "$0")/../build"
while getopts "f:j:s:m:p:l:b:" opt; do
    case $opt in
        f) FRAMES=$OPTARG ;; j) JOBS=$OPTARG ;; s) SEEDS=$OPTARG ;; m) MAPS=$OPTARG ;;
        p) SIDES=$OPTARG ;; l) LIMIT=$OPTARG ;; b) BUILD=$OPTARG ;;
        *) sed -n '2,8p' "$0" >&2; exit 2 ;;
    esac
done
GAME="$BUILD/flatface"
[[ -x "$GAME" ]] || { echo "sweep: $GAME not built" >&2; exit 2; }
[[ "$FRAMES" =~ ^[0-9]+$ && "$JOBS" =~ ^[0-9]+$ ]] || { echo "sweep: -f and -j take numbers" >&2; exit 2; }
OUT=$(mktemp -d /tmp/flatface-sweep.XXXXXX)
export ALSOFT_DRIVERS=null GAME FRAMES OUT

# One match; prints its line.
run_one() {
    local map=$1 side=$2 seed=$3 tag="$1-$2-$3"
    mkdir -p "$OUT/$tag.data"
    if ! "$GAME" --headless --autoplay --map "$map" --side "$side" --seed "$seed" --frames "$FRAMES" \
        --data-dir "$OUT/$tag.data" --summary-json "$OUT/$tag.json" >"$OUT/$tag.log" 2>&1; then
        printf '%-13s %-8s %s  FAILED (see %s)\n' "$map" "$side" "$seed" "$OUT/$tag.log"
        return
    fi
    python3 - "$OUT/$tag.json" "$map" "$side" "$seed" <<'PY'
import json, sys
path, map_, side, seed = sys.argv[1:]
d = json.load(open(path))
worst = (0.0, "-", "", None)
for group in ("nextbots", "humans", "allies"):
    for a in d.get(group) or []:
        s = a.get("longest_still_s", 0.0)
        if s > worst[0]:
            worst = (s, group[:-1], f'{a.get("name", "")} ({a.get("kind", "")})', a.get("longest_still_at"))
at = " at (%.1f, %.1f, %.1f)" % tuple(worst[3]) if worst[3] else ""
shots = (d.get("player") or {}).get("shots", 0)
print(f"{map_:<13} {side:<8} {seed}  still {worst[0]:6.1f} s  {worst[1]:<7} {worst[2]}{at}  shots {shots}")
PY
}
export -f run_one

for map in $MAPS; do for side in $SIDES; do for seed in $SEEDS; do echo "$map $side $seed"; done; done; done |
    xargs -P "$JOBS" -L 1 bash -c 'run_one "$@"' _ | tee "$OUT/sweep.txt"

over=$(awk -v lim="$LIMIT" '/FAILED/ || $5 + 0 > lim' "$OUT/sweep.txt" | wc -l)
echo "runs $(wc -l <"$OUT/sweep.txt"), over ${LIMIT} s or failed: $over; reports in $OUT"
[[ $over -eq 0 ]]
