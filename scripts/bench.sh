#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints each one's median beside its
# budget (the budgets table of the design notes). Arguments go to the
# benchmark program, e.g. scripts/bench.sh --benchmark_filter=Match.
# REPS sets the repetitions (default 5). Starts Xvfb when there is no display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" >/dev/null

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 121 150); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      break
    fi
  done
fi
export ALSOFT_DRIVERS=null
out="$(mktemp)"
trap 'rm -f "$out"; cleanup' EXIT
"$build/flatface_bench" --benchmark_repetitions="${REPS:-5}" --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null
python3 - "$out" <<'PY'
import json, re, sys

# Budgets from the design notes, in milliseconds, by benchmark name.
BUDGETS = [
    # A full match's simulation: 1 ms a frame; headless at 100x real time a 60 Hz frame gets 0.167 ms.
    (r"^BM_MatchFrame", 1000.0 / 60.0 / 100.0, "full match: 1 ms a frame, 0.167 ms for 100x real time headless"),
    (r"^BM_HeadlessMatch/", 1000.0 / 60.0 / 200.0, "headless match with the AI acting: 200x real time, 0.083 ms a frame"),
    (r"^BM_RenderBusyScene720p", 16.7, "drawing at 1280x720 on llvmpipe: 16.7 ms a frame"),
    (r"^BM_ColdStartToMenu", 500.0, "cold start to the menu: 500 ms"),
    (r"^BM_LoadMap/", 300.0, "loading a map: 300 ms"),
    (r"^BM_StartMatch", 300.0, "loading a map (with its participants): 300 ms"),
    (r"^BM_DrawMatchBigCity720p", 16.7, "drawn match at 1280x720 on llvmpipe: 16.7 ms a frame (and 3x the floor below)"),
    (r"^BM_DrawMenu720p", 16.7, "drawn menu at 1280x720 on llvmpipe: 16.7 ms a frame (and 3x the floor below)"),
]
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}

