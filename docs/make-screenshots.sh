#!/usr/bin/env bash
# Makes the screenshots in docs/: headless ones through --screenshot (the replays are in docs/shots/),
# and two sessions in a real window under Xvfb: one driven by xdotool clicks (start a game, play, lose,
# restart), one by xdotool keys alone (the focus ring, a slide held with Space and Right, a pause).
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
store() {  # store DIR RECORD: the record enciphered into DIR/store.json
  mkdir -p "$1"
  local cipher
  cipher="$(printf '%s' "$(printf 'p%.0s' {1..32})$(setting kSaveMarker){32}$2$(printf 's%.0s' {1..32})" |
    openssl enc -e -aes-256-ecb -base64 -A -K "$(printf '%s' "$(setting kSaveKey)" | od -An -tx1 | tr -d ' \n')")"
  printf '{"TolvaneData":"%s"}' "$cipher" >"$1/store.json"
}
store "$work/played" "$record"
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
shot play "$(copy p)" 266 --input "$here/shots/play.replay"
shot gameover "$(copy g)" 1000 --input "$here/shots/gameover.replay"
shot upgrades "$(copy u)" 90 --input "$here/shots/upgrades.replay"
# The same pages in a 16:9 window: the portrait screen in the middle, more sea and sky beside it.
shot home-wide "$(copy hw)" 40 --window 1920x1080
shot upgrades-wide "$(copy uw)" 90 --window 1920x1080 --input "$here/shots/upgrades.replay"

# The signs a player reads, two moments side by side (ads run where they are the subject).
pair() {  # pair NAME DATA-A FRAME-A DATA-B FRAME-B [options...]: two moments side by side
  local name=$1 a=$2 fa=$3 b=$4 fb=$5
  shift 5
  "$bin" --headless --data-dir "$a" --screenshot "$work/a.png" --at-frame "$fa" "$@" >/dev/null
  "$bin" --headless --data-dir "$b" --screenshot "$work/b.png" --at-frame "$fb" "$@" >/dev/null
  convert "$work/a.png" "$work/b.png" +append -resize 75% "$here/$name.png"
  echo "docs/$name.png"
}
# The +600 video on the home page: the video's progress, then the balance with its "+600".
pair sign-coins "$(copy c1)" 420 "$(copy c2)" 548 --ads-fill 1 --input "$here/shots/coins.replay"
# No video anywhere: the dimmed +600 saying so, and the continue offer saying so before it runs out.
pair sign-no-video "$(copy n1)" 80 "$(copy n2)" 750 --no-ads --input "$here/shots/no-video.replay"
# The boost running: its countdown on the home page and in the offer's place at the game over.
boosted="${record/\"AdisCharUpg\":0,\"AdCharUpgTime\":0/\"AdisCharUpg\":1,\"AdCharUpgTime\":$(($(date +%s) - 100))}"
store "$work/b1" "$boosted"
store "$work/b2" "$boosted"
pair sign-boost "$work/b1" 20 "$work/b2" 1000 --no-ads --input "$here/shots/gameover.replay"
# The upgrades: MAX on the finished one, and a refused purchase shaking with its price in red.
finished="${record/\"Level_Jump\":2/\"Level_Jump\":5}"
store "$work/u1" "$finished"
store "$work/u2" "$finished"
pair sign-upgrades "$work/u1" 70 "$work/u2" 86 --no-ads --input "$here/shots/refused.replay"
# In play: before and after M, with the mute sign; the score over a cloud with its rim and shadow.
pair sign-play "$(copy s1)" 140 "$(copy s2)" 230 --no-ads --input "$here/shots/mute.replay"
# The aim with its golden charge behind the guide arrow, close up.
"$bin" --headless --no-ads --autoplay --seed 1 --data-dir "$(copy s3)" --screenshot "$work/aim.png" --at-frame 148 >/dev/null
convert "$work/aim.png" -crop 270x320+150+330 +repage -resize 150% "$here/sign-aim.png"
echo "docs/sign-aim.png"
# Coaching after the lesson of a first launch, in a portrait and a 16:9 window: the arrow lit while a
# release throws, the sign for a slide let go in the air, the hint at rest, the rubber at its last jump.
for size in 540x960 1920x1080; do
  for moment in lit:906 sign:920 hint:900 wear:1044; do
    rm -rf "$work/coach"
    "$bin" --headless --no-ads --data-dir "$work/coach" --window "$size" --input "$here/shots/coaching-${moment%%:*}.replay" \
      --screenshot "$work/coach-${moment%%:*}-$size.png" --at-frame "${moment##*:}" >/dev/null
  done
