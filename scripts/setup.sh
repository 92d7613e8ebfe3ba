#!/usr/bin/env bash
# Installs whatever Debian packages Tessel needs and are missing, then configures and builds
# the release configuration into build/. Safe to run again: with nothing changed it only
# checks and returns.
#   setup.sh              builds everything: the game, its tests, benchmarks and tools
#   setup.sh TARGET...    builds only those targets (play.sh: the game alone, "tessel")
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsndfile1-dev libglew-dev libglm-dev libjsoncpp-dev libsoil-dev libpng-dev
  libgtest-dev
  xvfb xauth libgl1-mesa-dri
  xdotool libx11-dev
  clang-14 libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
fi
if [ $# -gt 0 ]; then
  cmake --build build -j"$jobs" --target "$@"
else
  cmake --build build -j"$jobs"
fi
