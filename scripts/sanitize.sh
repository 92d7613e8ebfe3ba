#!/usr/bin/env bash
# Plays every level of the campaign under AddressSanitizer (with its LeakSanitizer) and
# UndefinedBehaviorSanitizer. Builds only the playthrough tests, with g++ at -O1 and line tables,
# into build-asan/, and runs them through ctest: one process per level, as the normal test run
# does. Any report - a memory error, a leak at exit, undefined behaviour - fails that level's test.
# Leaks that system libraries keep for the whole process are suppressed, library by library, in
# tests/sanitize/lsan.supp. Without a display it starts a virtual X server, stopped afterwards.
# Usage: scripts/sanitize.sh [ctest arguments], e.g. scripts/sanitize.sh -R FirstSteps
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
out="$root/build-asan"

if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake -S . -B "$out" -DCMAKE_CXX_COMPILER="${SANITIZE_CXX:-g++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTESSEL_SANITIZE=ON \
    -DTESSEL_BUILD_TESTS=ON -DTESSEL_BUILD_BENCH=OFF -DTESSEL_FUZZ=OFF >/dev/null
fi
cmake --build "$out" --target playthrough_test -j"$jobs"

# Every report ends the process with a failing status; none is only printed. Options given by the
# caller come last and so win.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
  for s in llvm-symbolizer llvm-symbolizer-14 /usr/lib/llvm-14/bin/llvm-symbolizer; do
    if command -v "$s" >/dev/null; then export ASAN_SYMBOLIZER_PATH="$(command -v "$s")"; break; fi
  done
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Mesa's software renderer rasterises on threads of its own (one per core), which are still
# running when the process exits. LeakSanitizer's tracer stops every thread at exit to scan it,
# and once crashed doing so with those threads alive ("LeakSanitizer has encountered a fatal
# error", after a level was won). Rendering on the calling thread leaves it fewer threads to stop.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"

. ./scripts/xvfb.sh
trap stop_xvfb EXIT
start_xvfb

ctest --test-dir "$out" -L '^playthrough_test$' --output-on-failure -j"$jobs" --timeout 1200 "$@"
