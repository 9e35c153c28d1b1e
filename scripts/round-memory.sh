#!/usr/bin/env bash
# Resident memory of a long headless match, round by round: an autoplayed match of ROUNDS rounds
# (default 200) on MAP (default Hotel) as SIDE (default Human), with the round clock cut to
# ROUND_SECONDS (default 5) so that the rounds come quickly. Prints the resident size at the end
# of chosen rounds and the growth from round 10 to the last; fails when that growth is over
# LIMIT_PERCENT (default 2).
#   scripts/round-memory.sh [ROUNDS] [MAP] [SIDE]
# The shorter clock is a configuration beside the run (the game reads assets/configuration.json
# from its working folder first); everything else is the build's own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
rounds="${1:-200}"
map="${2:-Hotel}"
side="${3:-Human}"
if ! [[ "$rounds" =~ ^[0-9]+$ ]] || [ "$rounds" -lt 20 ]; then
  echo "usage: scripts/round-memory.sh [ROUNDS >= 20] [MAP] [SIDE]" >&2
  exit 2
fi
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/assets"
# The configuration's neighbours (tunables, animators), as the build copied them or from the checkout.
for part in "$root/assets"/*/; do
  name="$(basename "$part")"
  [ "$name" = content ] && continue
  if [ -e "$build/assets/$name" ]; then ln -s "$build/assets/$name" "$work/assets/$name"
  else ln -s "$root/assets/$name" "$work/assets/$name"; fi
done
python3 - "$root/assets/configuration.json" "$work/assets/configuration.json" "${ROUND_SECONDS:-5}" <<'PY'
import json, sys
config = json.load(open(sys.argv[1]))
config["RoundTime"] = int(sys.argv[3])
json.dump(config, open(sys.argv[2], "w"))
PY

export ALSOFT_DRIVERS=null
cd "$work"
python3 - "$build/flatface" "$rounds" "$map" "$side" "${LIMIT_PERCENT:-2}" <<'PY'
import os, re, subprocess, sys, time
program, rounds, map_name, side, limit = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], float(sys.argv[5])
game = subprocess.Popen([program, "--headless", "--autoplay", "--map", map_name, "--side", side, "--seed", "1",
                         "--rounds", str(rounds), "--frames", "1000000000", "--data-dir", "data",
                         "--summary-json", "summary.json"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
# The autoplay bot logs each round's end; the resident size is read as soon as the line is there.
resident = {}
while game.poll() is None:
    try:
        with open("data/log.txt") as log:
            ended = log.read().count("Autoplay: round over")
        with open("/proc/%d/status" % game.pid) as status:
            kb = int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))
    except (OSError, AttributeError):
        time.sleep(0.05)
        continue
    resident.setdefault(ended, kb)
    time.sleep(0.01)
if game.returncode != 0 or 10 not in resident:
    print("round-memory: the match ended with code %d after %d rounds" % (game.returncode, max(resident, default=0)))
    sys.exit(1)
last = max(k for k in resident if k <= rounds)
for r in sorted(set([1, 10, 20, 50, 100, 150, 200, 300, 500, last]) & set(resident)):
    print("round %4d: %7d KB" % (r, resident[r]))
growth = 100.0 * (resident[last] - resident[10]) / resident[10]
per_round = (resident[last] - resident[10]) / max(1, last - 10)
verdict = "ok" if growth <= limit else "OVER"
print("round-memory: %s as %s, round 10 to %d: %+.2f %% (%+.1f KB a round), limit %.1f %%: %s"
      % (map_name, side, last, growth, per_round, limit, verdict))
sys.exit(0 if verdict == "ok" else 1)
PY
