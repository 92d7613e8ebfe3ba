#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and runs the whole test suite.
# Without a display it runs the tests under a virtual X server, stopped again afterwards;
# sound tests use SDL's dummy driver unless another one is chosen.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs=$(nproc 2>/dev/null || echo 2)

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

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

ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

# CI also fuzzes each content reader for a minute (scripts/fuzz.sh); a developer's run stays fast.
if [ "${CI:-}" = "true" ]; then
  ./scripts/fuzz.sh
fi
