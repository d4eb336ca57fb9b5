#!/usr/bin/env bash
# Draws the sea-chart pictures of the strategic map and the city waters:
# regenerates the SVG sources (tools/art/world/) and renders every one into
# the PNG the game loads under content/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run tools/deps.sh" >&2; exit 1; }
python3 "$ROOT/tools/art/world_art.py"
n=0
while read -r svg png w h; do
  case "$svg" in ''|'#'*) continue ;; esac
  mkdir -p "$(dirname "$ROOT/content/$png")"
  rsvg-convert -w "$w" -h "$h" -o "$ROOT/content/$png" "$ROOT/tools/art/$svg"
  n=$((n + 1))
done < "$ROOT/tools/art/world/manifest.txt"
echo "$n pictures rendered"
