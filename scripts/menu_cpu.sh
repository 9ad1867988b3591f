#!/usr/bin/env bash
# Measures the game's processor use and frame rate in the main menu under Xvfb (vertical sync
# off, the default): the executable runs past its loading screen, then for the given seconds.
# Frames are counted by a small preloaded library around SDL_RenderPresent.
# Usage: scripts/menu_cpu.sh <korvane executable> [seconds, default 10]
set -euo pipefail
exe=$(readlink -f "$1")
seconds=${2:-10}
work=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/count.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <signal.h>
static unsigned long presents;
void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  ++presents;
  real(renderer);
}
// SIGUSR1 appends the count so far to $KORVANE_PRESENTS_FILE.
static void report(int sig) {
  (void)sig;
  const char* out = getenv("KORVANE_PRESENTS_FILE");
  FILE* f = out ? fopen(out, "a") : NULL;
  if (f) { fprintf(f, "%lu\n", presents); fclose(f); }
}
__attribute__((constructor)) static void start(void) { signal(SIGUSR1, report); }
C
cc -shared -fPIC -O2 -o "$work/count.so" "$work/count.c" -ldl

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work
export ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 KORVANE_PRESENTS_FILE=$work/presents
LD_PRELOAD=$work/count.so "$exe" >/dev/null 2>&1 &
game=$!
sleep 6  # the loading screen lasts at least four seconds
# The whole process, and its main thread alone (the game loop; the others are the renderer's and
# the audio's).
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
mainticks() { awk '{print $14 + $15}' "/proc/$game/task/$game/stat"; }
hz=$(getconf CLK_TCK)
kill -USR1 "$game"
m0=$(mainticks)
t0=$(ticks)
w0=$(date +%s.%N)
sleep "$seconds"
kill -USR1 "$game"
m1=$(mainticks)
t1=$(ticks)
w1=$(date +%s.%N)
sleep 0.2
kill -TERM "$game"
wait "$game" || true
game=
f0=$(sed -n 1p "$work/presents")
f1=$(sed -n 2p "$work/presents")
awk -v t0="$t0" -v t1="$t1" -v m0="$m0" -v m1="$m1" -v hz="$hz" -v w0="$w0" -v w1="$w1" -v f0="$f0" -v f1="$f1" 'BEGIN {
  s = w1 - w0
  printf "cpu: %.1f %% of one core (main thread %.1f %%), %.1f frames/s over %.1f s\n",
         100 * (t1 - t0) / hz / s, 100 * (m1 - m0) / hz / s, (f1 - f0) / s, s }'
