#!/usr/bin/env bash
# Installs what building and playing need (only what is missing), builds the game alone in build-play/
# (no tests, benchmarks or packaging: ./test.sh builds those) and starts it. Arguments go to the program
# (see --help). Without a display it runs the self-playing demo headless and prints what happened.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
tolvane_install_packages "${TOLVANE_PLAY_PACKAGES[@]}"
dir="$TOLVANE_ROOT/build-play"
[ -x "$dir/tolvane" ] || echo "Building Tolvane (first time, about a minute)..."
tolvane_build "$dir" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF -DTOLVANE_INSTALL=OFF
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ ${#args[@]} -eq 0 ]; then
  echo "No display found: running the self-playing demo headless for 10 simulated minutes."
  args=(--headless --autoplay --seconds 600)
fi
exec "$dir/tolvane" "${args[@]}"
