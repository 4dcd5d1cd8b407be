#!/usr/bin/env bash
# Installs the Debian packages the project needs (only the missing ones) and configures and builds a
# build tree. Sourced by play.sh, test.sh and .ci/run.
set -euo pipefail

# What building and playing need (play.sh installs only these).
TOLVANE_PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev
  libopenal-dev libsndfile1-dev libvorbis-dev
  libssl-dev
  libutfcpp-dev nlohmann-json3-dev libcli11-dev libspdlog-dev
  libfontconfig-dev fonts-dejavu-core
)
# What the manual page and the Debian package need besides (package.sh installs these and the above).
TOLVANE_PACKAGE_PACKAGES=(help2man file dpkg-dev)
# Everything: the above, and what the tests, benchmarks, format check, screenshots and the checks of the
# package need.
TOLVANE_PACKAGES=(
  "${TOLVANE_PLAY_PACKAGES[@]}"
  "${TOLVANE_PACKAGE_PACKAGES[@]}"
  git openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format xvfb xauth xdotool openbox x11-utils imagemagick
  clang libclang-rt-14-dev
  appstream desktop-file-utils lintian devscripts
  valgrind time
)

# tolvane_install_packages [package...]: installs those of the packages (default: all of TOLVANE_PACKAGES)
# that are missing.
tolvane_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${TOLVANE_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "These packages are missing and I am not root and have no sudo: ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tolvane_build DIR [cmake args...]: configures (once) and builds DIR with all cores.
tolvane_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$TOLVANE_ROOT" -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}

TOLVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
