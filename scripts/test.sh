#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and runs the whole test suite.
# Without a display it runs the tests under a virtual X server, stopped again afterwards;
# sound tests use SDL's dummy driver unless another one is chosen.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs=$(nproc 2>/dev/null || echo 2)

. ./scripts/xvfb.sh
trap stop_xvfb EXIT
start_xvfb

ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

# CI also fuzzes each content reader for a minute (scripts/fuzz.sh) and plays every level under
# the sanitizers (scripts/sanitize.sh); a developer's run stays fast.
if [ "${CI:-}" = "true" ]; then
  ./scripts/fuzz.sh
  ./scripts/sanitize.sh
fi

# The long play (scripts/soak.sh: every level's solution in a loop for 30 minutes of game time)
# takes about 16 minutes on two cores, more than CI's budget leaves, so CI runs it only when
# CI_SOAK_SECONDS asks for some game time; the suite above has its short form.
if [ "${CI:-}" = "true" ] && [ "${CI_SOAK_SECONDS:-0}" != "0" ]; then
  SOAK_SECONDS="$CI_SOAK_SECONDS" ./scripts/soak.sh
fi
