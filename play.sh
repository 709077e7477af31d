#!/usr/bin/env bash
# Builds and plays the game: a window where there is a display, otherwise the
# headless demo.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDT_BUILD_TESTS=OFF -DDT_BUILD_BENCH=OFF >/dev/null
cmake --build build --target dinothaw
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/dinothaw "$@"
fi
out=${DT_DEMO_DIR:-out/demo}
mkdir -p "$out"
echo "No display: running the headless demo; its trace goes to $out/trace.jsonl"
build/app/dinothaw --headless --data-dir "$out/data" --trace "$out/trace.jsonl" --until 10 "$@"
echo "Demo finished: $(wc -l < "$out/trace.jsonl") trace lines in $out/trace.jsonl"
