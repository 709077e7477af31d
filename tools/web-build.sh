#!/usr/bin/env bash
# Builds the web build (emscripten, WebGL 2) into BUILD_DIR (default
# build-web); the site to serve is BUILD_DIR/site, and BUILD_DIR/app holds
# dinothaw-node.js, the headless runner under node. The engine's tests that
# run under node (tests/CMakeLists.txt says which) are built by tools/web-test.sh. Bullet for the web is
# built once into BUILD_DIR/bullet.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
tools/install-deps.sh --web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's tools find acorn there
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
mkdir -p "$build"
# Node 20's fetch breaks emscripten 3.1.6's loader: the tests run without it.
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_WERROR=$werror \
  -DDT_BUILD_TESTS=ON -DDT_BUILD_BENCH=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target dinothaw dinothaw-node -j "${DT_JOBS:-4}"
