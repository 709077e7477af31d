#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, when any is missing. With
# --web also those of the web build and its browser test (emscripten,
# Chromium, node and npm); other arguments name more packages (a CI stage's
# own, such as clang-16).
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
  libglfw3-dev libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libegl-dev libgles-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-comfortaa xvfb xauth)
for arg in "$@"; do
  if [ "$arg" = "--web" ]; then
    packages+=(emscripten dpkg-dev chromium)
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
  else
    packages+=("$arg")
  fi
done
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
