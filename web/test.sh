#!/usr/bin/env bash
# Builds the browser version (web/build.sh) and plays it in Debian's Chromium, headless, driven by
# playwright-core from npm (web/test.js lists the checks: the first visit's size and time on a slow
# network, installability, offline play, two tabs, full screen, touch on a phone, the tutorial and the
# bot), then prints the frame's cost as the page's own timer measures it, with WebGL and in software, with
# the download sizes and the load time (web/frame-cost.js; figures, not checks). Exits non-zero when a
# check fails.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The newest playwright-core that still runs on Debian 12's own Node 18.
PLAYWRIGHT_VERSION=1.61.1

# A Node from elsewhere (NodeSource's) brings an npm of its own, which Debian's npm cannot be installed beside.
test_packages=("${TOLVANE_WEB_TEST_PACKAGES[@]}")
command -v npm >/dev/null || test_packages+=(npm)
web_install_packages "${test_packages[@]}"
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

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$TOLVANE_ROOT/web/serve.sh" --port "$port" "$TOLVANE_WEB_BUILD/dist" >"$work/serve.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

echo "web: testing with Node $(node --version) and playwright-core $PLAYWRIGHT_VERSION"
out="$TOLVANE_WEB_BUILD/test"
mkdir -p "$out"
echo "== Testing the browser build in Chromium"
status=0
NODE_PATH="$node_dir/node_modules:$NODE_PATH" TOLVANE_CHROMIUM="$(command -v chromium)" \
  TOLVANE_WEB_DIST="$TOLVANE_WEB_BUILD/dist" \
  node "$TOLVANE_ROOT/web/test.js" "http://127.0.0.1:$port/" "$out" || status=$?
echo "== The frame's cost in Chromium (printed, not checked)"
NODE_PATH="$node_dir/node_modules:$NODE_PATH" TOLVANE_CHROMIUM="$(command -v chromium)" \
  node "$TOLVANE_ROOT/web/frame-cost.js" "http://127.0.0.1:$port/" || status=$?
exit "$status"
