#!/usr/bin/env bash
# Writes the outputs a change that should not alter behaviour must leave byte-identical: the bot's state and
# standard output (seeds 1 to 3, 600 s), every replay in docs/shots (state at exit), and screenshots of the
# pages, of play in two window shapes and of the bot's frames. Fields that hold the wall clock are masked.
# Usage: scripts/identity.sh OUT-DIR [build dir]       writes the outputs into OUT-DIR
#        scripts/identity.sh --compare DIR-A DIR-B      lists what differs; exit 1 if anything does
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --compare DIR-A DIR-B" >&2; exit 2; }
  if diff -rq "$2" "$3"; then
    echo "identity: all $(ls "$2" | wc -l) outputs identical"
  else
    echo "identity: outputs differ"
    exit 1
  fi
  exit 0
fi

out="${1:?usage: $0 OUT-DIR [build dir]}"
build="${2:-$root/build}"
bin="$build/tolvane"
[ -x "$bin" ] || { echo "identity.sh: $bin not found; build the tolvane target first" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The wall clock reaches the record through the ad and boost times; nothing else in a run reads it.
mask() { sed -E 's/"(AdLastRun|AdCharUpgTime)":[ ]*"?-?[0-9]+"?/"\1":0/g' "$1" >"$1.masked" && mv "$1.masked" "$1"; }

for seed in 1 2 3; do
  "$bin" --headless --autoplay --no-ads --seed "$seed" --seconds 600 --data-dir "$work/bot$seed" \
    --state-out "$out/bot$seed.json" >"$out/bot$seed.stdout"
  mask "$out/bot$seed.json"
done
for replay in "$root"/docs/shots/*.replay; do
  name="$(basename "$replay" .replay)"
  "$bin" --headless --no-ads --seed 1 --frames 1200 --data-dir "$work/replay-$name" --input "$replay" \
    --state-out "$out/replay-$name.json" >/dev/null
  mask "$out/replay-$name.json"
done
shot() {  # shot NAME FRAME [options...]
  local name=$1 frame=$2
  shift 2
  "$bin" --headless --no-ads --seed 1 --data-dir "$work/shot-$name" --screenshot "$out/$name.png" \
    --at-frame "$frame" "$@" >/dev/null
}
shot home 40
shot world 40 --screenshot-world
shot world-tall 40 --screenshot-world --window 540x3000
shot home-1280x720 40 --window 1280x720
shot tutorial-400 400 --input "$root/docs/shots/tutorial.replay"
shot play-1280x720 400 --window 1280x720 --input "$root/docs/shots/tutorial.replay"
shot bot-1500 1500 --autoplay
shot bot-3000 3000 --autoplay
shot bot-3000-wide 3000 --autoplay --window 1920x1080
echo "identity: $(ls "$out" | wc -l) outputs in $out"
