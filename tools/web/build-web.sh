#!/usr/bin/env bash
# Builds the web target into build-web/: the libraries (once, from Debian's
# source packages), then the game twice from the same sources: build-web/st
# (one thread, for any page) and build-web/mt (the sea's worker on Web
# Workers, for cross-origin isolated pages). build-web/index.html picks one.
#   tools/web/build-web.sh [--one-thread]     (--one-thread: st only)
set -euo pipefail
cd "$(dirname "$0")/../.."
variants=(st mt)
[[ "${1:-}" == "--one-thread" ]] && variants=(st)
export NODE_PATH=/usr/share/nodejs
if ! command -v emcc >/dev/null; then
  echo "installing emscripten (Debian's package)"
  $( ((EUID)) && echo sudo ) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq emscripten >/dev/null
fi
for v in "${variants[@]}"; do
  tools/web/build-deps.sh "$v"
  threads=OFF; [[ "$v" == mt ]] && threads=ON
  emcmake cmake -S . -B "build-web/$v" -DCMAKE_BUILD_TYPE=Release -DGALLEYS_WEB_THREADS=$threads \
    -DGALLEYS_WEB_DEPS="$PWD/build-web/deps/$v/prefix" >/dev/null
  cmake --build "build-web/$v" -j"$(nproc)" --target galleys
done
cp web/index.html build-web/index.html
# What the index page may choose from.
built=()
for v in st mt; do [[ -f "build-web/$v/galleys.wasm" ]] && built+=("\"$v\""); done
(IFS=,; echo "{\"builds\": [${built[*]}]}") > build-web/builds.json
echo "web build ready in build-web/ (${variants[*]})"
