#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 120 s):
#   bash scripts/fuzz.sh [seconds] [target-name...]
# The committed seeds in tests/fuzz/corpus/<name>/ are read; new inputs go to build/fuzz/corpus/<name>/
# (copy a worthwhile one into the committed corpus by hand); crashes and hangs land in
# build/fuzz/crashes/<name>/, each target's output in build/fuzz/logs/<name>.log.
# A single input running longer than FUZZ_TIMEOUT seconds (default 5) fails the run like a crash.
# FUZZ_JOBS targets run at once (default 1); the script fails when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${1:-120}
shift || true
timeout=${FUZZ_TIMEOUT:-5}
jobs=${FUZZ_JOBS:-1}
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*_fuzz.cpp; do n=$(basename "$f" _fuzz.cpp); targets+=("$n"); done
fi

mkdir -p "$build/logs"
run() {
  local n=$1
  mkdir -p "tests/fuzz/corpus/$n" "$build/corpus/$n" "$build/crashes/$n"
  "$build/tests/fuzz/${n}_fuzzer" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$n/" "$build/corpus/$n" "tests/fuzz/corpus/$n" >"$build/logs/$n.log" 2>&1
}
report() {
  local n=$1 status=$2 execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$n.log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "== $n: ${execs:-?} runs in ${seconds}s, nothing found"
  else
    echo "== $n: FAILED (exit $status) after ${execs:-?} runs; see $build/logs/$n.log and $build/crashes/$n/"
    tail -n 30 "$build/logs/$n.log"
  fi
}

failed=()
declare -A pids=()
finish() {  # waits for one running target and reports it
  local done_pid status=0 n
  wait -n -p done_pid "${!pids[@]}" || status=$?
  n=${pids[$done_pid]}
  unset "pids[$done_pid]"
  report "$n" "$status"
  [ "$status" -eq 0 ] || failed+=("$n")
}
for n in "${targets[@]}"; do
  while [ ${#pids[@]} -ge "$jobs" ]; do finish; done
  echo "== $n for ${seconds}s (timeout ${timeout}s per input)"
  run "$n" &
  pids[$!]=$n
done
while [ ${#pids[@]} -gt 0 ]; do finish; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]}"
  exit 1
fi
