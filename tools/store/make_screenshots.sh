#!/usr/bin/env bash
# Takes the store screenshots that the AppStream metainfo lists (dist/screenshots/*.png) from the
# game itself: the built binary in a 540x960 window on a private Xvfb, its own --screenshot of the
# last frame. "level.png" is play begun with a tap, "aim.png" holds a pull made with real pointer events while that frame is drawn.
# Usage: tools/store/make_screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$root/${1:-build}/carom"
out="$root/dist/screenshots"
[ -x "$bin" ] || { echo "make_screenshots: $bin not built (run make)" >&2; exit 1; }
mkdir -p "$out"
save="$(mktemp -d)"
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
read -r display <&3
xvfb=$(pgrep -n -x Xvfb)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$save"' EXIT
export DISPLAY=":$display"

shoot() {  # shoot NAME LEVEL FRAMES tap|drag: a tap starts play from the home screen
  local name=$1 level=$2 frames=$3 drag=$4
  "$bin" --save-dir "$save/$name" --size 540x960 --seed 7 --level "$level" --frames "$frames" \
    --screenshot "$out/$name.png" 2>/dev/null &
  local pid=$!
  local win=""
  for _ in $(seq 50); do
    win=$(xdotool search --pid "$pid" --name '^Carom$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
  done
  sleep 2
  if [ "$drag" = tap ]; then
    xdotool mousemove --window "$win" 270 705 click 1
  else
    # Pull down and to the left from below the ball: the shot goes up and to the right.
    xdotool mousemove --window "$win" 300 760 mousedown 1
    for step in $(seq 1 12); do xdotool mousemove --window "$win" $((300 - step * 6)) $((760 + step * 10)); sleep 0.03; done
  fi
  wait "$pid"
  [ "$drag" = drag ] && xdotool mouseup 1 || true
  echo "wrote $out/$name.png"
}

shoot level 2-3 300 tap
shoot aim 1-2 420 drag
