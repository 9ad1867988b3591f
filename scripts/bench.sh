#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them headless (not part of the tests):
#   bash scripts/bench.sh [google-benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON
cmake --build "$build" --target tessel_bench -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
"$build/bench/tessel_bench" "$@"
