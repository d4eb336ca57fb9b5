#!/usr/bin/env bash
# Builds every library the game links for WebAssembly, from Debian's source
# packages (tools/web/fetch-sources.sh), into DIR/<variant>/prefix.
#   tools/web/build-deps.sh [st|mt] [DIR]     (default: st, build-web/deps)
# st: one thread, for pages that are not cross-origin isolated;
# mt: -pthread (shared memory), for pages that are. Each library is built
# once per variant and then left alone (a stamp file beside the prefix).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
variant="${1:-st}"
deps="${2:-$here/build-web/deps}"
case "$variant" in st|mt) ;; *) echo "variant must be st or mt" >&2; exit 2 ;; esac
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcc >/dev/null || { echo "emcc not found: apt-get install emscripten" >&2; exit 2; }

"$here/tools/web/fetch-sources.sh" "$deps" >/dev/null
deps="$(cd "$deps" && pwd)"
src="$deps/src"
out="$deps/$variant"
prefix="$out/prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$out/build" "$out/stamps"
jobs="${JOBS:-$(nproc)}"

flags="-O2 -fexceptions"
[[ "$variant" == mt ]] && flags="$flags -pthread"
export CFLAGS="$flags -I$prefix/include" CXXFLAGS="$flags -I$prefix/include" LDFLAGS="$flags -L$prefix/lib"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
threads=OFF; [[ "$variant" == mt ]] && threads=ON

cmake_lib() { # name srcdir cmake-args...
  local name="$1" dir="$2"; shift 2
  [[ -f "$out/stamps/$name" ]] && return 0
  echo "[$variant] building $name"
  rm -rf "$out/build/$name"
  emcmake cmake -S "$dir" -B "$out/build/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$out/build/$name.log" 2>&1 \
    && cmake --build "$out/build/$name" -j"$jobs" >>"$out/build/$name.log" 2>&1 \
    && cmake --install "$out/build/$name" >>"$out/build/$name.log" 2>&1 \
    || { echo "$name failed; see $out/build/$name.log" >&2; tail -20 "$out/build/$name.log" >&2; exit 1; }
  touch "$out/stamps/$name"
}

