#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 120 s):
#   bash scripts/fuzz.sh [seconds] [target-name...]
# The committed seeds in tests/fuzz/corpus/<name>/ are read; new inputs go to build/fuzz/corpus/<name>/
# (copy a worthwhile one into the committed corpus by hand); crashes land in build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${1:-120}
shift || true
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*_fuzz.cpp; do n=$(basename "$f" _fuzz.cpp); targets+=("$n"); done
fi
for n in "${targets[@]}"; do
  mkdir -p "tests/fuzz/corpus/$n" "$build/corpus/$n" "$build/crashes/$n"
  echo "== $n for ${seconds}s"
  "$build/tests/fuzz/${n}_fuzzer" -max_total_time="$seconds" -artifact_prefix="$build/crashes/$n/" \
    "$build/corpus/$n" "tests/fuzz/corpus/$n"
done
