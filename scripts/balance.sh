#!/usr/bin/env bash
# The balance table: headless autoplay over every ordinary map and deathmatch, as Human and as
# Nextbot, seeds 1-6, in parallel; then per map and side: rounds, the player's side's win rate,
# the player's kills and deaths per round, the human player's median life and the share of rounds
# in which the nextbot player died.
#   scripts/balance.sh [--rounds N] [--seeds "1 2 3"] [--maps "Backrooms Hotel"] [--jobs N]
#                      [--out DIR] [--json FILE]
# Environment: FLATFACE (the program, default build/flatface).
# Lives: a life ends with a death or is cut short by a new round's respawn or the end of the run;
# the median counts both, so it is a floor.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${FLATFACE:-$root/build/flatface}"
rounds=2
seeds="1 2 3 4 5 6"
maps="Backrooms BigCity Construct DeDust2 Hotel Labyrinth Lloydminster Deathmatch"
sides="Human Nextbot"
jobs="${JOBS:-6}"
out=""
json=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --maps) maps="$2"; shift 2 ;;
    --sides) sides="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --json) json="$2"; shift 2 ;;
    -h|--help) sed -n 2,10p "$0"; exit 0 ;;
    *) echo "balance.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "balance.sh: $game is missing (scripts/build.sh)" >&2; exit 1; }
if [ -z "$out" ]; then out="$(mktemp -d /tmp/flatface-balance.XXXXXX)"; fi
mkdir -p "$out"
export ALSOFT_DRIVERS=null
# A round is a 5 s countdown and RoundTime (180 s) on the clock, then the round-end window; a busy
# frame is given a shorter step, so 20000 frames are room for one round.
frames=$(( rounds * 20000 + 4000 ))
case " $maps " in *" Deathmatch "*) dm_frames=$(( rounds * 28000 + 4000 )) ;; *) dm_frames=$frames ;; esac

runs=()
for m in $maps; do for s in $sides; do for seed in $seeds; do runs+=("$m $s $seed"); done; done; done
echo "balance.sh: ${#runs[@]} runs of $rounds round(s), $jobs at a time, reports in $out" >&2

run_one() {
  local m="$1" s="$2" seed="$3" out="$4" game="$5" rounds="$6" frames="$7"
  # A deathmatch player who dies watches until the round is over: more frames.
  [ "$m" = Deathmatch ] && frames="$8"
  local tag="$m-$s-$seed" data
  data="$(mktemp -d "$out/data-$tag.XXXX")"
  if ! "$game" --headless --autoplay --map "$m" --side "$s" --seed "$seed" --rounds "$rounds" \
       --frames "$frames" --data-dir "$data" --summary-json "$out/$tag.json" >"$out/$tag.log" 2>&1; then
    echo "balance.sh: $tag failed (see $out/$tag.log)" >&2
  fi
  rm -rf "$data"
}
export -f run_one
# xargs puts each line's three words (map, side, seed) after the fixed arguments.
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -L 1 bash -c 'run_one "$6" "$7" "$8" "$1" "$2" "$3" "$4" "$5"' _ \
  "$out" "$game" "$rounds" "$frames" "$dm_frames" || true

python3 - "$out" "$json" "$maps" "$sides" <<'EOF'
import json, os, statistics, sys
out, json_path, maps, sides = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4].split()
tight = {"Backrooms", "Hotel", "Labyrinth"}
rows, total = [], {}
for m in maps:
    for s in sides:
        r = {"map": m, "side": s, "runs": 0, "rounds": 0, "wins": 0, "kills": 0, "deaths": 0,
             "rounds_died": 0, "lives": [], "failed": 0}
        for f in sorted(os.listdir(out)):
            if not (f.startswith(f"{m}-{s}-") and f.endswith(".json")):
                continue
            try:
                rep = json.load(open(os.path.join(out, f)))
            except Exception:
                r["failed"] += 1
                continue
            r["runs"] += 1
            mine = "Humans" if s == "Human" else "Nextbots"
            for rd in rep.get("rounds", []):
                if rd.get("winner") == "None":
                    continue
                r["rounds"] += 1
                r["wins"] += rd.get("winner") == mine
                r["kills"] += rd.get("player_kills", 0)
                r["deaths"] += rd.get("player_deaths", 0)
                r["rounds_died"] += rd.get("player_deaths", 0) > 0
            p = rep.get("player") or {}
            r["lives"] += p.get("lives_died_s", []) + [x for x in p.get("lives_cut_s", []) if x > 1.0]
        n = max(1, r["rounds"])
        r["win_rate"] = r["wins"] / n
        r["kills_per_round"] = r["kills"] / n
        r["deaths_per_round"] = r["deaths"] / n
        r["died_rounds_share"] = r["rounds_died"] / n
        r["median_life_s"] = statistics.median(r["lives"]) if r["lives"] else None
        r["tight"] = m in tight
        del r["lives"]
        rows.append(r)

def pct(x): return f"{100 * x:5.1f}%"
print(f"{'map':<13}{'side':<8}{'rounds':>7}{'win':>8}{'kills/r':>9}{'deaths/r':>9}{'life med':>10}{'died in':>9}")
for r in rows:
    life = f"{r['median_life_s']:7.1f} s" if r["side"] == "Human" and r["median_life_s"] is not None else "       -  "
    died = pct(r["died_rounds_share"]) if r["side"] == "Nextbot" else "     -"
    note = f"  ({r['failed']} unreadable)" if r["failed"] else ""
    print(f"{r['map']:<13}{r['side']:<8}{r['rounds']:>7}{pct(r['win_rate']):>8}{r['kills_per_round']:>9.2f}"
          f"{r['deaths_per_round']:>9.2f}{life:>10}{died:>9}{note}")
summary = {}
for s in sides:
    sel = [r for r in rows if r["side"] == s and r["map"] != "Deathmatch"]
    n = sum(r["rounds"] for r in sel)
    w = sum(r["wins"] for r in sel)
    summary[s] = {"rounds": n, "win_rate": w / n if n else 0.0}
    print(f"ordinary maps, {s}: {w}/{n} rounds won ({pct(w / n if n else 0).strip()})")
if json_path:
    json.dump({"rows": rows, "ordinary": summary}, open(json_path, "w"), indent=1)
EOF
