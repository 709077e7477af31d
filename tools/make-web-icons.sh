#!/usr/bin/env bash
# Makes the web app's icons (web/icon-*.png) from the game's own picture of
# the character riding the freed dinosaur (docs/screenshots/dino-ride.png).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 192 512; do
  convert docs/screenshots/dino-ride.png -crop 250x250+135+385 +repage -resize ${size}x${size} \
    -strip "web/icon-$size.png"
done
