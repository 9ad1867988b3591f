#!/usr/bin/env bash
# Installs the build into a staging prefix (DESTDIR), checks the installed files, then starts the
# installed game headless with HOME and the XDG folders in a temporary folder and its data folder
# read-only: it must find its data, reach the game loop without a precache error or a missing
# picture, and write its log and the player's files there, nothing beside the executable. Ends
# with a Debian package built by cpack and its file list.
# Usage: install_test.sh <build dir>
set -u
build=$(cd "$1" && pwd)
id=org.korvane.Korvane
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
fail() {
  echo "FAIL: $*"
  for f in "$work"/install.log "$work"/user/state/korvane/tessel.log "$work"/run.out; do
    [ -f "$f" ] && { echo "--- $f"; tail -40 "$f"; }
  done
  exit 1
}

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || fail "cmake --install"
prefix="$work/stage/usr"
data="$prefix/share/games/korvane"

# The layout.
[ -x "$prefix/games/korvane" ] || fail "no executable in games/"
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/korvane.6 \
         share/games/korvane/images/properties.txt share/games/korvane/config/main.ini; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
[ -e "$data/parts" ] && fail "the build's fragment lists were installed"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
for s in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png"
  [ -f "$icon" ] || fail "missing icon $s"
  [ "$(png_size "$icon")" = "${s}x${s}" ] || fail "icon $s is $(png_size "$icon")"
done
# The cache outputs are shipped made: the read-only folder needs none at the first start.
while read -r out _; do
  [ -n "$out" ] || continue
  [ -s "$data/images/$out" ] || fail "cache output $out not shipped"
done <"$data/images/cache.txt"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }

# The run: data read-only, the player's folders empty, one shipped cache output cut short (as by
# a full disk): it cannot be made again there, so its colour picture stands in.
status="$data/images/Status.png"
truncate -s $(($(stat -c %s "$status") / 2)) "$status"
chmod -R a-w "$data"
mkdir -p "$work/user/home" "$work/user/run"
chmod 700 "$work/user/run"
runner=()
readonly_run=1
if [ "$(id -u)" -eq 0 ]; then
  # Root writes into read-only folders; the run must be another user's for the modes to count.
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    chown -R nobody "$work/user"
    runner=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
  else
    echo "SKIP (read-only part): running as root without setpriv or the user nobody"
    readonly_run=0
  fi
fi
before=$(ls -A "$prefix/games")
env HOME="$work/user/home" XDG_DATA_HOME="$work/user/data" XDG_STATE_HOME="$work/user/state" \
  XDG_CACHE_HOME="$work/user/cache" XDG_RUNTIME_DIR="$work/user/run" \
  "${runner[@]}" "$prefix/games/korvane" >"$work/run.out" 2>&1 &
pid=$!
log="$work/user/state/korvane/tessel.log"
# Past the loading screen (at least four seconds) into the game loop, then closed as by the
# window manager.
for _ in $(seq 1 100); do
  grep -q "Launched on: " "$log" 2>/dev/null && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
sleep 6
kill -0 $pid 2>/dev/null || fail "the game ended by itself"
kill -TERM $pid
wait $pid
rc=$?
pid=
[ $rc -eq 0 ] || fail "the game exited $rc"

[ -f "$log" ] || fail "no log in \$XDG_STATE_HOME/korvane/"
grep -q "tessel Engine stopped" "$log" || fail "no stop line"
for bad in "precache error" "Cannot find image" "Error load texture" "DevIL load error" "Cannot write" \
           "Error open file"; do
  grep -q "$bad" "$log" && fail "log says: $bad"
done
if [ $readonly_run -eq 1 ]; then
  grep -q "Cached:" "$log" && fail "the cache was made again at start"
  grep -qF "aCacheManager. Broken cache output, colour picture used: $status" "$log" ||
    fail "the cut output was not replaced by its colour picture"
else
  grep -qF "aCacheManager. Broken cache output prepared again: $status" "$log" || fail "the cut output was kept"
fi
fps=$(sed -n 's/.*aGraphServer. Average fps *\([0-9.]*\).*/\1/p' "$log")
awk -v f="${fps:-0}" 'BEGIN { exit !(f > 0) }' || fail "no frames drawn (average fps ${fps:-none})"
for f in settings.save profiles.save highscore.save; do
  [ -s "$work/user/data/korvane/$f" ] || fail "no $f in \$XDG_DATA_HOME/korvane/"
done
[ "$(stat -c %a "$work/user/data/korvane")" = 700 ] || fail "user data folder mode $(stat -c %a "$work/user/data/korvane")"
[ "$(ls -A "$prefix/games")" = "$before" ] || fail "files beside the executable: $(ls -A "$prefix/games")"
[ -e "$work/user/home/.local" ] && fail "wrote below HOME although the XDG folders were set"

# The Debian package.
if command -v dpkg-deb >/dev/null; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
    { grep -v "^-- Installing" "$work/cpack.log" | tail -30; fail "cpack -G DEB"; }
  deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "no .deb made"
  dpkg-deb -c "$deb" | awk '{print $6}' >"$work/deb.list"
  for f in ./usr/games/korvane ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
           ./usr/share/man/man6/korvane.6 ./usr/share/games/korvane/images/properties.txt \
           ./usr/share/games/korvane/images/Status.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
           ./usr/share/icons/hicolor/32x32/apps/$id.png; do
    grep -qxF "$f" "$work/deb.list" || fail "package lacks $f"
  done
  dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || fail "package depends on: $(dpkg-deb -f "$deb" Depends)"
else
  echo "SKIP (package): dpkg-deb not found"
fi
echo "install test passed"
