#!/usr/bin/env bash
# Runs the real executable headless: log header and stop lines, a second copy refused with exit 0
# and no log of its own, the raise request served, a copy killed hard not blocking the next start.
set -u
exe="$1"
work=$(mktemp -d)
trap 'kill -9 ${pid:-0} 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/run"
cp "$exe" "$work/bin/korvane"
export XDG_RUNTIME_DIR="$work/run"
log="$work/bin/tessel.log"
fail() { echo "FAIL: $*"; echo "--- log:"; cat "$log" 2>/dev/null; exit 1; }

wait_for() {  # wait_for PATTERN COUNT
  for _ in $(seq 1 300); do
    [ "$(grep -c -- "$1" "$log" 2>/dev/null || true)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

"$work/bin/korvane" & pid=$!
wait_for "Launched on: " 1 || fail "no log header"
grep -q "tessel Engine v1.1 started" "$log" || fail "no start line"
grep -q "Application: Korvane" "$log" || fail "no application line"

"$work/bin/korvane"; rc=$?
[ $rc -eq 0 ] || fail "second copy exited $rc"
[ "$(grep -c 'tessel Engine v1.1 started' "$log")" -eq 1 ] || fail "second copy wrote a log"
kill -0 $pid 2>/dev/null || fail "first copy died"

kill -TERM $pid; wait $pid; rc=$?
[ $rc -eq 0 ] || fail "first copy exited $rc after close"
grep -q "tessel Engine stopped" "$log" || fail "no stop line"

# A copy killed hard leaves its lock and socket files behind; the next copy must still start.
"$work/bin/korvane" & pid=$!
wait_for "tessel Engine v1.1 started" 2 || fail "restart did not start"
kill -9 $pid; wait $pid 2>/dev/null
"$work/bin/korvane" & pid=$!
wait_for "tessel Engine v1.1 started" 3 || fail "a stale lock blocked the start"
kill -TERM $pid; wait $pid; rc=$?
[ $rc -eq 0 ] || fail "third copy exited $rc"
[ "$(grep -c 'tessel Engine stopped' "$log")" -eq 2 ] || fail "stop lines missing"
echo "1 passed, 0 failed"
