#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and prints the game's performance
# table (bench/bench_table.cpp runs every benchmark program and gathers their rows). Without a
# display it runs under a virtual X server, stopped again afterwards. The documents folder points
# at a temporary one, so the player's save file is never touched; sound uses SDL's dummy driver.
#   ./scripts/bench.sh           the table (a few minutes)
#   ./scripts/bench.sh --quick   every program once, briefly: checks the command, not the figures
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >&2

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
home="$(mktemp -d)"
. ./scripts/xvfb.sh
cleanup() {
  stop_xvfb
  rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
start_xvfb

cd bin
../build/bench_table "$@"
