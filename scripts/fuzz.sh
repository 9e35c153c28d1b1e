#!/usr/bin/env bash
# Runs one fuzz target of fuzz/ for SECONDS:  scripts/fuzz.sh TARGET SECONDS [libFuzzer options]
# Targets: the names of fuzz/*.cpp (nav, font, model, wav, json, config, ...).
# Builds the targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ (FUZZ_BUILD_DIR). The corpus, build-fuzz/corpus/TARGET, is seeded once
# from the generated content of the ordinary build plus fuzz/regressions/TARGET; a crash
# is written to build-fuzz/crashes/ and makes the script fail.
#
# scripts/fuzz.sh --check builds every target and runs each once over its fuzz/regressions
# inputs (the inputs that once failed), with no fuzzing: what CI runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets="$(cd "$root/fuzz" && ls -- *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
assets="${BUILD_DIR:-$root/build}/assets"
configure() {
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLATFACE_FUZZ=ON >/dev/null
  fi
}
export ALSOFT_DRIVERS=null FLATFACE_ASSETS="$assets"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "${1:-}" = "--check" ]; then
  "$root/scripts/setup.sh"
  configure
  all=()
  for t in $targets; do all+=("fuzz_$t"); done
  cmake --build "$build" --target "${all[@]}" -- -j"${JOBS:-$(nproc)}" >/dev/null
  for t in $targets; do
    inputs=()
    [ -d "$root/fuzz/regressions/$t" ] && inputs=("$root/fuzz/regressions/$t"/*)
    if [ "${#inputs[@]}" -gt 0 ]; then
      "$build/fuzz/fuzz_$t" "${inputs[@]}" >"$build/check-$t.log" 2>&1 || {
        grep -E "ERROR|SUMMARY" "$build/check-$t.log" >&2 || tail -20 "$build/check-$t.log" >&2
        echo "fuzz.sh: $t fails on its regression inputs (log: $build/check-$t.log)" >&2
        exit 1
      }
    fi
  done
  echo "fuzz.sh: every target builds (${targets% }); the regression inputs pass"
  exit 0
fi

if [ $# -lt 2 ] || [ ! -f "$root/fuzz/$1.cpp" ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options] | scripts/fuzz.sh --check; targets: $targets" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2

"$root/scripts/setup.sh"
# The seeds come from the generated content of the ordinary build.
[ -f "$assets/manifest.json" ] || "$root/scripts/build.sh"
configure
cmake --build "$build" --target "fuzz_$target" -- -j"${JOBS:-$(nproc)}" >/dev/null

corpus="$build/corpus/$target"
if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
  mkdir -p "$corpus"
  FLATFACE_ASSETS="$assets" FLATFACE_FUZZ_SEEDS="$corpus" "$build/fuzz/fuzz_$target"
  if [ -d "$root/fuzz/regressions/$target" ]; then cp "$root/fuzz/regressions/$target"/* "$corpus"/; fi
fi
mkdir -p "$build/crashes"
log="$build/fuzz-$target.log"
status=0
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$build/crashes/$target-" "$@" "$corpus" >"$log" 2>&1 || status=$?
runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
if [ "$status" -ne 0 ]; then
  grep -E "ERROR|SUMMARY|Test unit written" "$log" >&2 || tail -20 "$log" >&2
  echo "fuzz.sh: $target failed after ${runs:-?} runs (log: $log)" >&2
  exit 1
fi
echo "fuzz.sh: $target: ${runs:-?} runs in ${seconds} s, no crash (corpus: $(ls "$corpus" | wc -l) inputs)"
