#!/usr/bin/env bash
# Renders the weapon inventory's icons (tools/art/weapons/N.svg) into
# content/BattleScene/Weapons/Icons/N.png. An icon is named by its weapon
# number plus one ("1" is weapon 0, the scorpio dart): the inventory window
# reads the weapon from the picture's name. Needs rsvg-convert (tools/deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$here/art/weapons"
out="$here/../content/BattleScene/Weapons/Icons"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run tools/deps.sh" >&2; exit 1; }
mkdir -p "$out"
for svg in "$src"/*.svg; do
  name="$(basename "$svg" .svg)"
  rsvg-convert --format=png --output="$out/$name.png" "$svg"
done
echo "rendered $(ls "$src"/*.svg | wc -l) weapon icons into content/BattleScene/Weapons/Icons"
