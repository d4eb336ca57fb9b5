#!/usr/bin/env bash
# Builds the ocean benchmark's strongest reference: FFTW from Debian's own
# source package, single precision, with the AVX2, AVX-512 and FMA codelets
# that Debian's binary package leaves out. Built once into the build tree:
#   tools/build-fftw-reference.sh [BUILD_DIR]     (default: build)
# The result is BUILD_DIR/fftw-reference/lib/libfftw3f.so.3; bench/ocean loads
# it when it is there. Nothing here changes the machine's apt set-up: the
# deb-src line lives in a sources list of our own, with its own package lists.
set -euo pipefail

build_dir=$(realpath -m "${1:-build}")
work="$build_dir/fftw-reference"
prefix="$work"
lib="$prefix/lib/libfftw3f.so.3"

if [[ -f "$lib" ]]; then
    echo "fftw reference already built: $lib"
    exit 0
fi

mkdir -p "$work/apt/lists/partial" "$work/src"
apt_dir="$work/apt"

# The suite the machine uses, for a deb-src line that matches its binaries.
suite=bookworm
if [[ -r /etc/os-release ]]; then
    # shellcheck disable=SC1091
    . /etc/os-release
    suite=${VERSION_CODENAME:-$suite}
fi
uri=http://deb.debian.org/debian
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [[ -r "$f" ]] || continue
    found=$(grep -Eo '(URIs:|deb) +https?://[^ ]+/debian/?( |$)' "$f" | head -n1 | awk '{print $2}') || true
    if [[ -n "$found" ]]; then uri=$found; break; fi
done
echo "deb-src $uri $suite main" > "$apt_dir/sources.list"

apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Get::List-Cleanup=0")
mkdir -p "$apt_dir/cache/archives/partial"

if ! compgen -G "$work/src/fftw3-*/configure" > /dev/null; then
    echo "fetching Debian's fftw3 source ($uri $suite)"
    apt-get "${apt_opts[@]}" update
    (cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only fftw3)
    dsc=$(ls "$work"/src/fftw3_*.dsc | head -n1)
    version=$(basename "$dsc" .dsc); version=${version#fftw3_}; version=${version%-*}
    if command -v dpkg-source > /dev/null; then
        # Debian's source as Debian builds it: upstream with Debian's patches.
        (cd "$work/src" && dpkg-source --no-check -x "$dsc" "fftw3-$version" > /dev/null)
    else
        tar -C "$work/src" -xf "$(ls "$work"/src/fftw3_*.orig.tar.* | head -n1)"
        mv "$work/src/fftw-$version" "$work/src/fftw3-$version"
    fi
fi
src=$(ls -d "$work"/src/fftw3-*/ | head -n1)
echo "building $src"

jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$work/obj"
cd "$work/obj"
"$src/configure" --prefix="$prefix" --enable-single --enable-shared --disable-static \
    --enable-sse2 --enable-avx --enable-avx2 --enable-avx512 --enable-fma \
    --disable-fortran --disable-doc CFLAGS="-O3 -fomit-frame-pointer" > "$work/configure.log"
make -j"$jobs" > "$work/make.log"
make install > "$work/install.log"
echo "fftw reference built: $lib"
