#!/usr/bin/env bash
# The web stages of the tests: the web build, then the game played in
# headless Chromium as a phone (tests/web/BrowserPlayTest.mjs). Screenshots
# go to BUILD_DIR/shots, or DT_WEB_SHOTS.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
tools/web-build.sh "$build"
if [ ! -d "$build/e2e/node_modules/playwright-core" ]; then
  mkdir -p "$build/e2e"
  echo '{"private": true}' >"$build/e2e/package.json"
  npm install --prefix "$build/e2e" --no-audit --no-fund --silent playwright-core@1
fi
node --test-reporter=spec tests/web/BrowserPlayTest.mjs "$build/site" "${DT_WEB_SHOTS:-$build/shots}"
