#!/usr/bin/env bash
# Autoplay sweep: plays every map × side × seed headless with the bot and prints one
# line per match from its report: the player's shots at half time and at the end
# (a match is replayed to half its frames: the same seed plays the same match), deaths,
# kills, the player's and the stillest agent's longest still time, who that agent was and
# where it stood (the report's `longest_still_at`). A match whose
# player stopped shooting in the second half, or an agent still for more than
# 10 s, is flagged; one the bot played on from a round end on the other side is
# noted (its report follows the new body) and not flagged. The last line counts the flags; the exit status is 1 when any.
#   scripts/autoplay-sweep.sh [build dir]
# Environment: MAPS (default: every ordinary map and Deathmatch), SIDES (Human Nextbot),
# SEEDS (1 2 3 4 5 6), FRAMES (24000), JOBS (4 at a time), KEEP=dir keeps the reports.
set -uo pipefail
BUILD=${1:-"$(dirname "$0")/../build"}
GAME="$BUILD/flatface"
[[ -x "$GAME" ]] || { echo "autoplay-sweep: $GAME not built" >&2; exit 2; }
MAPS=${MAPS:-"Labyrinth BigCity DeDust2 Lloydminster Backrooms Construct Hotel Deathmatch"}
SIDES=${SIDES:-"Human Nextbot"}
SEEDS=${SEEDS:-"1 2 3 4 5 6"}
FRAMES=${FRAMES:-24000}
JOBS=${JOBS:-4}
[[ "$FRAMES" =~ ^[0-9]+$ && "$JOBS" =~ ^[0-9]+$ ]] || { echo "autoplay-sweep: FRAMES and JOBS are numbers" >&2; exit 2; }
DIR=${KEEP:-$(mktemp -d /tmp/flatface-sweep.XXXXXX)}
mkdir -p "$DIR"
[[ -n "${KEEP:-}" ]] || trap 'rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null

# One run: map side seed frames -> $DIR/map-side-seed-frames.json
run() {
    local name="$1-$2-$3-$4" data
    data=$(mktemp -d "$DIR/data.XXXXXX")
    "$GAME" --headless --autoplay --map "$1" --side "$2" --seed "$3" --frames "$4" --data-dir "$data" \
        --summary-json "$DIR/$name.json" >"$DIR/$name.log" 2>&1 || echo "exit $?" >>"$DIR/$name.log"
    rm -rf "$data"
}
export -f run
export GAME DIR

for map in $MAPS; do for side in $SIDES; do for seed in $SEEDS; do
    echo "$map $side $seed $FRAMES"
    echo "$map $side $seed $((FRAMES / 2))"
done; done; done | xargs -P "$JOBS" -L 1 bash -c 'run "$@"' _

python3 - "$DIR" "$FRAMES" "$MAPS" "$SIDES" "$SEEDS" <<'EOF'
import json, sys
folder, frames, maps, sides, seeds = sys.argv[1], int(sys.argv[2]), *[a.split() for a in sys.argv[3:6]]
def report(map_, side, seed, n):
    try:
        with open(f"{folder}/{map_}-{side}-{seed}-{n}.json") as f: return json.load(f)
    except (OSError, ValueError): return None
print(f"{'map':<13}{'side':<11}{'seed':>4}{'shots/2':>9}{'shots':>7}{'deaths':>7}{'kills':>6}{'still_s':>8}{'agent_still_s':>14}  {'stillest agent':<40}flags")
flagged = 0
for m in maps:
    for side in sides:
        for seed in seeds:
            full, half = report(m, side, seed, frames), report(m, side, seed, frames // 2)
            if not full or not half:
                print(f"{m:<13}{side:<11}{seed:>4}  no report"); flagged += 1; continue
            p = full.get("player", {})
            shots, shots_half = p.get("shots", 0), half.get("player", {}).get("shots", 0)
            agents = [a for k in ("nextbots", "humans", "allies") for a in full.get(k, [])]
            stillest = max(agents, key=lambda a: a.get("longest_still_s", 0), default={})
            agent_still = stillest.get("longest_still_s", 0)
            at = stillest.get("longest_still_at")
            who = f'{stillest.get("name", "-")} ({stillest.get("kind", "")})' + (" at (%.0f, %.0f, %.0f)" % tuple(at) if at else "")
            flags = []
            now = p.get("side", side)
            if now != side:
                # The bot plays every other round on the other side; the report follows the new body.
                flags.append(f"played on as {now} after a round end: shots not compared")
            elif side != "Nextbot" and shots <= shots_half: flags.append("no shots in the second half")
            if agent_still > 10: flags.append("an agent stood")
            flagged += any(not f.startswith("played on as") for f in flags)
            print(f"{m:<13}{side:<11}{seed:>4}{shots_half:>9}{shots:>7}{p.get('deaths', 0):>7}{p.get('kills', 0):>6}"
                  f"{p.get('longest_still_s', 0):>8.1f}{agent_still:>14.1f}  {who:<40}{', '.join(flags)}")
print(f"{flagged} flagged")
sys.exit(1 if flagged else 0)
EOF
