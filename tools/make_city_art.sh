#!/usr/bin/env bash
# Draws the pictures of the city menu's panels: regenerates the SVG sources
# (tools/art/city/: ship portraits, goods icons, list and button plates) and
# renders every one into the PNG the game loads under content/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run tools/deps.sh" >&2; exit 1; }
python3 "$ROOT/tools/art/city_art.py"
n=0
while read -r svg png w h; do
  case "$svg" in ''|'#'*) continue ;; esac
  mkdir -p "$(dirname "$ROOT/content/$png")"
  rsvg-convert -w "$w" -h "$h" -o "$ROOT/content/$png" "$ROOT/tools/art/$svg"
  n=$((n + 1))
done < "$ROOT/tools/art/city/manifest.txt"
echo "$n pictures rendered"
