#!/usr/bin/env bash
# A real window under Xvfb with a window manager (openbox), played with xdotool, for the window test
# (WindowSessionE2eTest.cpp), which prepares the save and checks what this prints and leaves behind.
#
# usage: window_session.sh PROGRAM DATA_DIR WORK_DIR
# Prints key=value lines; leaves WORK_DIR/state1.json (the first session's state dump), WORK_DIR/
# settings*.json (the settings file after each session) and WORK_DIR/stderr*.txt. Exits 77 when a tool
# is missing. The X display is $TOLVANE_DISPLAY when set (one session on it at a time), else a free one
# Xvfb picks.
set -euo pipefail
program=$1
data=$2
work=$3
for tool in Xvfb openbox xdotool xwininfo import compare convert; do
  command -v "$tool" >/dev/null || { echo "missing=$tool"; exit 77; }
done
# A display given by number is the same one for every run on the machine (two suites side by side): the
# sessions on it take turns, the whole script's length each.
if [ -n "${TOLVANE_DISPLAY:-}" ]; then
  exec 9>"/tmp/tolvane-display-$TOLVANE_DISPLAY.lock"
  flock -w 240 9 || { echo "error=display :$TOLVANE_DISPLAY stayed busy for 4 minutes"; exit 1; }
fi
export XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache"
settings="$XDG_CONFIG_HOME/tolvane/settings.json"
xpid="" wmpid="" gpid=""

stop_x() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  xpid="" wmpid="" gpid=""
}
trap stop_x EXIT

# start_x WxH: an X server of that size with openbox on it.
start_x() {
  if [ -n "${TOLVANE_DISPLAY:-}" ]; then
    export DISPLAY=":$TOLVANE_DISPLAY"
    Xvfb "$DISPLAY" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
  else
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "missing=a display from Xvfb -displayfd"; exit 77; }
    export DISPLAY=":$(head -n1 "$work/display")"
  fi
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  wmpid=$!
  sleep 1
}

# launch NAME [args]: starts the program and waits for its window.
launch() {
  local name=$1
  shift
  ALSOFT_DRIVERS=null "$program" --data-dir "$data" "$@" >"$work/stdout-$name.txt" 2>"$work/stderr-$name.txt" &
  gpid=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$gpid" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "error=no window for $name"; exit 1; }
  sleep 2.5
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
}

# quit NAME: closes the window as a player would (the window manager's close) and keeps the settings.
quit() {
  xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4 >/dev/null 2>&1 || true
  for _ in $(seq 50); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  kill "$gpid" 2>/dev/null || true
  wait "$gpid" 2>/dev/null || true
  gpid=""
  cp "$settings" "$work/settings-$1.json" 2>/dev/null || true
}

# geometry NAME: the window's inside, x y width height on the screen.
geometry() {
  local g
  g=$(xwininfo -id "$win" | awk -F: '/Absolute upper-left X/{x=$2} /Absolute upper-left Y/{y=$2} /Width/{w=$2} /Height/{h=$2} END{print x+0, y+0, w+0, h+0}')
  echo "$1=$g"
  read -r gx gy gw gh <<<"$g"
}

# click_ref X Y: a click at a point of the pages' 1080 x 1920 layout, given from the layout's centre
# (y up), in the window as it is now.
click_ref() {
  local scale px py
  scale=$(awk -v w="$gw" -v h="$gh" 'BEGIN{s=w/1080; if (h/1920 < s) s=h/1920; print s}')
  px=$(awk -v w="$gw" -v s="$scale" -v x="$1" 'BEGIN{printf "%d", w/2 + x*s}')
  py=$(awk -v h="$gh" -v s="$scale" -v y="$2" 'BEGIN{printf "%d", h/2 - y*s}')
  xdotool mousemove --window "$win" "$px" "$py" click 1
}

key() { xdotool key --window "$win" "$1"; }
shot() { import -window "$win" "$work/$1.png"; }

# 1. A 16:9 desktop: full screen on the home page, PLAY, pause, HOME (the scene reloads), full screen
#    off; the home page must look as it did before; then a full slide from rest lands (the test's save
#    has the upgrades that bring the next slingshot within reach of it).
start_x 1920x1080
launch first --state-out "$work/state1.json"
geometry window_first
shot home_before
key F11
sleep 1.5
geometry fullscreen_first
click_ref 0 200  # PLAY
sleep 1.5
key Escape
sleep 1
click_ref 0 -300  # HOME on the pause card
sleep 2.5
key F11
sleep 2
geometry window_after
shot home_after
# The lower half above the banner strip: slingshots, sea and buttons, without the clouds (laid out anew
# by the reload), the blinking prompt or the banner (which may have loaded in between).
for s in home_before home_after; do
  convert "$work/$s.png" -crop "${gw}x$((gh * 38 / 100))+0+$((gh / 2))" +repage "$work/$s-world.png"
done
echo "home_difference=$(compare -metric RMSE "$work/home_before-world.png" "$work/home_after-world.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')"
click_ref 0 200  # PLAY
sleep 5          # the character drops into its band and settles
# A full slide: press, drag 200 left and 150 down in a 540 x 960 window, let go.
read -r sx sy < <(awk -v w="$gw" -v h="$gh" 'BEGIN{printf "%d %d\n", w/2, h/2}')
read -r ex ey < <(awk -v w="$gw" -v h="$gh" 'BEGIN{printf "%d %d\n", w/2 - w*200/540, h/2 + h*150/960}')
xdotool mousemove --window "$win" "$sx" "$sy" mousedown 1
sleep 0.1
xdotool mousemove --window "$win" "$ex" "$ey"
sleep 0.1
xdotool mouseup 1
sleep 5
shot landed
quit first

# 2. The next launch opens where the window was; M and F11 are remembered.
launch second
geometry window_second
key m
key F11
sleep 1.5
quit second

# 3. It opens in full screen, muted; leaving full screen finds the window's place again.
launch third
geometry fullscreen_third
key F11
sleep 2
geometry window_third
quit third

# 4. A damaged settings file: one line of warning, and the file is written anew.
printf '{"window": {"x": "left"' >"$settings"
launch damaged
geometry window_damaged
quit damaged
stop_x

# 5. A small desktop: the first window fits it at the same shape.
rm -f "$settings"
start_x 1366x768
launch small
geometry window_small
quit small
echo "done=1"
