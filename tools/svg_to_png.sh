#!/usr/bin/env bash
# Renders vector art to the pictures the game loads: every NAME.svg under the
# given folders (default: content/) becomes NAME.png beside it, at the size the
# SVG declares. Re-renders only when the SVG is newer than its picture, unless
# --force is given. Needs rsvg-convert (librsvg2-bin, installed by tools/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
force=0
if [ "${1:-}" = "--force" ]; then force=1; shift; fi
dirs=("$@")
[ ${#dirs[@]} -eq 0 ] && dirs=(content)
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run tools/deps.sh" >&2; exit 1; }
count=0
while IFS= read -r -d '' svg; do
  png="${svg%.svg}.png"
  if [ $force -eq 1 ] || [ ! -e "$png" ] || [ "$svg" -nt "$png" ]; then
    rsvg-convert --format=png --output="$png" "$svg"
    echo "rendered $png"
    count=$((count + 1))
  fi
done < <(find "${dirs[@]}" -name '*.svg' -print0 | sort -z)
echo "$count picture(s) rendered"
