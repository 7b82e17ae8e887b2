#!/usr/bin/env bash
# A contact sheet of the twenty group looks, from the game itself: one level ("Corridor", 1-3: walls
# and pins) played in a 540x960 window on a private Xvfb once per theme (a copy of the data with
# that level's theme swapped), its own --screenshot taken after a tap has started play and while a
# pull made with real pointer events is held (so the aim line, the force arrow, the ball count and
# the pins can be judged on every look), then the shots tiled with their theme names into OUT
# (default build/artifacts/themes.png).
# Usage: tools/art/theme_sheet.sh [BUILD_DIR] [OUT]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$root/${1:-build}/carom"
out="${2:-$root/build/artifacts/themes.png}"
level=1-3
[ -x "$bin" ] || { echo "theme_sheet: $bin not built (run make)" >&2; exit 1; }
command -v montage >/dev/null || { echo "theme_sheet: needs ImageMagick's montage" >&2; exit 1; }
work="$(mktemp -d)"
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb=$!  # this script's own server, never another one on the machine
read -r display <&3
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$display"
cp -r "$root/data" "$work/data"
file="$work/data/Prefabs/Level/Level_${level/-/_}.json"
themes=$(python3 -c "import sys; sys.path.insert(0, '$root/tools/levels'); import level_builder; print(' '.join(level_builder.THEMES))")
shots=()
for theme in $themes; do
  python3 - "$file" "$theme" <<'PY'
import json, sys
path, theme = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
for c in doc["root"]["components"]:
    if c["type"] == "LevelTheme":
        c["Theme"] = "Themes/" + theme
json.dump(doc, open(path, "w"), indent=1)
PY
  shot="$work/$theme.png"
  "$bin" --data "$work/data" --save-dir "$work/save-$theme" --size 540x960 --seed 7 --level "$level" --frames 330 \
    --screenshot "$shot" 2>/dev/null &
  pid=$!
  win=""
  for _ in $(seq 50); do
    win=$(xdotool search --pid "$pid" --name '^Carom$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
  done
  sleep 2
  xdotool mousemove --window "$win" 270 705 click 1
  sleep 1.5
  # Pull down and to the left from below the ball: the aim goes up and to the right.
  xdotool mousemove --window "$win" 300 760 mousedown 1
  for step in $(seq 1 12); do xdotool mousemove --window "$win" $((300 - step * 5)) $((760 + step * 9)); sleep 0.03; done
  wait "$pid"
  xdotool mouseup 1 || true
  shots+=(-label "$theme" "$shot")
done
mkdir -p "$(dirname "$out")"
montage "${shots[@]}" -tile 10x2 -geometry 270x480+6+6 -font DejaVu-Sans -pointsize 18 -background '#20242c' -fill white "$out"
echo "wrote $out"
