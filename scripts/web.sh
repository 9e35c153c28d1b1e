#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves it on 127.0.0.1.
#   scripts/web.sh              installs what is missing, builds, serves (Ctrl+C stops)
#   scripts/web.sh --build      builds only (the browser test uses this)
#   WEB_PORT=8044               the port to serve on
#
# The compiler is Debian's emscripten. The libraries the game links (SDL2, Bullet,
# Recast/Detour, FreeType, zlib, libogg, libvorbis) are built once for the browser from
# their Debian source packages, the versions this machine's Debian offers, into
# build-web/deps/ (delete that folder to build them again). OpenAL is Emscripten's
# own; nlohmann/json, GLM and stb are the Debian header packages. The content
# (pictures, models, sounds, maps) is made by the desktop build's generators
# (build/) and packed with the page.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="${WEB_BUILD_DIR:-$root/build-web}"
host="${BUILD_DIR:-$root/build}"
deps="$web/deps"
prefix="$deps/prefix"
jobs="${JOBS:-$(nproc)}"
serve=1
for arg in "$@"; do
  case "$arg" in
    --build) serve=0 ;;
    *) echo "web: unknown argument $arg (scripts/web.sh [--build])" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"
# Emscripten's JavaScript tools need Debian's node-acorn, which a Node.js from outside
# Debian does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$deps/src" "$deps/build" "$deps/stamps" "$deps/logs"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
  else echo "web: this step needs root: $*" >&2; exit 1
  fi
}

# ---- Debian source packages ----------------------------------------------------------
# apt-get source needs deb-src entries: one for each deb entry of the machine's Debian
# sources (same addresses, suites, components and keys), written once.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/flatface-deb-src.sources
  [ -f "$list" ] && return 0
  local text
  text="$(python3 "$root/web/deb-src.py")"
  if [ -z "$text" ]; then
    echo "web: no Debian package sources found to add deb-src entries for" >&2
    exit 1
  fi
  # (Called inside source_of, whose output is the folder it prints: messages go to stderr.)
  echo "web: adding deb-src entries ($list) for the library sources" >&2
  printf '%s\n' "$text" | as_root tee "$list" >/dev/null
  as_root apt-get update -qq >&2
}

# Unpacks Debian's source of $1 (patches applied) under deps/src, once; prints its folder.
source_of() {
  local pkg="$1" dir
  dir="$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)"
  if [ -z "$dir" ]; then
    ensure_deb_src
    (cd "$deps/src" && apt-get source -qq "$pkg" >"$deps/logs/source-$pkg.log" 2>&1) || {
      echo "web: apt-get source $pkg failed:" >&2; tail -n 20 "$deps/logs/source-$pkg.log" >&2; exit 1; }
    dir="$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)"
  fi
  [ -n "$dir" ] || { echo "web: no source folder for $pkg" >&2; exit 1; }
  printf '%s\n' "$dir"
}

# Configures, builds and installs one CMake library for the browser into deps/prefix.
build_library() {
  local name="$1" pkg="$2"; shift 2
  local stamp="$deps/stamps/$name"
  [ -f "$stamp" ] && return 0
  local src; src="$(source_of "$pkg")"
  echo "web: building $name for the browser from $(basename "$src")"
  local log="$deps/logs/$name.log" dir="$deps/build/$name"
  rm -rf "$dir"
  {
    emcmake cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$dir" -- -j"$jobs" &&
    cmake --install "$dir"
  } >"$log" 2>&1 || { echo "web: building $name failed (log: $log):" >&2; tail -n 30 "$log" >&2; exit 1; }
  touch "$stamp"
}

build_libraries() {
  build_library sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_library bullet bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON
  build_library recast recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
  build_library zlib zlib
  build_library freetype freetype -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  # libogg's type-size checks read the test program's bytes, which Emscripten keeps in a
  # separate .wasm: its sizes are given here (wasm32: long 4, long long 8).
  local sizes=() t
  for t in INT16:2 UINT16:2 INT32:4 UINT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
  done
  build_library ogg libogg -DINSTALL_DOCS=OFF "${sizes[@]}"
  build_library vorbis libvorbis
  # The header-only libraries come from their Debian packages; only their own folders are
  # shown to the compiler (the rest of /usr/include belongs to the desktop's C library).
  mkdir -p "$deps/headers"
  local h
  for h in nlohmann glm stb; do ln -sfn "/usr/include/$h" "$deps/headers/$h"; done
}

build_libraries
echo "web: libraries ready in $prefix"

# ---- The content, made by the desktop build's generators -------------------------------
echo "web: making the content (desktop build $host, target content)"
BUILD_DIR="$host" "$root/scripts/build.sh" content >"$deps/logs/content.log" 2>&1 || {
  echo "web: making the content failed (log: $deps/logs/content.log):" >&2; tail -n 30 "$deps/logs/content.log" >&2; exit 1; }

# ---- The game for the browser ----------------------------------------------------------
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$web/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DFLATFACE_WEB_DEPS="$prefix" -DFLATFACE_HOST_ASSETS="$host/assets" >"$deps/logs/configure.log" 2>&1 || {
    echo "web: configuring $web failed:" >&2; tail -n 30 "$deps/logs/configure.log" >&2; exit 1; }
fi
echo "web: building the game for the browser ($web)"
cmake --build "$web" -- -j"$jobs"

# ---- What a player downloads -------------------------------------------------------------
site="$web/site"
python3 "$root/web/download-size.py" "$site" | tee "$web/download-size.txt"

if [ "$serve" -eq 1 ]; then
  exec python3 "$root/web/serve.py" "$site" "${WEB_PORT:-8044}"
fi
