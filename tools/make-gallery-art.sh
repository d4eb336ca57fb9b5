#!/usr/bin/env bash
# Renders the Gallery scene's pictures from their vector sources:
# tools/gallery/NAME.svg -> content/Gallery/NAME.png (needs rsvg-convert, see tools/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p content/Gallery
for svg in tools/gallery/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format=png --output="content/Gallery/$name.png" "$svg"
  echo "content/Gallery/$name.png"
done
