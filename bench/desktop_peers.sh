#!/usr/bin/env bash
# Windowed figures of Carom against two peer games (Debian's neverputt and neverball), measured in
# one run on one private Xvfb with the same software GL driver, so that the ratios are fair:
#   - time to first window: from the process start until its first window is mapped (polled every
#     5 ms plus one xdotool start, a few ms; at 20 ms the steps hid differences of that size);
#   - private memory: anonymous resident memory (smaps_rollup "Anonymous") 3 s after the window,
#     idling in the game's first screen (its menu);
#   - CPU while idling in that menu for 5 s, and (Carom only) CPU over 5 s of play.
# Usage: bench/desktop_peers.sh CAROM_BINARY   (peers that are not installed are skipped)
set -uo pipefail

CAROM=${1:?usage: desktop_peers.sh CAROM_BINARY}
IDLE_SECONDS=${IDLE_SECONDS:-5}
WORK=$(mktemp -d /tmp/carom-peers.XXXXXX)
trap 'kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"' EXIT

for d in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then DISPLAY_NUM=$d; break; fi
done
Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUM" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

clk=$(getconf CLK_TCK)
now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
anon_kb() { awk '/^Anonymous:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }

# measure NAME CPU_LABEL COMMAND... : prints one line of figures; the program is killed afterwards.
measure() {
  local name=$1 label=$2
  shift 2
  local home="$WORK/$name-home"
  mkdir -p "$home"
  local t0 pid first=""
  t0=$(now_ms)
  HOME="$home" "$@" >"$WORK/$name.out" 2>&1 &
  pid=$!
  for _ in $(seq 2400); do
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then first=$(($(now_ms) - t0)); break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  if [ -z "$first" ]; then
    echo "$name: no window (see its output below)"
    tail -3 "$WORK/$name.out"
    kill "$pid" 2>/dev/null
    return
  fi
  sleep 3
  local anon c0 c1
  anon=$(anon_kb "$pid")
  c0=$(cpu_ticks "$pid")
  sleep "$IDLE_SECONDS"
  c1=$(cpu_ticks "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v n="$name" -v f="$first" -v a="$anon" -v c=$((c1 - c0)) -v hz="$clk" -v s="$IDLE_SECONDS" -v l="$label" \
    'BEGIN { printf "%-22s first window %5d ms   private anon %6.1f MB   %s CPU %.2f s in %d s (%.2f cores)\n", n, f, a / 1024, l, c / hz, s, c / hz / s }'
}

echo "Windowed under Xvfb ($DISPLAY), software GL; each row is one process."
measure "carom (menu)" idle "$CAROM" --save-dir "$WORK/carom-save"
measure "carom (play)" play "$CAROM" --autoplay --levels 30 --save-dir "$WORK/carom-play"
for peer in neverputt neverball; do
  if [ -x "/usr/games/$peer" ]; then
    measure "$peer (menu)" idle "/usr/games/$peer"
  else
    echo "$peer: not installed (apt-get install $peer to compare)"
  fi
done
