#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the arguments given.
#   scripts/play.sh                      play in a window
#   scripts/play.sh --headless --frames 120
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/flatface" "$@"
