#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten from Debian's
# source packages (apt-get source), once, into a cache folder named after the
# versions that went into it:
#   $QD_WEB_CACHE (default ~/.cache/quadrop/web-deps)/<key>/{include,lib}
# The key covers the source package versions, the emscripten version and the
# recipes below, so a change of any of them builds a new set; an unchanged set is
# reused at once, also by a fresh clone. Prints the folder on its last line.
# Nothing is downloaded but Debian's packages: emscripten's ports are never
# used, the libraries are linked by full path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"

# Source packages, in build order.
QD_WEB_SOURCES=(zlib libogg libvorbis freetype pugixml sqlite3 libzip openssl
                libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

cache_root="${QD_WEB_CACHE:-$HOME/.cache/quadrop/web-deps}"
jobs="$(qd_jobs)"
export NODE_PATH=/usr/share/nodejs
# Configure checks that run a test program run it in node; Node 20's fetch
# clashes with this emscripten's own.
emulator="/usr/bin/node;--no-experimental-fetch"

qd_enable_sources() {
  if apt-cache showsrc zlib 2>/dev/null | grep -q '^Package: zlib'; then return 0; fi
  local list=/etc/apt/sources.list.d/quadrop-src.sources
  echo "Adding Debian's source packages to apt ($list)"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -q
}

source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

cache_key() {
  local p
  {
    emcc --version | head -1
    for p in "${QD_WEB_SOURCES[@]}"; do echo "$p $(source_version "$p")"; done
    declare -f build_one cm
  } | sha256sum | cut -c1-16
}

# Unpacks one source package (with Debian's patches) into $work and prints its folder.
unpack() {
  local pkg="$1" ver="$2" dir="$work/$1"
  mkdir -p "$dir"
  (cd "$dir" && apt-get source -q "$pkg=$ver" >"$dir/get.log" 2>&1) || {
    echo "error: apt-get source $pkg=$ver failed (see $dir/get.log)" >&2
    return 1
  }
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

cm() {  # a CMake project: folder, then its options
  local src="$1"; shift
  emcmake cmake -S "$src" -B "$src/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" "$@" >"$src/_web.log" 2>&1 &&
    cmake --build "$src/_web" -j "$jobs" >>"$src/_web.log" 2>&1 &&
    cmake --install "$src/_web" >>"$src/_web.log" 2>&1 ||
    { echo "error: building $src failed; the end of $src/_web.log:" >&2; tail -30 "$src/_web.log" >&2; return 1; }
}

build_one() {
  local pkg="$1" src
  src="$(unpack "$pkg" "$(source_version "$pkg")")"
  echo "  $pkg ($(basename "$src"))"
  case "$pkg" in
    zlib)
      (cd "$src" && emconfigure ./configure --static --prefix="$prefix" >"$src/_web.log" 2>&1 &&
        emmake make -j "$jobs" libz.a >>"$src/_web.log" 2>&1 &&
        emmake make install >>"$src/_web.log" 2>&1) ||
        { tail -30 "$src/_web.log" >&2; return 1; } ;;
    libogg) cm "$src" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF ;;
    libvorbis) cm "$src" -DBUILD_TESTING=OFF ;;
    freetype)
      # Our zlib, not the copy freetype carries (two would clash at the link).
      cm "$src" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    pugixml) cm "$src" -DPUGIXML_BUILD_TESTS=OFF ;;
    sqlite3)
      # The amalgamation is made on the host (tclsh), then compiled for the web:
      # one thread, no extension loading.
      (cd "$src" && mkdir -p _host && cd _host && ../configure >"$src/_web.log" 2>&1 &&
        make -j "$jobs" sqlite3.c >>"$src/_web.log" 2>&1 &&
        emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION >>"$src/_web.log" 2>&1 &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
        { tail -30 "$src/_web.log" >&2; return 1; } ;;
    libzip)
      cm "$src" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" ;;
    openssl)
      # libcrypto only, in plain C: no assembly, threads, sockets or engines.
      (cd "$src" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads \
        no-shared no-dso no-engine no-async no-sock no-tests no-ui-console no-afalgeng \
        -DOPENSSL_NO_SECURE_MEMORY --prefix="$prefix" --libdir=lib >"$src/_web.log" 2>&1 &&
        make -j "$jobs" build_generated >>"$src/_web.log" 2>&1 &&
        make -j "$jobs" libcrypto.a >>"$src/_web.log" 2>&1 &&
        cp libcrypto.a "$prefix/lib/" && cp -r include/openssl "$prefix/include/") ||
        { tail -30 "$src/_web.log" >&2; return 1; } ;;
    libsdl2) cm "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF ;;
    libsdl2-image)
      cm "$src" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF ;;
    libsdl2-ttf)
      cm "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" ;;
    libsdl2-mixer)
      cm "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON ;;
  esac
}

qd_install "${QD_WEB_PACKAGES[@]}"
command -v node >/dev/null || qd_install nodejs
qd_enable_sources
key="$(cache_key)"
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "Web libraries: cached in $prefix"
  echo "$prefix"
  exit 0
fi
echo "Web libraries: building into $prefix (once for these versions)"
mkdir -p "$prefix/include" "$prefix/lib"
work="$(mktemp -d "${TMPDIR:-/tmp}/quadrop-web-deps.XXXXXX")"
start=$SECONDS
for p in "${QD_WEB_SOURCES[@]}"; do
  # A package already built for this key (an earlier run stopped later on) is kept.
  [ -f "$prefix/.built-$p" ] && continue
  build_one "$p"
  touch "$prefix/.built-$p"
done
# Headers used from the host's packages: header-only libraries.
for d in fast_float glm nlohmann; do rm -rf "${prefix:?}/include/$d"; cp -r "/usr/include/$d" "$prefix/include/"; done
for p in "${QD_WEB_SOURCES[@]}"; do echo "$p $(source_version "$p")"; done >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "Web libraries built in $((SECONDS - start)) s"
echo "$prefix"
