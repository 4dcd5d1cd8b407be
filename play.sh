#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the program (see --help).
# Without a display it runs the self-playing demo headless and prints what happened.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
tolvane_install_packages
tolvane_build "$TOLVANE_ROOT/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ ${#args[@]} -eq 0 ]; then
  echo "No display found: running the self-playing demo headless for 10 simulated minutes."
  args=(--headless --autoplay --seconds 600)
fi
exec "$TOLVANE_ROOT/build/tolvane" "${args[@]}"
