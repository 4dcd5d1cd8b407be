#!/usr/bin/env bash
# Shared by the web scripts: where things live, the Debian packages they need, and Debian's source
# packages. Sourced, never run.

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
# Libraries built for the browser are kept here between runs, outside the clone.
TOLVANE_WEB_CACHE="${TOLVANE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane-web}"
TOLVANE_WEB_BUILD="${TOLVANE_WEB_BUILD:-$TOLVANE_ROOT/build-web}"
TOLVANE_WEB_JOBS="${TOLVANE_WEB_JOBS:-$(nproc)}"
# Node from outside Debian does not look in Debian's module folder, where emscripten's acorn lives.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# What the browser build needs besides the game's own build (its sound synthesiser runs natively, and the
# header-only libraries and the font come from the same packages; fonttools cuts the font), and what its
# test needs on top.
TOLVANE_WEB_PACKAGES=(emscripten ninja-build dpkg-dev python3-fonttools)
TOLVANE_WEB_TEST_PACKAGES=(chromium python3)

web_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# web_install_packages [package...]: installs what the browser build needs and the packages named, only
# those missing.
web_install_packages() {
  tolvane_install_packages "${TOLVANE_PLAY_PACKAGES[@]}" "${TOLVANE_WEB_PACKAGES[@]}" "$@"
}

# The machine's own Debian (or Ubuntu) suites as deb-src entries, in a sources file of their own.
TOLVANE_DEB_SRC=/etc/apt/sources.list.d/tolvane-deb-src.sources

web_write_deb_src() {
  local f
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$TOLVANE_DEB_SRC" ] || continue
      # Each stanza of binary packages from a Debian or Ubuntu archive, as the same stanza for sources.
      awk 'BEGIN { RS = ""; FS = "\n" }
        /(^|\n)Types:[^\n]*deb( |$|\n)/ && /(^|\n)URIs:[^\n]*(debian|ubuntu)/ {
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^#/ || $i ~ /^Enabled:/) continue
            if ($i ~ /^Types:/) $i = "Types: deb-src"
            print $i
          }
          print ""
        }' "$f"
    done
    # One-line entries from sources.list, if the machine still has them.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" && /(debian|ubuntu)/ {
          $1 = ""; opts = ""
          if ($2 ~ /^\[/) { while ($2 !~ /\]$/) { opts = opts " " $2; $2 = ""; $0 = $0 } opts = opts " " $2; $2 = "" }
          n = split($0, w, " "); uri = w[1]; suite = w[2]; comps = ""
          for (i = 3; i <= n; i++) comps = comps " " w[i]
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n\n", uri, suite, comps
        }' "$f"
    done
  } >"$1"
}

# Makes sure apt can fetch Debian's source packages, adding the deb-src entries when there are none.
web_enable_sources() {
  if apt-cache showsrc --only-source libsdl2 2>/dev/null | grep -q '^Version:'; then return 0; fi
  local tmp
  tmp=$(mktemp)
  web_write_deb_src "$tmp"
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    echo "web: found no Debian or Ubuntu archive in apt's sources to take source packages from" >&2
    return 1
  fi
  echo "Adding source package entries: $TOLVANE_DEB_SRC"
  web_sudo install -m 0644 "$tmp" "$TOLVANE_DEB_SRC"
  rm -f "$tmp"
  web_sudo apt-get update -qq
}

# The versions of a source package that apt knows, newest first.
web_source_versions() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u -V -r
}

# Unpacks the newest source package that can be had (a mirror may lack the newest) once into the
# cache and prints its folder, named <package>-<version>.
web_fetch_source() {
  local pkg="$1" version dir work log
  log=$(mktemp)
  for version in $(web_source_versions "$pkg"); do
    dir="$TOLVANE_WEB_CACHE/src/$pkg-$version"
    if [ -f "$dir/.unpacked" ]; then
      rm -f "$log"
      echo "$dir"
      return 0
    fi
    work="$TOLVANE_WEB_CACHE/src/.fetch-$pkg"
    rm -rf "$work" "$dir"
    mkdir -p "$work"
    if (cd "$work" && apt-get source -qq "$pkg=$version") >>"$log" 2>&1; then
      mv "$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$dir"
      rm -rf "$work" "$log"
      touch "$dir/.unpacked"
      echo "$dir"
      return 0
    fi
    rm -rf "$work"
  done
  echo "web: could not fetch the source package $pkg:" >&2
  grep -v unsandboxed "$log" >&2
  rm -f "$log"
  return 1
}
