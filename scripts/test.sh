#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (each in a process of its
# own under ctest, then all in one process in a shuffled order). Starts a virtual
# display for the drawing tests when there is none. Exits non-zero on failure.
# Then the web build is played by touch in headless Chromium (scripts/web-test.sh)
# where Emscripten, Chromium and Node.js are installed; WEB_TEST=0 leaves it out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 91 120); do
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
(cd "$build" && ctest --output-on-failure -j"${JOBS:-$(nproc)}" "$@")
# Then the whole binary once more in one process, shuffled, on a display of its own.
"$root/scripts/shuffled-tests.sh" "$build"

if [ "${WEB_TEST:-1}" = 0 ]; then
  echo "test: the browser test is left out (WEB_TEST=0)"
elif command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then
  "$root/scripts/web-test.sh"
else
  echo "test: the browser test is skipped: it needs emcc (emscripten), chromium and node"
fi