report = json.load(open(sys.argv[1]))
rows = []
for b in report["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    ms = b["real_time"] * UNIT_MS[b.get("time_unit", "ns")]
    budget = next(((lim, text) for pat, lim, text in BUDGETS if re.search(pat, name)), None)
    if b.get("error_occurred"):
        rows.append((name, "skipped", b.get("error_message", ""), ""))
    elif budget:
        rows.append((name, "%.3f ms" % ms, budget[1], "ok" if ms <= budget[0] else "OVER"))
    else:
        rows.append((name, "%.3f ms" % ms, "-", ""))
for b in report["benchmarks"]:
    if b.get("error_occurred") and not b.get("aggregate_name"):
        if not any(r[0] == b["run_name"] for r in rows):
            rows.append((b["run_name"], "skipped", b.get("error_message", ""), ""))
# What each added agent costs: the least-squares slope of BM_HeadlessAgents/N over N.
points = []
for b in report["benchmarks"]:
    m = re.match(r"^BM_HeadlessAgents/(\d+)$", b.get("run_name", ""))
    if m and b.get("aggregate_name") == "median" and not b.get("error_occurred"):
        points.append((float(m.group(1)), b["real_time"] * UNIT_MS[b.get("time_unit", "ns")] * 1000.0))
if len(points) >= 2:
    n = len(points)
    mx = sum(p[0] for p in points) / n
    my = sum(p[1] for p in points) / n
    slope = sum((x - mx) * (y - my) for x, y in points) / sum((x - mx) ** 2 for x, _ in points)
    rows.append(("BM_HeadlessAgents (slope)", "%.2f us/agent" % slope, "each added agent: 2 us a frame",
                 "ok" if slope <= 2.0 else "OVER"))
w = max(len(r[0]) for r in rows) if rows else 10
print("%-*s  %12s  %-4s  %s" % (w, "benchmark", "median", "", "budget"))
for name, median, budget, verdict in rows:
    print("%-*s  %12s  %-4s  %s" % (w, name, median, verdict, budget))

# Drawn frames against the floor measured in the same run (one full-window textured
# quad, BM_FloorTexturedQuad720p/quads:1): each at most 3 times it at p50, p99 shown
# beside; the menu no slower than the match at p50. Figures are medians over the
# repetitions of each run's frame percentiles.
def counter(b, key):
    v = b.get(key)
    return float(v) if v is not None else None

medians = {b["run_name"]: b for b in report["benchmarks"]
           if b.get("aggregate_name") == "median" and not b.get("error_occurred")}
def named(prefix):
    return next((b for n, b in medians.items() if n.startswith(prefix)), None)

floor = named("BM_FloorTexturedQuad720p/quads:1/")
empty = named("BM_FloorTexturedQuad720p/quads:0/")
drawn = [(n, b) for n, b in medians.items() if re.match(r"^BM_Draw(MatchBigCity|Menu)720p/", n)]
if floor and counter(floor, "p50_ms"):
    f50 = counter(floor, "p50_ms")
    print()
    print("floor: one textured quad p50 %.3f ms, p99 %.3f ms" % (f50, counter(floor, "p99_ms")), end="")
    if empty and counter(empty, "p50_ms"):
        print("; empty frame p50 %.3f ms, p99 %.3f ms" % (counter(empty, "p50_ms"), counter(empty, "p99_ms")), end="")
    print()
    if drawn:
        w2 = max(len(n) for n, _ in drawn)
        print("%-*s  %9s  %9s  %7s  %-4s  %s" % (w2, "drawn frame", "p50", "p99", "x floor", "", "budget"))
        for n, b in sorted(drawn):
            p50, p99 = counter(b, "p50_ms"), counter(b, "p99_ms")
            if p50 is None:
                continue
            verdict = "ok" if p50 <= 3.0 * f50 else "OVER"
            budget = "p50 <= 3x floor (%.3f ms)" % (3.0 * f50)
            if n.startswith("BM_DrawMenu720p/"):
                match = named(n.split("/min_time")[0].replace("BM_DrawMenu720p", "BM_DrawMatchBigCity720p") + "/")
                if match and counter(match, "p50_ms"):
                    m50 = counter(match, "p50_ms")
                    budget += ", <= the match (%.3f ms)" % m50
                    if p50 > m50:
                        verdict = "OVER"
            print("%-*s  %6.3f ms  %6.3f ms  %6.2fx  %-4s  %s" % (w2, n, p50, p99, p50 / f50, verdict, budget))
elif drawn:
    print()
    print("no floor in this run (BM_FloorTexturedQuad720p): drawn frames not compared")
# The Low graphics quality (the world at half the window) against High (all of it).
low, high = named("BM_DrawMatchBigCity720p/scalePercent:50/"), named("BM_DrawMatchBigCity720p/scalePercent:100/")
if low and high and counter(low, "p50_ms") and counter(high, "p50_ms"):
    r = counter(low, "p50_ms") / counter(high, "p50_ms")
    print("match at Low scale (50 %%) against High (100 %%): p50 %.3f / %.3f ms = %.2f  %-4s  budget: at most 0.6"
          % (counter(low, "p50_ms"), counter(high, "p50_ms"), r, "ok" if r <= 0.6 else "OVER"))

# Start and memory against the bare SDL2 + GLES3 program started beside the game in the
# same benchmark: the first frame within 1.5 times the floor's first swap; the largest
# resident size at most 60 MB over the floor's. A single repetition has no aggregate.
def runs(prefix):
    out = {}
    for b in report["benchmarks"]:
        n = b.get("run_name", "")
        if not n.startswith(prefix) or b.get("error_occurred"):
            continue
        if b.get("aggregate_name") == "median" or (not b.get("aggregate_name") and n not in out):
            out[n] = b
    return sorted(out.items())
limits = runs("BM_ColdStartWindowed") + runs("BM_WindowedMemory")
if limits:
    print()
    w3 = max(len(n) for n, _ in limits)
    print("%-*s  %10s  %10s  %-4s  %s" % (w3, "against the floor", "game", "floor", "", "budget"))
    for n, b in limits:
        if n.startswith("BM_ColdStartWindowed"):
            g, f = counter(b, "game_ms"), counter(b, "floor_ms")
            verdict = "ok" if g <= 1.5 * f else "OVER"
            print("%-*s  %7.1f ms  %7.1f ms  %-4s  first frame <= 1.5x the floor's first swap (%.2fx)"
                  % (w3, n, g, f, verdict, g / f))
        else:
            g, f = counter(b, "game_MB"), counter(b, "floor_MB")
            verdict = "ok" if g <= f + 60.0 else "OVER"
            print("%-*s  %7.1f MB  %7.1f MB  %-4s  resident <= the floor + 60 MB (%+.1f MB)"
                  % (w3, n, g, f, verdict, g - f))
PY
