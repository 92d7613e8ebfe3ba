#!/usr/bin/env bash
# Makes the replay of every level's solution, Assets/Solutions/<Level>.txt, from its step list
# tools/solutions/<Level>.steps, by playing the built game (build/make_solutions) with it. With
# level names as arguments, only those. Runs under a virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
maker="$root/build/make_solutions"
if [ ! -x "$maker" ]; then
  echo "build the game first (cmake --build build --target make_solutions)" >&2
  exit 1
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
run=()
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a); fi

if [ $# -gt 0 ]; then levels=("$@"); else
  levels=()
  for steps in tools/solutions/*.steps; do levels+=("$(basename "$steps" .steps)"); done
fi
status=0
cd bin
for level in "${levels[@]}"; do
  "${run[@]}" "$maker" "$root/tools/solutions/$level.steps" "$root/Assets/Solutions/$level.txt" || status=1
done
exit $status
