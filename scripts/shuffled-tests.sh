#!/usr/bin/env bash
# Runs the whole test binary in one process, in a shuffled order, under a virtual
# display of its own: a test that leans on what another one left behind fails here.
#   scripts/shuffled-tests.sh [BUILD_DIR]
# SHUFFLE_SEED picks the first order (the default changes from run to run and is
# printed: `--gtest_random_seed=N` repeats it); SHUFFLE_REPEAT runs that many orders.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${BUILD_DIR:-$root/build}}"
seed="${SHUFFLE_SEED:-$(( $(date +%s) % 99991 + 1 ))}"
repeat="${SHUFFLE_REPEAT:-1}"

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null 2>&1; then
  display_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
fi
export ALSOFT_DRIVERS=null
echo "shuffled-tests: seed $seed, $repeat order(s), display ${DISPLAY:-none}"
"$build/flatface_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat="$repeat" --gtest_brief=1
