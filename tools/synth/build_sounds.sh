#!/usr/bin/env bash
# Regenerates every sound asset from tools/synth/recipes/: effects as 44.1 kHz 16-bit mono WAV in
# data/Sounds/, background tracks as 44.1 kHz stereo Ogg Vorbis in data/Music/ (rendered to WAV,
# then encoded with sox). Rendering is seeded, so a rebuild gives the same audio.
# Usage: tools/synth/build_sounds.sh [recipe-name ...]   (default: all recipes)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

command -v sox >/dev/null || { echo "build_sounds: sox is required (scripts/install-deps.sh installs it)" >&2; exit 1; }
mkdir -p "$root/data/Sounds" "$root/data/Music"

if [ $# -gt 0 ]; then
  recipes=()
  for n in "$@"; do recipes+=("$here/recipes/$n.json"); done
else
  recipes=("$here"/recipes/*.json)
fi

render() {
  local recipe="$1" name kind
  name="$(basename "$recipe" .json)"
  kind="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["kind"])' "$recipe")"
  python3 "$here/synth.py" "$recipe" "$tmp/$name.wav"
  if [ "$kind" = music ]; then
    # -R: a fixed Ogg stream serial number, so a rebuild gives the same bytes, not only the same audio.
    sox -R "$tmp/$name.wav" -C 3 "$root/data/Music/$name.ogg"
    echo "data/Music/$name.ogg"
  else
    cp "$tmp/$name.wav" "$root/data/Sounds/$name.wav"
    echo "data/Sounds/$name.wav"
  fi
}

pids=()
for r in "${recipes[@]}"; do
  render "$r" &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
