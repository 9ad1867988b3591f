#!/usr/bin/env bash
# Every level of every set auto-played with many seeds: per set and level the share of seeds
# cleared within five minutes of game time and the mean frames run. Any other end than "cleared"
# or "not cleared" (a sanitizer report, an internal check line, a crash) fails the soak.
#   bash code/runner/soak.sh [BUILD_DIR [SEEDS [LEVELS]]]     (JOBS=n runs n at once)
set -uo pipefail
build=${1:-build/test}
seeds=${2:-20}
levels=${3:-20}
jobs=${JOBS:-4}
runner="$build/code/runner/korvane-run"
[ -x "$runner" ] || { echo "no $runner; build it first" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

one() {  # set level seed
  local f="$out/$1-$2-$3"
  # Five minutes of play plus the frames the skip to the level takes.
  "$runner" --no-draw --quiet --autoplay --difficulty "$1" --level "$2" --seed "$3" \
    --until "cleared:$2|gameover" --frames $((18000 + 400 * $2)) --state "$f.json" >"$f.out" 2>&1
  echo $? >"$f.rc"
}
export -f one
export runner out
for set in easy medium hard; do
  for level in $(seq 1 "$levels"); do
    for seed in $(seq 1 "$seeds"); do echo "$set $level $seed"; done
  done
done | xargs -P "$jobs" -n 3 bash -c 'one "$@"' _

python3 - "$out" "$seeds" "$levels" <<'PY'
import json, os, sys
out, seeds, levels = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
bad = []
print("| set | level | enemies | cleared | mean frames | mean level time (s) |")
print("|---|---|---|---|---|---|")
for s in ("easy", "medium", "hard"):
    for lv in range(1, levels + 1):
        cleared, frames, times, enemies = 0, [], [], 0
        for seed in range(1, seeds + 1):
            f = os.path.join(out, f"{s}-{lv}-{seed}")
            rc = int(open(f + ".rc").read())
            text = open(f + ".out").read()
            if rc not in (0, 3) or "ERROR: AddressSanitizer" in text or "runtime error" in text:
                bad.append((s, lv, seed, rc, text.strip().splitlines()[-3:]))
                continue
            st = json.load(open(f + ".json"))
            frames.append(st["frames"])
            level = st.get("level") or {}
            if st.get("top_window") == "LevelComplete" and level.get("number") == lv:
                cleared += 1
                times.append(level.get("time", 0))
            enemies = max(enemies, len(level.get("enemies", [])))
        mean = sum(frames) / len(frames) if frames else 0
        mt = sum(times) / len(times) if times else 0
        print(f"| {s} | {lv} | {enemies} | {cleared}/{seeds} | {mean:.0f} | {mt:.1f} |")
for b in bad:
    print("FAILED:", *b)
sys.exit(1 if bad else 0)
PY
