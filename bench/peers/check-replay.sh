#!/usr/bin/env bash
# Checks that the drawing peer is honest: replaying the game's captured frame, drawing everything or
# skipping off-screen draws, rendering the labels from the font and rasterising the art itself, it makes
# the game's picture pixel for pixel (the PNGs are byte-identical); and replaying the 600 live frames the
# same way, it makes each of the game's frames (their hashes are equal).
# Usage: check-replay.sh TOLVANE_MEASURE TOLVANE_PEER_DRAW
set -euo pipefail
measure=$1
peer=$2
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/one"
"$measure" capture-draw "$dir/one" >/dev/null
for mode in all skip; do
  PEER_PNG="$dir/one/$mode.png" "$peer" "$dir/one" "$mode" 1 >/dev/null
  if ! cmp -s "$dir/one/frame.png" "$dir/one/$mode.png"; then
    echo "the peer's '$mode' replay differs from the game's frame" >&2
    exit 1
  fi
done
mkdir -p "$dir/live"
"$measure" capture-live "$dir/live" >/dev/null
PEER_HASHES="$dir/live/skip.txt" "$peer" "$dir/live" skip 600 >/dev/null
if ! cmp -s "$dir/live/hashes.txt" "$dir/live/skip.txt"; then
  echo "the peer's live replay differs from the game's frames from frame $(cmp "$dir/live/hashes.txt" \
    "$dir/live/skip.txt" | awk '{print $NF - 1}')" >&2
  exit 1
fi
echo "the peer's replays match the game's frames"
