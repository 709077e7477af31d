#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, when any is missing; with
# --web also those of the web build and its browser test (emscripten,
# Chromium, node and npm).
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
  libglfw3-dev libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libegl-dev libgles-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev fonts-comfortaa xvfb xauth)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten dpkg-dev chromium)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
