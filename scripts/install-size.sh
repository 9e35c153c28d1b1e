#!/usr/bin/env bash
# Builds, installs into a scratch folder and prints the installed size by kind
# (program, pictures, models, sounds, navigation, data, bundles, and the desktop's menu
# entry, icons, description and manual page). Fails when the
# whole install is over the 12 MB budget (12,000,000 bytes).
#   scripts/install-size.sh [prefix]      (default: a temporary folder, removed after)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" >/dev/null
prefix="${1:-}"
if [ -z "$prefix" ]; then
  prefix="$(mktemp -d)"
  trap 'rm -rf "$prefix"' EXIT
fi
cmake --install "$build" --prefix "$prefix" --strip >/dev/null

cd "$prefix"
find . -type f -printf '%s %p\n' | awk -v budget=12000000 '
  function kind(p) {
    if (p == "./games/flatface") return "program"
    if (p ~ /^\.\/share\/(applications|metainfo|icons|man|doc)\//) return "desktop"
    if (p ~ /\/StreamingAssets\//) return "bundles"
    if (p ~ /\.png$/) return "pictures"
    if (p ~ /\.mesh$/) return "models"
    if (p ~ /\.(ogg|wav)$/) return "sounds"
    if (p ~ /\.navmesh$/) return "navigation"
    if (p ~ /\.json$/) return "data"
    return "other"
  }
  { k = kind($2); size[k] += $1; files[k]++; total += $1 }
  END {
    n = split("program pictures models sounds navigation data bundles desktop other", order, " ")
    for (i = 1; i <= n; i++)
      if (files[order[i]]) printf "%-12s %8.2f MB  %5d files\n", order[i], size[order[i]] / 1e6, files[order[i]]
    printf "%-12s %8.2f MB  (budget %.0f MB)\n", "total", total / 1e6, budget / 1e6
    if (total > budget) { print "install-size: over budget" > "/dev/stderr"; exit 1 }
  }'
