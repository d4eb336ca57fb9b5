#!/usr/bin/env bash
# Draws the pirates tutorial's pictures: the step cards, the Begin, Skip and final
# buttons in every language of the language list (from its tutorial table,
# content/XML_Store/XML_tutorial/Pirates8Final/<language>.xml), the plates and the
# round step buttons. Regenerates the SVG sources (tools/art/tutorial/) and renders
# each into the PNG the game loads under content/. Also rewrites the panel template.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run tools/deps.sh" >&2; exit 1; }
python3 "$ROOT/tools/make_tutorial_template.py"
rm -f "$ROOT"/tools/art/tutorial/*.svg
python3 "$ROOT/tools/art/tutorial_art.py"
n=0
while read -r svg png w h; do
  case "$svg" in ''|'#'*) continue ;; esac
  mkdir -p "$(dirname "$ROOT/content/$png")"
  rsvg-convert -w "$w" -h "$h" -o "$ROOT/content/$png" "$ROOT/tools/art/$svg"
  n=$((n + 1))
done < "$ROOT/tools/art/tutorial/manifest.txt"
echo "$n pictures rendered"
