#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under ASan and UBSan into build-fuzz/ and
# runs each for FUZZ_SECONDS (60) seconds, seeded with the shipped content files of Assets/, after
# replaying the inputs earlier runs found (tests/fuzz/regressions/<target>/, one file each).
# Fails when a target finds a crash, a hang, a memory error or a reader failure that does not
# name its file; the input that did it is kept in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [target ...]   (default: every *_fuzz target)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds="${FUZZ_SECONDS:-60}"
jobs=$(nproc 2>/dev/null || echo 2)
out="$root/build-fuzz"

cxx="${FUZZ_CXX:-}"
if [ -z "$cxx" ]; then
  for c in clang++-14 clang++; do
    if command -v "$c" >/dev/null; then cxx=$(command -v "$c"); break; fi
  done
fi
if [ -z "$cxx" ]; then echo "fuzz.sh: no clang++ found" >&2; exit 1; fi

if [ ! -f "$out/CMakeCache.txt" ]; then
  # -O1 with line tables: quick to build on a small CI machine, and reports still name the lines.
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_CXX_COMPILER="$cxx" -DTESSEL_FUZZ=ON -DTESSEL_BUILD_TESTS=OFF -DTESSEL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$out" --target tessel_fuzzers -j"$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

# Seeds: the shipped files each reader reads, copied fresh on every run.
seed_files() {
  case "$1" in
    archetype_fuzz) ls Assets/Objects/*.json 2>/dev/null || true ;;
    # The archetypes with a bitmap-font text, and the cards the shipped pop-ups show.
    font_fuzz) grep -l '"fillType": *"Text"' Assets/Objects/*.json 2>/dev/null || true ;;
    popup_card_fuzz)
      grep -rhoE '"Filename": *"[^"]*"' Assets/Objects Assets/Levels 2>/dev/null | sed -E 's/.*"([^"]*)"$/\1/' |
        sort -u | while read -r n; do [ -f "Assets/Objects/${n}Object.json" ] && echo "Assets/Objects/${n}Object.json"; done ||
        true ;;
    level_fuzz) ls Assets/Levels/*.json 2>/dev/null | grep -v '/LevelList\.json$' || true ;;
    level_list_fuzz) ls Assets/Levels/LevelList.json 2>/dev/null || true ;;
    sound_list_fuzz) ls Assets/Sounds/SoundList.json 2>/dev/null || true ;;
    save_data_fuzz) ;;
    # The small shipped pictures; the large ones only slow each run.
    picture_fuzz) find Assets/Pictures -name '*.png' -size -24k 2>/dev/null | sort | head -20 || true ;;
  esac
}

# The dictionary: fixed tokens, every key the game looks up, the names of the shipped archetypes.
dict="$out/content.dict"
{
  cat tests/fuzz/content.dict
  grep -rhoE '\["[A-Za-z0-9_ ]+"\]' src | sed -E 's/^\["(.*)"\]$/"\\"\1\\""/' | sort -u
  for f in Assets/Objects/*Object.json; do
    [ -e "$f" ] || continue
    n=$(basename "$f" Object.json)
    echo "\"\\\"$n\\\"\""
  done
} > "$dict"

mkdir -p "$out/findings" "$out/logs"
export LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# AddressSanitizer keeps the call stack of every allocation it has seen, for ever, and its quick
# unwinder reads garbage frames through the system's JSON library (built without frame pointers),
# so nearly every stack is new: over a long run that store alone outgrew the 2 GiB limit (level
# list, 850,000 runs, 24 MiB of heap in use). Long runs keep two frames of each allocation, which
# stays flat (420 MiB after 650,000 runs); the minute of CI keeps the full stacks its leak
# suppressions are matched against.
if [ "$seconds" -gt 600 ]; then
  export ASAN_OPTIONS="malloc_context_size=2${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi
run_target() {
  local t="$1"
  local seeds="$out/seeds/$t" corpus="$out/corpus/$t"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  local f
  for f in $(seed_files "$t"); do cp "$f" "$seeds/"; done
  if [ "$t" = save_data_fuzz ]; then
    # No save file ships; a game that completed a few levels and remapped two keys writes this.
    printf '%s\n' '{' '  "Button Controls" : [ 32, 97, 100, 0, 1, 0, 2, 107, 114, 5 ],' \
      '  "Levels" : [ { "Score" : 120, "Time" : 83.5 }, null, { "Score" : 0, "Time" : 12.25 } ],' \
      '  "Top" : 3' '}' > "$seeds/save.data"
  fi
  # Counted per input: a few seconds is a hang for files this size.
  local rc=0 regressions=()
  [ -d "tests/fuzz/regressions/$t" ] && regressions=("$root/tests/fuzz/regressions/$t")
  "$out/tests/fuzz/$t" "$corpus" "$seeds" "${regressions[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$dict" -artifact_prefix="$out/findings/$t-" -print_final_stats=1 -close_fd_mask=1 \
    >"$out/logs/$t.log" 2>&1 || rc=$?
  echo "$rc" > "$out/logs/$t.rc"
}

for t in "${targets[@]}"; do
  if [ ! -x "$out/tests/fuzz/$t" ]; then echo "fuzz.sh: no target $t" >&2; exit 1; fi
done
# All at once: each target still gets its full time, and a small CI machine is done in one go.
for t in "${targets[@]}"; do
  rm -f "$out/logs/$t.rc"
  run_target "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  log="$out/logs/$t.log"
  if [ "$(cat "$out/logs/$t.rc" 2>/dev/null)" = 0 ]; then status=ok; else status=FAILED; failed+=("$t"); fi
  execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  rate=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  units=$(grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' "$log" | tail -1 || true)
  echo "fuzz $t: $status, ${seconds}s, $execs runs ($rate/s), ${cov:-cov: ?}, ${units:-corp: ?}"
  if [ "$status" = FAILED ]; then
    grep -E 'FUZZ FINDING|ERROR: |SUMMARY: |runtime error|Test unit written' "$log" | head -20 || true
    tail -40 "$log"
  fi
done

echo "fuzz: $(( ${#targets[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}; inputs are in $out/findings/" >&2
  exit 1
fi
