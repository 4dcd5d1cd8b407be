#!/usr/bin/env bash
# Makes the screenshots in docs/: headless ones through --screenshot (the replays are in docs/shots/),
# and a session in a real window under Xvfb driven by xdotool clicks: start a game, play, lose, restart.
# Usage: docs/make-screenshots.sh [build dir]   (default: build). Needs Xvfb, xdotool, ImageMagick and
# openssl. The played-in save (coins, a best score, two upgrades, the tutorial done) is enciphered with
# openssl from the build's settings so that every run draws the same pictures.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build}"
bin="$build/tolvane"
[ -x "$bin" ] || { echo "make-screenshots.sh: $bin not found; build the tolvane target first" >&2; exit 1; }
for tool in Xvfb xdotool import convert openssl; do
  command -v "$tool" >/dev/null || { echo "make-screenshots.sh: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The played-in save, stored as the game stores it.
setting() { sed -n "s/.*$1 = \"\(.*\)\";/\1/p" "$build/generated/BuildSettings.h"; }
record='{"isRestart":0,"isFirstPlay":0,"isTutorOn":0,"isSoundsOn":1,"isMusicOn":1,"HighScore":23,"Coins":3200,'
record+='"BestCombo":7,"BestPerfect":9,"MostCombo":7,"MostPerfect":9,"MostSkipped":1,"Level_Jump":2,"Level_Move":1,'
record+='"Level_Dura":0,"Level_Cmul":0,"Level_Pmul":0,"AdLastRun":0,"AdisCharUpg":0,"AdCharUpgTime":0}'
mkdir -p "$work/played"
cipher="$(printf '%s' "$(printf 'p%.0s' {1..32})$(setting kSaveMarker){32}$record$(printf 's%.0s' {1..32})" |
  openssl enc -e -aes-256-ecb -base64 -A -K "$(printf '%s' "$(setting kSaveKey)" | od -An -tx1 | tr -d ' \n')")"
printf '{"TolvaneData":"%s"}' "$cipher" >"$work/played/store.json"
copy() { rm -rf "$work/$1" && cp -r "$work/played" "$work/$1" && echo "$work/$1"; }

shot() {  # shot NAME DATA-DIR FRAME [options...]
  local name=$1 data=$2 frame=$3
  shift 3
  "$bin" --headless --no-ads --data-dir "$data" --screenshot "$here/$name.png" --at-frame "$frame" "$@" >/dev/null
  echo "docs/$name.png"
}

# A first launch: the home page over the world, and the world alone.
shot home "$work/first" 40
shot world "$work/first" 40 --screenshot-world
# A game in flight, a game lost, the upgrades page.
shot play "$(copy p)" 240 --input "$here/shots/play.replay"
shot gameover "$(copy g)" 1000 --input "$here/shots/gameover.replay"
shot upgrades "$(copy u)" 90 --input "$here/shots/upgrades.replay"

# The windowed program under Xvfb, played with the mouse. Pixels are the window's, origin top left.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
"$bin" --mute --no-ads --seconds 30 --data-dir "$(copy w)" --state-out "$work/window.json" >/dev/null 2>&1 &
game_pid=$!
window="$(xdotool search --sync --name '^Tolvane$' | head -1)"
grab() { sleep "$2" && import -window "$window" "$work/$1.png"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
grab w1-home 1.5
click 270 378  # PLAY
grab w2-play 3
# A weak slide: press on the field, drag 60 left and 150 down, let go. It falls short into the sea.
xdotool mousemove --window "$window" 270 480 mousedown 1 sleep 0.2 mousemove --window "$window" 210 630 sleep 0.15 mouseup 1
grab w3-flight 0.6
grab w4-gameover 12
click 270 665  # PLAY AGAIN
grab w5-restart 2
wait "$game_pid" || true
game_pid=""
convert "$work"/w*.png -resize 50% +append "$here/window-session.png"
echo "docs/window-session.png"
python3 - "$work/window.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
ok = s["run"]["games"] == 1 and s["page"] == "GamePlay"
print(f"window session: {s['run']['games']} game lost, then page {s['page']}" + ("" if ok else " (unexpected)"))
sys.exit(0 if ok else 1)
PY
