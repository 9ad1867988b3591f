#!/usr/bin/env bash
# korvane-run as a program: help, refused arguments, a short run and its summary line.
set -u
run=$1
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$run" --help >"$tmp/help" 2>&1 || fail "--help exits $?"
grep -q -- "--autoplay" "$tmp/help" || fail "--help does not list the options"

for args in "--bogus" "--frames" "--frames -3" "--seed x" "--dt 0" "--difficulty extreme" "--shot 5" \
            "--shot 5:a.png --no-draw" "--until nowhere --frames 1" "--script $tmp/missing.txt"; do
  # shellcheck disable=SC2086
  "$run" $args >"$tmp/out" 2>&1
  rc=$?
  [ "$rc" = 2 ] || fail "'$args' exits $rc, not 2: $(cat "$tmp/out")"
done

"$run" --no-draw --frames 30 --state "$tmp/state.json" --user "$tmp/user" 2>"$tmp/err"
rc=$?
[ "$rc" = 0 ] || fail "a short run exits $rc: $(cat "$tmp/err")"
grep -q '"frames": 30,' "$tmp/state.json" || fail "the state file does not count 30 frames"
grep -Eq "30 frames in .* frames/s" "$tmp/err" || fail "no summary line: $(cat "$tmp/err")"
[ -f "$tmp/user/tessel.log" ] || fail "no log in the user folder"

"$run" --no-draw --frames 30 --until gameover --user "$tmp/user" 2>"$tmp/err"
rc=$?
[ "$rc" = 3 ] || fail "an unreached --until exits $rc, not 3"
echo ok
