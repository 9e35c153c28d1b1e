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
PY