# zlib: its configure script knows emcc.
if [[ ! -f "$out/stamps/zlib" ]]; then
  echo "[$variant] building zlib"
  rm -rf "$out/build/zlib" && cp -a "$src/zlib" "$out/build/zlib"
  (cd "$out/build/zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a \
     && emmake make install) >"$out/build/zlib.log" 2>&1 || { tail -20 "$out/build/zlib.log" >&2; exit 1; }
  touch "$out/stamps/zlib"
fi
zlib_args=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

cmake_lib libpng "$src/libpng1.6" "${zlib_args[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=ON

# libdeflate 1.14 has only a Makefile.
if [[ ! -f "$out/stamps/libdeflate" ]]; then
  echo "[$variant] building libdeflate"
  rm -rf "$out/build/libdeflate" && cp -a "$src/libdeflate" "$out/build/libdeflate"
  (cd "$out/build/libdeflate" && emmake make -j"$jobs" CC=emcc AR=emar CFLAGS="$flags" libdeflate.a \
     && cp libdeflate.h "$prefix/include/" && cp libdeflate.a "$prefix/lib/") >"$out/build/libdeflate.log" 2>&1 \
     || { tail -20 "$out/build/libdeflate.log" >&2; exit 1; }
  cat > "$prefix/lib/pkgconfig/libdeflate.pc" <<PC
prefix=$prefix
Name: libdeflate
Description: libdeflate
Version: 1.14
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -ldeflate
PC
  touch "$out/stamps/libdeflate"
fi

configure_lib() { # name srcdir configure-args...
  local name="$1" dir="$2"; shift 2
  [[ -f "$out/stamps/$name" ]] && return 0
  echo "[$variant] building $name"
  rm -rf "$out/build/$name" && cp -a "$dir" "$out/build/$name"
  # The generated files stay newer than their sources, so make does not ask for automake.
  find "$out/build/$name" \( -name aclocal.m4 -o -name configure -o -name Makefile.in -o -name config.h.in \) \
    -exec touch {} +
  (cd "$out/build/$name" && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" --disable-shared --enable-static "$@" \
     && emmake make -j"$jobs" && emmake make install) >"$out/build/$name.log" 2>&1 \
     || { echo "$name failed; see $out/build/$name.log" >&2; tail -20 "$out/build/$name.log" >&2; exit 1; }
  touch "$out/stamps/$name"
}
# libogg's CMake checks of type sizes fail under Emscripten; its configure script does not.
# A --host other than the build machine keeps configure from running its test programs
# (the Node.js here cannot run them); the old config.sub does not know wasm32.
configure_lib libogg "$src/libogg"
cmake_lib libvorbis "$src/libvorbis" -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"

cmake_lib sdl2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=$threads \
  -DSDL_PTHREADS=$threads
sdl_args=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
cmake_lib sdl2_image "$src/libsdl2-image" "${sdl_args[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng.a" "${zlib_args[@]}"
cmake_lib sdl2_mixer "$src/libsdl2-mixer" "${sdl_args[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
  -DOgg_ROOT="$prefix" -DVorbis_ROOT="$prefix"
cmake_lib freetype "$src/freetype" "${zlib_args[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
cmake_lib sdl2_ttf "$src/libsdl2-ttf" "${sdl_args[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
cmake_lib bullet "$src/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
# Its thread-free configuration does not compile (2.9.14); the one-thread
# build runs on the C library's pthread stubs.
cmake_lib libxml2 "$src/libxml2" "${zlib_args[@]}" -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_LZMA=OFF \
  -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_THREADS=ON -DLIBXML2_WITH_TESTS=OFF \
  -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_ZLIB=ON
# Header-only libraries are Debian's own packages, used as they are.
headers=(libutfcpp-dev libstb-dev libglm-dev nlohmann-json3-dev)
missing=()
for h in "${headers[@]}"; do dpkg -s "$h" >/dev/null 2>&1 || missing+=("$h"); done
if ((${#missing[@]})); then
  echo "installing ${missing[*]}"
  $( ((EUID)) && echo sudo ) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
[[ -d "$prefix/include/nlohmann" ]] || cp -r /usr/include/nlohmann "$prefix/include/"
[[ -d "$prefix/include/glm" ]] || cp -r /usr/include/glm "$prefix/include/"
mkdir -p "$prefix/include/stb" && cp /usr/include/stb/stb_image.h "$prefix/include/stb/"
cp -r /usr/include/utf8cpp/. "$prefix/include/"

# minizip (Assimp's zip reader) comes with zlib's sources.
if [[ ! -f "$out/stamps/minizip" ]]; then
  echo "[$variant] building minizip"
  rm -rf "$out/build/minizip" && mkdir -p "$out/build/minizip" "$prefix/include/minizip"
  m="$src/zlib/contrib/minizip"
  (cd "$out/build/minizip" && for f in ioapi unzip zip; do emcc $flags -I"$prefix/include" -c "$m/$f.c" -o $f.o || exit 1; done \
     && emar rcs libminizip.a *.o && cp "$m"/{ioapi,unzip,zip,crypt}.h "$prefix/include/minizip/" \
     && cp libminizip.a "$prefix/lib/") >"$out/build/minizip.log" 2>&1 || { tail -20 "$out/build/minizip.log" >&2; exit 1; }
  cat > "$prefix/lib/pkgconfig/minizip.pc" <<PC
prefix=$prefix
Name: minizip
Description: minizip
Version: 1.2.13
Requires: zlib
Cflags: -I\${prefix}/include/minizip
Libs: -L\${prefix}/lib -lminizip
PC
  touch "$out/stamps/minizip"
fi

# Debian's Assimp asks for its draco package even with draco off: that one
# line goes, in a copy of the sources.
if [[ ! -f "$out/stamps/assimp" ]]; then
  rm -rf "$out/build/assimp-src" && cp -a "$src/assimp" "$out/build/assimp-src"
  sed -i '/^find_package(draco CONFIG REQUIRED)$/d; /^target_link_libraries(assimp ${DRACO_LIBRARIES})$/d' \
    "$out/build/assimp-src/code/CMakeLists.txt"
fi
cmake_lib assimp "$out/build/assimp-src" "${zlib_args[@]}" -DASSIMP_BUILD_TESTS=OFF -DASSIMP_BUILD_ASSIMP_TOOLS=OFF \
  -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF -DASSIMP_BUILD_GLTF_IMPORTER=ON \
  -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF -DASSIMP_NO_EXPORT=ON -DASSIMP_BUILD_ZLIB=OFF \
  -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_INSTALL_PDB=OFF -DASSIMP_BUILD_DRACO=OFF \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS -I$prefix/include/minizip" -DCMAKE_C_FLAGS="$CFLAGS -I$prefix/include/minizip"

# HarfBuzz shapes and FriBidi orders right-to-left text; FreeType was built first.
cmake_lib harfbuzz "$src/harfbuzz" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
configure_lib fribidi "$src/fribidi" --disable-docs


# SQLite: the source tree makes its one-file amalgamation with host tools.
if [[ ! -f "$out/stamps/sqlite" ]]; then
  echo "[$variant] building sqlite"
  rm -rf "$out/build/sqlite" && mkdir -p "$out/build/sqlite"
  safe=0; [[ "$variant" == mt ]] && safe=1
  (cd "$out/build/sqlite" && env -u CFLAGS -u CXXFLAGS -u LDFLAGS "$src/sqlite3/configure" --disable-tcl \
     && env -u CFLAGS -u CXXFLAGS -u LDFLAGS make sqlite3.c \
     && emcc $flags -DSQLITE_THREADSAFE=$safe -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
          -c sqlite3.c -o sqlite3.o && emar rcs libsqlite3.a sqlite3.o \
     && cp sqlite3.h sqlite3ext.h "$prefix/include/" && cp libsqlite3.a "$prefix/lib/") \
     >"$out/build/sqlite.log" 2>&1 || { tail -20 "$out/build/sqlite.log" >&2; exit 1; }
  touch "$out/stamps/sqlite"
fi

# Dear ImGui: its core and the OpenGL 3 back end, which speaks ES 3 (WebGL 2) here.
if [[ ! -f "$out/stamps/imgui" ]]; then
  echo "[$variant] building imgui"
  rm -rf "$out/build/imgui" && mkdir -p "$out/build/imgui" "$prefix/include/imgui/backends"
  (cd "$out/build/imgui" && for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_opengl3; do
     em++ $flags -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$src/imgui" -c "$src/imgui/$f.cpp" -o "$(basename $f).o" \
       || exit 1; done \
     && emar rcs libimgui.a *.o && cp "$src/imgui"/*.h "$prefix/include/imgui/" \
     && cp "$src/imgui/backends/imgui_impl_opengl3.h" "$src/imgui/backends/imgui_impl_opengl3_loader.h" \
          "$prefix/include/imgui/backends/" && cp libimgui.a "$prefix/lib/") \
     >"$out/build/imgui.log" 2>&1 || { tail -20 "$out/build/imgui.log" >&2; exit 1; }
  touch "$out/stamps/imgui"
fi

echo "[$variant] libraries ready in $prefix"
