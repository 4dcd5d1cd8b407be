#!/usr/bin/env bash
# Builds the browser version (web/build.sh) and plays it in Debian's Chromium, headless, driven by
# playwright-core from npm: the page loads, draws its first frame, unlocks sound on a tap, scores a
# replayed slide, keeps the best score over a reload (IndexedDB), lets the bot play a minute, and prints
# no console error. Exits non-zero when a check fails.
set -euo pipefail
source "$(dirname "$0")/common.sh"

PLAYWRIGHT_VERSION=1.66.1

web_install_packages
if ! command -v npm >/dev/null; then TOLVANE_WEB_PACKAGES=(npm) web_install_packages; fi
build_start=$SECONDS
"$TOLVANE_ROOT/web/build.sh"
echo "web: build took $((SECONDS - build_start)) s"

# playwright-core drives the Chromium already on the machine (its own browser download is not used).
node_dir="$TOLVANE_WEB_CACHE/node"
if [ "$(node -p "require('$node_dir/node_modules/playwright-core/package.json').version" 2>/dev/null)" != \
  "$PLAYWRIGHT_VERSION" ]; then
  mkdir -p "$node_dir"
  npm install --prefix "$node_dir" --no-audit --no-fund --silent "playwright-core@$PLAYWRIGHT_VERSION"
fi

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A save with the tutorial done, enciphered as the game stores it, with the build's own settings.
setting() { sed -n "s/.*$1 = \"\(.*\)\";/\1/p" "$TOLVANE_WEB_BUILD/game/generated/BuildSettings.h"; }
record='{"isRestart":0,"isFirstPlay":0,"isTutorOn":0,"isSoundsOn":1,"isMusicOn":1,"HighScore":0,"Coins":0,'
record+='"BestCombo":0,"BestPerfect":0,"MostCombo":0,"MostPerfect":0,"MostSkipped":0,"Level_Jump":0,"Level_Move":0,'
record+='"Level_Dura":0,"Level_Cmul":0,"Level_Pmul":0,"AdLastRun":0,"AdisCharUpg":0,"AdCharUpgTime":0}'
cipher="$(printf '%s' "$(printf 'p%.0s' {1..32})$(setting kSaveMarker){32}$record$(printf 's%.0s' {1..32})" |
  openssl enc -e -aes-256-ecb -base64 -A -K "$(printf '%s' "$(setting kSaveKey)" | od -An -tx1 | tr -d ' \n')")"
printf '{"TolvaneData":"%s"}' "$cipher" >"$work/store.json"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$TOLVANE_ROOT/web/serve.sh" --port "$port" >"$work/serve.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

out="$TOLVANE_WEB_BUILD/test"
mkdir -p "$out"
echo "== Testing the browser build in Chromium"
NODE_PATH="$node_dir/node_modules:$NODE_PATH" TOLVANE_CHROMIUM="$(command -v chromium)" \
  node "$TOLVANE_ROOT/web/test.js" "http://127.0.0.1:$port/" "$work/store.json" "$out"
