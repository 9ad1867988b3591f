#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers, and runs them headless; arguments go to
# Google Benchmark (e.g. --benchmark_filter=Sprites).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_SANITIZE=OFF -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON
cmake --build "$build" -j 6 --target tessel_bench
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
# Without arguments: each family in its own process (the sprite frames keep one graphics server
# for the whole run, the particle cases make and drop devices of their own), five interleaved
# repetitions of every case (so load changes hit both sides alike), medians and spread only.
if [ $# -eq 0 ]; then
  common=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
  "$build/benchmarks/tessel_bench" --benchmark_filter='^(Engine|Raw)_' "${common[@]}"
  exec "$build/benchmarks/tessel_bench" --benchmark_filter='^BM_' "${common[@]}"
fi
exec "$build/benchmarks/tessel_bench" "$@"
