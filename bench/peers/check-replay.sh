#!/usr/bin/env bash
# Checks that the drawing peer is honest: replaying the game's captured frame, drawing everything or
# skipping off-screen draws and rendering the labels from the font itself, it makes the game's picture
# pixel for pixel (the PNGs are byte-identical).
# Usage: check-replay.sh TOLVANE_MEASURE TOLVANE_PEER_DRAW
set -euo pipefail
measure=$1
peer=$2
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$measure" capture-draw "$dir" >/dev/null
for mode in all skip; do
  PEER_PNG="$dir/$mode.png" "$peer" "$dir" "$mode" 1 >/dev/null
  if ! cmp -s "$dir/frame.png" "$dir/$mode.png"; then
    echo "the peer's '$mode' replay differs from the game's frame" >&2
    exit 1
  fi
done
echo "the peer's replays match the game's frame"
