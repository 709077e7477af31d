#!/usr/bin/env bash
# The web stages of the tests: the web build, the engine's tests under node,
# the game played in headless Chromium as a phone (tests/web/BrowserPlayTest.mjs;
# screenshots go to BUILD_DIR/shots, or DT_WEB_SHOTS), and the web build's
# headless runner against the desktop's (DT_NATIVE_DINOTHAW, default
# build/app/dinothaw, as ./test.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
tools/web-build.sh "$build"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's tools find acorn there
cmake --build "$build" -j "${DT_JOBS:-4}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
if [ ! -d "$build/e2e/node_modules/playwright-core" ]; then
  mkdir -p "$build/e2e"
  echo '{"private": true}' >"$build/e2e/package.json"
  npm install --prefix "$build/e2e" --no-audit --no-fund --silent playwright-core@1
fi
node --test-reporter=spec tests/web/BrowserPlayTest.mjs "$build/site" "${DT_WEB_SHOTS:-$build/shots}"
native=${DT_NATIVE_DINOTHAW:-build/app/dinothaw}
if [ ! -x "$native" ]; then
  echo "no desktop build at $native: build it (./test.sh does) to compare the two builds' traces" >&2
  exit 1
fi
node --test-reporter=spec tests/web/CrossBuildReplayTest.mjs "$native" "$build/app/dinothaw-node.js"
