#!/usr/bin/env bash
# Frames per second of wall time of the runner autoplaying: without drawing (goal 20 000, an hour
# of play in under 11 s) and drawn by the software renderer (goal 300). Use an optimised build
# without sanitizers:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF
#   cmake --build build/rel --target korvane-run && bash code/runner/bench.sh build/rel
set -euo pipefail
build=${1:-build/rel}
runner="$build/code/runner/korvane-run"
[ -x "$runner" ] || { echo "no $runner; build it first" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fps() { "$runner" "$@" 2>&1 | sed -n 's/.*(\([0-9]*\) frames\/s).*/\1/p' | tail -1; }
undrawn=$(fps --autoplay --no-draw --seed 1 --frames 216000)
drawn=$(fps --autoplay --seed 1 --frames 3000)
printf 'not drawn: %s frames/s (goal 20000)\ndrawn:     %s frames/s (goal 300)\n' "$undrawn" "$drawn"
[ "$undrawn" -ge 20000 ] && [ "$drawn" -ge 300 ]
