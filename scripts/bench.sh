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
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      break
    fi
  done
fi

cd bin
../build/bench_table "$@"
