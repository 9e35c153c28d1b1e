#!/usr/bin/env bash
# Builds the web build (scripts/web.sh --build) and plays it by touch in headless
# Chromium on a phone-shaped viewport (web/test/touch-test.mjs): prints each check,
# the browser figures (also in build-web/browser-figures.json) and "N passed, N failed".
# Exits non-zero on a failure. WEB_TEST_SHOTS=DIR keeps a screenshot of each step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="${WEB_BUILD_DIR:-$root/build-web}"
tests="$root/web/test"
"$root/scripts/web.sh" --build

# npm comes with a Node.js from outside Debian; with Debian's own (emscripten depends on
# it) it is a package of its own, installed here only when missing (the two conflict).
if ! command -v npm >/dev/null 2>&1; then
  echo "web-test: installing npm"
  if [ "$(id -u)" -eq 0 ]; then DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
  else echo "web-test: npm is missing; run: sudo apt-get install npm" >&2; exit 1
  fi
fi

# The test's one npm package (puppeteer-core, on the system's Chromium), as locked.
if [ ! -f "$tests/node_modules/.package-lock.json" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  echo "web-test: installing the test's npm packages"
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
fi

# The page on a free port of 127.0.0.1, for this run only.
log="$(mktemp)"
python3 -u "$root/web/serve.py" "$web/site" 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=
for _ in $(seq 100); do
  url="$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$log" || true)"
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "web-test: the page server did not start" >&2; cat "$log" >&2; exit 1; }
node "$tests/touch-test.mjs" "$url" "$web/browser-figures.json"
