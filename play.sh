#!/usr/bin/env bash
# Builds and plays the game: a window where there is a display; otherwise the
# autoplay bot plays level 1 headless, and this prints what happened and keeps
# pictures of the key moments.
#
#   ./play.sh                  a window: you play (add --autoplay to watch the bot)
#   ./play.sh --seed 7         no display: the demo, with another seed
#   ./play.sh --web [PORT]     the web build, served on all interfaces (port 8080
#                              or the next free one) for a phone's browser
#
# DT_DEMO_DIR (default out/demo) is where the demo writes; DT_BUILD_DIR
# (default build-play, apart from the tests' build) where the game is built.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  web=${DT_WEB_BUILD_DIR:-build-web}
  tools/web-build.sh "$web"
  echo "Ctrl-C stops the server."
  exec node tools/serve-web.mjs "$web/site" "${2:-8080}" 0.0.0.0
fi
tools/install-deps.sh
build=${DT_BUILD_DIR:-build-play}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDT_BUILD_TESTS=OFF -DDT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target dinothaw
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/dinothaw" "$@"
fi

out=${DT_DEMO_DIR:-out/demo}
shots=$out/screenshots
rm -rf "$out/data" "$shots"
mkdir -p "$shots"
echo "No display: the autoplay bot plays level 1 headless (trace: $out/trace.jsonl)"
# The loading screen mid-load, then each picture a moment after the bot's
# first such moment.
"$build/app/dinothaw" --headless --autoplay --data-dir "$out/data" --trace "$out/trace.jsonl" \
  --screenshot "0.05=$shots/0-loading.png" \
  --screenshot-on "play+1.5=$shots/1-start.png" \
  --screenshot-on "broken+0.2=$shots/2-dig.png" \
  --screenshot-on "laid=$shots/3-wall.png" \
  --screenshot-on "freed+2.2=$shots/4-freed.png" \
  --screenshot-on "kill+0.1=$shots/5-ride.png" \
  --screenshot-on "continue+0.5=$shots/6-payout.png" \
  "$@" >"$out/run.log" 2>&1 || { cat "$out/run.log"; exit 1; }

# The timeline, read from the trace: what the game reported, its state, the
# wallet, and the bot's own log lines.
echo
echo "Timeline (game seconds):"
awk '
function str(key,   m) {
  if (!match($0, "\"" key "\":\"[^\"]*\"")) return ""
  m = substr($0, RSTART + length(key) + 4, RLENGTH - length(key) - 5)
  return m
}
function num(key,   m) {
  if (!match($0, "\"" key "\":-?[0-9.]+")) return ""
  return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3)
}
{
  ev = str("ev"); line = ""
  if (ev == "report" && str("kind") == "level_started") line = "level " str("level") " started"
  else if (ev == "report" && str("kind") == "level_completed") line = "level complete"
  else if (ev == "report" && str("kind") == "level_failed") line = "level failed"
  else if (ev == "state" && str("value") == "Play") line = "the first monster is at the wall: the character may move"
  else if (ev == "log" && index(str("text"), "autoplay: ") == 1) line = substr(str("text"), 11)
  else if (ev == "pref" && str("key") == "Coin") line = "coins in the wallet: " num("value")
  if (line != "") printf "%8.2f  %s\n", num("t"), line
}' "$out/trace.jsonl"
echo
echo "Screenshots of the key moments in $shots/:"
ls "$shots"
