#!/usr/bin/env bash
# The missions table: headless autoplay (no invulnerability) through both missions, Lloydminster's
# as a human and Big City's siege as the super titan, one run per seed, in parallel; then per
# mission and seed: how the run ended, the waves reached, the player's deaths, the attempts
# (a Restart after a death is a new attempt from wave 1) and the game time to the mission's end;
# and per mission and wave: on how many seeds it was passed, how often it was played, lost (the
# attempt ended there) and hurt the player (it lost health), the player's deaths there and the
# median time of the plays that passed it.
#   scripts/missions.sh [--seeds "1 2 3"] [--missions "Lloydminster_Mission"] [--frames N]
#                       [--jobs N] [--out DIR] [--json FILE]
# Environment: FLATFACE (the program, default build/flatface), JOBS (default 6).
# "complete" means the run finished the mission within its frames; its time is the game time spent
# in waves up to the complete window, every failed attempt before it included. "reached" is the
# last attempt's, "best" the run's best.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${FLATFACE:-$root/build/flatface}"
seeds="1 2 3 4 5 6 7 8"
missions="Lloydminster_Mission BigCity_Mission"
frames=60000
jobs="${JOBS:-6}"
out=""
json=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --missions) missions="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --json) json="$2"; shift 2 ;;
    -h|--help) sed -n 2,13p "$0"; exit 0 ;;
    *) echo "missions.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "missions.sh: $game is missing (scripts/build.sh)" >&2; exit 1; }
[ "$jobs" -ge 1 ] 2>/dev/null && [ "$jobs" -le 6 ] || { echo "missions.sh: --jobs must be 1-6" >&2; exit 2; }
if [ -z "$out" ]; then out="$(mktemp -d /tmp/flatface-missions.XXXXXX)"; fi
mkdir -p "$out"
export ALSOFT_DRIVERS=null
unset FLATFACE_INVULNERABLE

runs=()
for m in $missions; do for seed in $seeds; do runs+=("$m $seed"); done; done
echo "missions.sh: ${#runs[@]} runs of $frames frames, $jobs at a time, reports in $out" >&2

run_one() {
  local m="$1" seed="$2" out="$3" game="$4" frames="$5" side data
  case "$m" in BigCity_Mission) side=SuperTitan ;; *) side=Human ;; esac
  data="$(mktemp -d "$out/data-$m-$seed.XXXX")"
  if ! "$game" --headless --autoplay --map "$m" --side "$side" --seed "$seed" --frames "$frames" \
       --data-dir "$data" --summary-json "$out/$m-$seed.json" >"$out/$m-$seed.log" 2>&1; then
    echo "missions.sh: $m seed $seed failed (see $out/$m-$seed.log)" >&2
  fi
  rm -rf "$data"
}
export -f run_one
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -L 1 bash -c 'run_one "$4" "$5" "$1" "$2" "$3"' _ \
  "$out" "$game" "$frames" || true

python3 - "$out" "$json" "$missions" "$seeds" <<'EOF'
import json, os, statistics, sys
out, json_path, missions, seeds = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4].split()
table = {"runs": [], "waves": []}
print(f"{'mission':<22} {'seed':>4} {'outcome':<9} {'reached':>7} {'best':>4} {'deaths':>6} {'attempts':>8} {'time':>8}")
for m in missions:
    per_wave = {}
    count = 0
    done = 0
    for seed in seeds:
        try:
            rep = json.load(open(os.path.join(out, f"{m}-{seed}.json")))
            w = rep["waves"]
        except Exception:
            print(f"{m:<22} {seed:>4} {'no report':<9}")
            continue
        count = w.get("count", count)
        played = w.get("played", [])
        deaths = sum(p["player_deaths"] for p in played)
        attempts = max([p["attempt"] for p in played] or [1])
        outcome = w["outcome"]
        time_s = sum(p["seconds"] for p in played) if outcome == "complete" else None
        done += outcome == "complete"
        tm = f"{time_s:7.1f}s" if time_s is not None else "       -"
        print(f"{m:<22} {seed:>4} {outcome:<9} {w['reached']:>4}/{count:<2} {w['best_reached']:>4} {deaths:>6} "
              f"{attempts:>8} {tm}")
        table["runs"].append({"mission": m, "seed": int(seed), "outcome": outcome, "reached": w["reached"],
                              "best_reached": w["best_reached"], "count": count, "deaths": deaths,
                              "attempts": attempts, "time_s": time_s})
        for p in played:
            s = per_wave.setdefault(p["wave"], {"seeds": set(), "passed": [], "deaths": 0, "lost": 0,
                                                "timed": p["timed"], "plays": 0, "hurt": 0})
            s["plays"] += 1
            s["hurt"] += p["player_health_lost"] > 0
            s["deaths"] += p["player_deaths"]
            if p["result"] == "passed":
                s["seeds"].add(seed)
                s["passed"].append(p["seconds"])
            elif p["result"] == "lost":
                s["lost"] += 1
    print(f"{m}: complete on {done}/{len(seeds)} seeds")
    print(f"  {'wave':>4} {'kind':<7} {'passed on':>9} {'plays':>5} {'lost':>4} {'hurt':>4} {'deaths':>6} {'median s':>8}")
    for wave in range(1, count + 1):
        s = per_wave.get(wave)
        if not s:
            print(f"  {wave:>4} {'-':<7} {0:>5}/{len(seeds):<3}")
            table["waves"].append({"mission": m, "wave": wave, "passed_seeds": 0})
            continue
        med = statistics.median(s["passed"]) if s["passed"] else None
        ms = f"{med:8.1f}" if med is not None else "       -"
        print(f"  {wave:>4} {'timed' if s['timed'] else 'counted':<7} {len(s['seeds']):>5}/{len(seeds):<3} "
              f"{s['plays']:>5} {s['lost']:>4} {s['hurt']:>4} {s['deaths']:>6} {ms}")
        table["waves"].append({"mission": m, "wave": wave, "timed": s["timed"], "passed_seeds": len(s["seeds"]),
                               "plays": s["plays"], "lost": s["lost"], "hurt": s["hurt"], "deaths": s["deaths"],
                               "median_s": med})
if json_path:
    json.dump(table, open(json_path, "w"), indent=1)
EOF
