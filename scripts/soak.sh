#!/usr/bin/env bash
# The long play: one game plays every listed level's solution over and over for SOAK_SECONDS
# (1800) seconds of game time, in whole loops, and checks that each level start holds the same
# listed objects, open sounds and GL textures and buffers as before, and that the resident memory
# after the last loop is within 2 MB of what it was after the first. Prints a row for every level
# start and the memory after each loop. Installs and builds first, like test.sh; without a
# display it runs under a virtual X server of its own, stopped again afterwards.
# Usage: scripts/soak.sh            SOAK_SECONDS=600 scripts/soak.sh    SOAK_LEVELS=A,B scripts/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export TESSEL_SOAK_SECONDS="${SOAK_SECONDS:-1800}"
export TESSEL_SOAK_LEVELS="${SOAK_LEVELS:-all}"

. ./scripts/xvfb.sh
trap stop_xvfb EXIT
start_xvfb

echo "soak: ${TESSEL_SOAK_SECONDS} s of game time over ${TESSEL_SOAK_LEVELS} levels"
start=$(date +%s)
rc=0
(cd bin && ../build/soak_test --gtest_color=no) || rc=$?
echo "soak: $(( $(date +%s) - start )) s of wall time, exit status $rc"
exit "$rc"
