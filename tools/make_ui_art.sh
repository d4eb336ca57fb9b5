#!/usr/bin/env bash
# Renders the city menu's vector art (tools/art/ui/*.svg) into the pictures
# the overlay and its panels use (content/Canvas/Sprites/*.png), each at the
# size its SVG declares. Needs rsvg-convert (librsvg2-bin, see tools/deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$here/art/ui"
out="$here/../content/Canvas/Sprites"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run tools/deps.sh" >&2; exit 1; }
mkdir -p "$out"
for svg in "$src"/*.svg; do
  name="$(basename "$svg" .svg)"
  rsvg-convert --format=png --output="$out/$name.png" "$svg"
done
echo "rendered $(ls "$src"/*.svg | wc -l) pictures into content/Canvas/Sprites"
