#!/usr/bin/env bash
# Fetches Debian's source packages of every library the web build links and
# unpacks them under DIR/src (default build-web/deps). A sources list of our
# own holds the deb-src line, so the machine's apt set-up is left as it is.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
deps="${1:-$here/build-web/deps}"
mkdir -p "$deps/apt/lists/partial" "$deps/src"
deps="$(cd "$deps" && pwd)"

# Source package names (bookworm) of the libraries in link order.
packages=(zlib libpng1.6 libdeflate libogg libvorbis libsdl2 libsdl2-image libsdl2-mixer freetype
          libsdl2-ttf bullet libxml2 sqlite3 assimp imgui harfbuzz fribidi)

suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
echo "deb-src http://deb.debian.org/debian $suite main" > "$deps/apt/sources.list"
apt_opts=(-o "Dir::Etc::sourcelist=$deps/apt/sources.list" -o "Dir::Etc::sourceparts=-"
          -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache"
          -o "APT::Sandbox::User=root")
mkdir -p "$deps/apt/cache/archives/partial"
if [[ ! -f "$deps/apt/updated" ]]; then
  apt-get "${apt_opts[@]}" -qq update
  touch "$deps/apt/updated"
fi
cd "$deps/src"
for p in "${packages[@]}"; do
  if [[ -f "$p.unpacked" ]]; then continue; fi
  echo "fetching $p"
  rm -rf "$p.dl" && mkdir "$p.dl"
  (cd "$p.dl" && apt-get "${apt_opts[@]}" -qq source --download-only "$p" >/dev/null)
  dsc="$(ls "$p.dl"/*.dsc | head -1)"
  rm -rf "$p"
  dpkg-source --no-check -x "$dsc" "$p" >/dev/null
  rm -rf "$p.dl"
  touch "$p.unpacked"
done
echo "sources ready in $deps/src"
