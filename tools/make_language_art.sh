#!/usr/bin/env bash
# Draws every picture that carries words, in every language of the language list, from the
# languages' own text tables: the region picker's buttons and the cities' name ribbons
# (make_world_art.sh), the pause panel's buttons (make_battle_art.py) and the tutorial's cards
# and buttons (make_tutorial_art.sh). Run it after adding a language or changing a text drawn
# into a picture, and commit the pictures. Arabic is shaped by Pango with Noto Naskh Arabic
# (fonts-noto-core) and measured with hb-shape (libharfbuzz-bin); tools/deps.sh installs both.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
for tool in rsvg-convert hb-shape fc-match; do
  command -v "$tool" >/dev/null || { echo "$tool missing: run tools/deps.sh" >&2; exit 1; }
done
"$ROOT/tools/make_world_art.sh"
python3 "$ROOT/tools/make_battle_art.py"
"$ROOT/tools/make_tutorial_art.sh"
