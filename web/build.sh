#!/usr/bin/env bash
# Builds Tolvane for the browser into build-web/dist/: index.html, tolvane.js, tolvane.wasm, tolvane.data,
# the web app manifest, its icons and the service worker, and a gzip copy of each file that compresses
# (FILE.gz, which web/serve.sh sends to browsers that take gzip).
#
# The libraries come from Debian's source packages (apt-get source; deb-src entries for the machine's own
# suites are added in a sources file of their own when there are none) and are built once with Debian's
# emscripten into a cache outside the clone ($TOLVANE_WEB_CACHE, default ~/.cache/tolvane-web). A library
# is built again when its source version, its recipe below or the emscripten version changes.
#
#   web/build.sh            libraries (when needed) and the game
#   TOLVANE_WEB_JOBS=N      parallel jobs (default: every core)
set -euo pipefail
source "$(dirname "$0")/common.sh"

web_install_packages
web_enable_sources

EMSCRIPTEN_ROOT=$(dirname "$(readlink -f "$(command -v emcc)")")
[ -f "$EMSCRIPTEN_ROOT/cmake/Modules/Platform/Emscripten.cmake" ] || EMSCRIPTEN_ROOT=/usr/share/emscripten
EM_VERSION=$(emcc -dumpversion)
LIBS="$TOLVANE_WEB_CACHE/libs-emscripten-$EM_VERSION"
PREFIX="$LIBS/prefix"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$LIBS/stamps" "$LIBS/logs"

