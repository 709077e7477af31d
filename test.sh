#!/usr/bin/env bash
# Builds the game and runs every test, then the web build's.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDT_WERROR=$werror -DDT_BUILD_TESTS=ON -DDT_BUILD_BENCH=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The web build and the game in headless Chromium as a phone.
tools/web-test.sh
