#!/usr/bin/env bash
# Installs what building the game and its Debian package need (only what is missing), builds the package
# in build-deb/ (the game alone, Release, for /usr: no tests or benchmarks) and says where it is.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
tolvane_install_packages "${TOLVANE_PLAY_PACKAGES[@]}" "${TOLVANE_PACKAGE_PACKAGES[@]}"
dir="$TOLVANE_ROOT/build-deb"
tolvane_build "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF
rm -f "$dir"/tolvane_*.deb
(cd "$dir" && cpack -G DEB >cpack.log) || {
  cat "$dir/cpack.log" >&2
  exit 1
}
deb="$(ls "$dir"/tolvane_*.deb)"
deb="${deb#"$PWD"/}"
echo "Install it with: sudo apt-get install ./$deb"
echo "package: $deb"