# CMake's checks run their test programs under node; emcmake's default flag for that makes Node 20 exit
# with 9, which CMake would silently take as the checks' answer.
WEB_CMAKE=(cmake -G Ninja
  "-DCMAKE_TOOLCHAIN_FILE=$EMSCRIPTEN_ROOT/cmake/Modules/Platform/Emscripten.cmake"
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_INSTALL_PREFIX=$PREFIX" "-DCMAKE_PREFIX_PATH=$PREFIX" "-DCMAKE_FIND_ROOT_PATH=$PREFIX")

# cmake_library SRC BUILD [options...]: configures, builds and installs one CMake project.
cmake_library() {
  local src="$1" build="$2"
  shift 2
  rm -rf "$build"
  "${WEB_CMAKE[@]}" -S "$src" -B "$build" "$@"
  cmake --build "$build" -j "$TOLVANE_WEB_JOBS"
  cmake --install "$build"
}

# ---- the recipes: only what the game uses of each library ----

recipe_sdl2() {
  cmake_library "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
    -DSDL_HIDAPI=OFF -DSDL_MISC=OFF -DSDL_FILE=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_OFFSCREEN=OFF
}

recipe_freetype() {
  cmake_library "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

recipe_sdl2_image() {
  # PNG through stb_image and SVG through the bundled nanosvg; nothing else.
  local formats=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do formats+=("-DSDL2IMAGE_$f=OFF"); done
  cmake_library "$1" "$2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${formats[@]}"
}

recipe_sdl2_ttf() {
  cmake_library "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

recipe_ogg() {
  cmake_library "$1" "$2" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

recipe_vorbis() {
  # The decoder and vorbisfile's stream reader; the encoder is the synthesiser's, on the build machine.
  cmake_library "$1" "$2" -DBUILD_TESTING=OFF
}

recipe_box2d() {
  cmake_library "$1" "$2" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
}

recipe_openssl() {
  # libcrypto alone, with AES, the EVP layer, Base64 and the random generator it seeds from
  # /dev/urandom (the browser's crypto.getRandomValues); every other algorithm and service left out.
  local off=() o
  for o in aria bf blake2 camellia cast chacha cmac cmp cms comp ct des dgram dh dsa dtls ec ec2m ecdh \
    ecdsa engine gost idea md2 md4 mdc2 ocb ocsp poly1305 psk rc2 rc4 rc5 rfc3779 rmd160 scrypt seed \
    siphash siv sm2 sm3 sm4 srp srtp ssl tls ts whirlpool legacy sock async threads shared dso asm \
    afalgeng ui-console tests secure-memory autoload-config multiblock module dynamic-engine padlockeng \
    capieng devcryptoeng loadereng zlib ssl-trace nextprotoneg; do off+=("no-$o"); done
  rm -rf "$2"
  cp -a "$1" "$2"
  (cd "$2" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 --prefix="$PREFIX" \
    --with-rand-seed=devrandom -O2 "${off[@]}" &&
    make -j "$TOLVANE_WEB_JOBS" build_generated && make -j "$TOLVANE_WEB_JOBS" libcrypto.a)
  cp "$2/libcrypto.a" "$PREFIX/lib/"
  rm -rf "$PREFIX/include/openssl"
  mkdir -p "$PREFIX/include/openssl"
  cp "$2"/include/openssl/*.h "$PREFIX/include/openssl/"
}

# Header-only libraries: the headers of Debian's own -dev packages, which the native build uses too.
recipe_headers() {
  rm -rf "$PREFIX/include/nlohmann" "$PREFIX/include/CLI" "$PREFIX/include/spdlog" "$PREFIX/include/fmt" \
    "$PREFIX/include/utf8cpp" "$PREFIX/include/utf8" "$PREFIX/include/utf8.h"
  cp -aL /usr/include/nlohmann /usr/include/CLI /usr/include/spdlog /usr/include/fmt /usr/include/utf8cpp \
    /usr/include/utf8 /usr/include/utf8.h "$PREFIX/include/"
}

# ---- building what changed ----

# library NAME SOURCE-PACKAGE DEPENDENCIES...: the key of a build is the source version, the recipe and
# the keys of what it builds on.
declare -A KEY SRC
library_key() {
  local name="$1" pkg="$2"
  shift 2
  local version dep deps=""
  if [ "$pkg" = "-" ]; then
    version=$(dpkg-query -W -f='${Version} ' nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev libutfcpp-dev)
    SRC[$name]=""
  else
    SRC[$name]=$(web_fetch_source "$pkg")
    version=${SRC[$name]##*/}
  fi
  for dep in "$@"; do deps+="${KEY[$dep]} "; done
  KEY[$name]=$(printf '%s\n%s\n%s\n' "$version" "$(declare -f "recipe_$name" cmake_library)" "$deps" |
    sha256sum | cut -c1-16)
}

library_key sdl2 libsdl2
library_key freetype freetype
library_key box2d box2d
library_key openssl openssl
library_key headers -
library_key ogg libogg
library_key vorbis libvorbis ogg
library_key sdl2_image libsdl2-image sdl2
library_key sdl2_ttf libsdl2-ttf sdl2 freetype

# build_library NAME: builds NAME unless its stamp holds the current key.
build_library() {
  local name="$1"
  [ "$(cat "$LIBS/stamps/$name" 2>/dev/null)" = "${KEY[$name]}" ] && return 0
  local log="$LIBS/logs/$name.log" start=$SECONDS
  echo "web: building $name"
  rm -f "$LIBS/stamps/$name"
  mkdir -p "$LIBS/build"
  # A recipe stops at its first failing command: errexit holds in a subshell that is not a condition.
  local status
  set +e
  (
    set -e
    "recipe_$name" "${SRC[$name]}" "$LIBS/build/$name"
  ) >"$log" 2>&1
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    echo "web: building $name failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  rm -rf "$LIBS/build/$name"
  echo "${KEY[$name]}" >"$LIBS/stamps/$name"
  echo "web: built $name in $((SECONDS - start)) s"
}

# build_wave NAMES...: builds the named libraries side by side.
build_wave() {
  local pids=() name status=0
  for name in "$@"; do
    build_library "$name" &
    pids+=($!)
  done
  for name in "${pids[@]}"; do wait "$name" || status=1; done
  return $status
}

libs_start=$SECONDS
# SDL2_image and SDL2_ttf start as soon as what they build on is there, beside OpenSSL.
(build_wave sdl2 freetype && build_wave sdl2_image sdl2_ttf) &
sdl_chain=$!
status=0
(build_wave box2d openssl headers ogg && build_wave vorbis) || status=1
wait $sdl_chain || status=1
[ $status -eq 0 ] || exit 1
echo "web: libraries ready in $((SECONDS - libs_start)) s ($PREFIX)"

# ---- the game ----

game_start=$SECONDS
# The sound synthesiser and the icon renderer run on this machine, so they are built natively.
HOST="$TOLVANE_WEB_BUILD/host"
mkdir -p "$TOLVANE_WEB_BUILD"  # a fresh tree has none yet, and the configure log goes there
if [ ! -f "$HOST/Makefile" ]; then
  cmake -S "$TOLVANE_ROOT" -B "$HOST" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF \
    -DTOLVANE_INSTALL=OFF >"$TOLVANE_WEB_BUILD/host-configure.log" 2>&1 || {
    cat "$TOLVANE_WEB_BUILD/host-configure.log" >&2
    exit 1
  }
fi
cmake --build "$HOST" -j "$TOLVANE_WEB_JOBS" --target tolvane_sounds tolvane_page_icons

GAME="$TOLVANE_WEB_BUILD/game"
if [ ! -f "$GAME/build.ninja" ]; then
  "${WEB_CMAKE[@]}" -S "$TOLVANE_ROOT" -B "$GAME" -DTOLVANE_WEB_PREFIX="$PREFIX" \
    -DTOLVANE_WEB_SOUNDS="$HOST/assets/Sounds" >"$TOLVANE_WEB_BUILD/configure.log" 2>&1 || {
    cat "$TOLVANE_WEB_BUILD/configure.log" >&2
    exit 1
  }
fi
cmake --build "$GAME" -j "$TOLVANE_WEB_JOBS" --target tolvane

DIST="$TOLVANE_WEB_BUILD/dist"
rm -rf "$DIST"
mkdir -p "$DIST"
cp "$GAME"/tolvane.js "$GAME"/tolvane.wasm "$GAME"/tolvane.data "$DIST/"
cp "$GAME"/tolvane.html "$DIST/index.html"
cp "$HOST"/page-icons/*.png "$TOLVANE_ROOT/web/manifest.webmanifest" "$DIST/"
# The service worker's cache is named after everything it keeps, so each build that changes a file
# replaces the cache of the last.
version=$(cd "$DIST" && cat index.html tolvane.js tolvane.wasm tolvane.data manifest.webmanifest ./*.png |
  sha256sum | cut -c1-16)
sed "s/@TOLVANE_BUILD_VERSION@/$version/" "$TOLVANE_ROOT/web/sw.js" >"$DIST/sw.js"
for f in index.html tolvane.js tolvane.wasm tolvane.data manifest.webmanifest sw.js; do
  gzip -9 -n -k "$DIST/$f"
done
echo "web: game built in $((SECONDS - game_start)) s (version $version)"
ls -l "$DIST"
echo "web: dist ${DIST#"$PWD"/}/, $(find "$DIST" -type f | wc -l) files," \
  "$(find "$DIST" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }') bytes"
