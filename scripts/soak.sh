#!/usr/bin/env bash
# The long play: one game plays every listed level's solution over and over for SOAK_SECONDS
# (1800) seconds of game time, in whole loops, and checks that each level start holds the same
# listed objects, open sounds and GL textures and buffers as before, and that the resident memory
# after the last loop is within 2 MB of what it was after the first. Prints a row for every level
# start and the resident size after each loop. Installs and builds first, like test.sh; without a
# display it runs under a virtual X server of its own, stopped again afterwards.
# Usage: scripts/soak.sh            SOAK_SECONDS=600 scripts/soak.sh    SOAK_LEVELS=A,B scripts/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export TESSEL_SOAK_SECONDS="${SOAK_SECONDS:-1800}"
export TESSEL_SOAK_LEVELS="${SOAK_LEVELS:-all}"

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 141 190); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      break
    fi
  done
fi

echo "soak: ${TESSEL_SOAK_SECONDS} s of game time over ${TESSEL_SOAK_LEVELS} levels"
start=$(date +%s)
rc=0
(cd bin && ../build/soak_test --gtest_color=no) || rc=$?
echo "soak: $(( $(date +%s) - start )) s of wall time, exit status $rc"
exit "$rc"
