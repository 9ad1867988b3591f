#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers, and runs them headless; arguments go to
# Google Benchmark (e.g. --benchmark_filter=Sprites).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_SANITIZE=OFF -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON
cmake --build "$build" -j 8 --target tessel_bench
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
# Without arguments: five repetitions of every case, medians and spread only.
if [ $# -eq 0 ]; then set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; fi
exec "$build/benchmarks/tessel_bench" "$@"