done
convert "$work"/coach-{lit,sign,hint,wear}-540x960.png +append -resize 50% "$here/sign-coaching.png"
convert \( "$work"/coach-{lit,sign}-1920x1080.png +append \) \( "$work"/coach-{hint,wear}-1920x1080.png +append \) \
  -append -resize 35% "$here/sign-coaching-wide.png"
echo "docs/sign-coaching.png docs/sign-coaching-wide.png"

# The lesson of a first launch at its four pauses: hold, let go, lean the arrow, let go.
lesson=()
for frame in 50 195 395 595; do
  "$bin" --headless --no-ads --data-dir "$work/t$frame" --input "$here/shots/tutorial.replay" \
    --screenshot "$work/tutorial-$frame.png" --at-frame "$frame" >/dev/null
  lesson+=("$work/tutorial-$frame.png")
done
convert "${lesson[@]}" +append -resize 50% "$here/tutorial.png"
echo "docs/tutorial.png"

# The focus ring of keys and pads on every page with buttons, each reached by keys alone (the gameplay
# page has none: there the keys hold the finger).
focus=()
for page in home:60 upgrades:60 statistics:60 settings:60 pause:130 continue:820 gameover:1000; do
  name="${page%%:*}"
  "$bin" --headless --no-ads --data-dir "$(copy "f-$name")" --input "$here/shots/focus-$name.replay" \
    --screenshot "$work/focus-$name.png" --at-frame "${page##*:}" >/dev/null
  focus+=("$work/focus-$name.png")
done
convert "${focus[@]}" +append -resize 50% "$here/focus-ring.png"
echo "docs/focus-ring.png"

# The windowed program under Xvfb, played with the mouse. Pixels are the window's, origin top left.
# TOLVANE_DISPLAY (a number) puts Xvfb on that display; otherwise it picks a free one.
if [ -n "${TOLVANE_DISPLAY:-}" ]; then
  Xvfb ":$TOLVANE_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  echo "$TOLVANE_DISPLAY" >"$work/display"
  sleep 1
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
fi
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# Its own settings folder, and the window's size given, so nothing of a player's own is read or written.
XDG_CONFIG_HOME="$work/config" "$bin" --mute --no-ads --seconds 30 --window 540x960 --data-dir "$(copy w)" \
  --state-out "$work/window.json" >/dev/null 2>&1 &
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

# The same window played with the keys alone: the focus moved to UPGRADES and opened, Escape back, PLAY,
# Space held with Right for half a second (the full tilt), a landing, Escape to pause and to resume.
XDG_CONFIG_HOME="$work/config" "$bin" --mute --no-ads --seconds 30 --window 540x960 --data-dir "$(copy k)" \
  --state-out "$work/keys.json" >/dev/null 2>&1 &
game_pid=$!
window="$(xdotool search --sync --name '^Tolvane$' | head -1)"
key() { xdotool key --window "$window" "$1" && sleep "$2"; }
grab k1-home 1.5
key Down 0.2
key Down 0.2
grab k2-focus 0
key Return 0.8
grab k3-upgrades 0
key Escape 0.8
key Return 3
xdotool keydown --window "$window" space sleep 0.05 keydown --window "$window" Right
grab k4-aim 0.45
sleep 0.15
xdotool keyup --window "$window" Right sleep 0.05 keyup --window "$window" space
grab k5-flight 0.5
grab k6-landed 2.5
key Escape 0.5
grab k7-paused 0
key Escape 0.5
wait "$game_pid" || true
game_pid=""
convert "$work"/k*.png -resize 50% +append "$here/window-keys.png"
echo "docs/window-keys.png"

python3 - "$work/window.json" "$work/keys.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
ok = s["run"]["games"] == 1 and s["page"] == "GamePlay"
print(f"window session: {s['run']['games']} game lost, then page {s['page']}" + ("" if ok else " (unexpected)"))
k = json.load(open(sys.argv[2]))
keys_ok = k["run"]["landings"] == 1 and k["score"] == 1 and k["page"] == "GamePlay"
print(f"keys session: {k['run']['landings']} landing, score {k['score']}, page {k['page']}"
      + ("" if keys_ok else " (unexpected)"))
sys.exit(0 if ok and keys_ok else 1)
PY
