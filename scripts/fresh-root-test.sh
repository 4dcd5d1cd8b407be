#!/usr/bin/env bash
# The README's routes on a machine that has never seen the project: makes a new minimal Debian 12 root
# (debootstrap, from the Debian mirror apt uses here), copies the clean source tree in and runs inside it,
# as a newcomer types them, ./play.sh (the headless demo), ./package.sh with the package installed by
# apt-get, and web/build.sh. Prints each route's closing line and time (their whole output is kept in
# build-fresh-root/); exits non-zero when one fails.
#
# The root is made once and kept as a tarball in $TOLVANE_FRESH_CACHE (default ~/.cache/tolvane-fresh-root),
# named after its list of packages; downloaded .deb files are kept there too. Everything else (apt's lists,
# the builds, the browser build's source packages and libraries) starts from nothing on every run.
# Needs root (debootstrap, chroot, mounts).
#
#   scripts/fresh-root-test.sh [ROUTE...]    routes: play package web webtest (default: the first three)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUITE=bookworm
VARIANT=minbase
CACHE="${TOLVANE_FRESH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane-fresh-root}"
routes=("$@")
[ ${#routes[@]} -gt 0 ] || routes=(play package web)

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-root: needs root (debootstrap, chroot and mounts)" >&2
  exit 1
fi
source "$ROOT/scripts/setup.sh"
tolvane_install_packages debootstrap

# The first URI of apt's own sources that serves SUITE (deb822 files first, then one-line entries).
apt_uri_for() {
  local suite="$1" f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
      /(^|\n)Types:[^\n]*deb( |$|\n)/ {
        uri = ""; ok = 0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { split($i, w, " "); uri = w[2] }
          if ($i ~ /^Suites:/) { n = split($i, w, " "); for (j = 2; j <= n; j++) if (w[j] == suite) ok = 1 }
        }
        if (ok && uri != "") { print uri; exit }
      }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '$1 == "deb" { sub(/ \[[^]]*\]/, ""); if ($3 == suite) { print $2; exit } }' "$f"
  done
}
MIRROR="$(apt_uri_for "$SUITE" | head -n 1)"
SECURITY="$(apt_uri_for "$SUITE-security" | head -n 1)"
MIRROR="${MIRROR:-http://deb.debian.org/debian}"
SECURITY="${SECURITY:-http://deb.debian.org/debian-security}"

mkdir -p "$CACHE/archives/partial"
# One run at a time: the cache is shared.
exec 9>"$CACHE/lock"
flock 9

work="$(mktemp -d "${TMPDIR:-/var/tmp}/tolvane-fresh-root.XXXXXX")"
root="$work/root"
mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}" || true
  done
  # Never delete through a mount that is still there.
  if grep -qF " $work/" /proc/self/mounts; then
    echo "fresh-root: mounts remain under $work; left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The tarball is named after the packages debootstrap would install today: a change in the list makes a
# new root.
debootstrap --print-debs --variant="$VARIANT" "$SUITE" "$work/list" "$MIRROR" >"$work/packages" 2>"$work/list.log" || {
  tail -n 20 "$work/list.log" >&2
  exit 1
}
rm -rf --one-file-system "$work/list"
key="$( (printf '%s\n' "$SUITE" "$VARIANT" "$MIRROR" && tr ' ' '\n' <"$work/packages" | sort) | sha256sum | cut -c1-16)"
tarball="$CACHE/$SUITE-$VARIANT-$key.tar.gz"

if [ ! -f "$tarball" ]; then
  echo "== Making a $SUITE $VARIANT root from $MIRROR (kept as $tarball)"
  start=$SECONDS
  debootstrap --variant="$VARIANT" --cache-dir="$CACHE/archives" "$SUITE" "$root" "$MIRROR" >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log" >&2
    exit 1
  }
  tar -C "$root" --numeric-owner -czf "$tarball.tmp" .
  mv "$tarball.tmp" "$tarball"
  find "$CACHE" -maxdepth 1 -name "$SUITE-$VARIANT-*.tar.gz" ! -name "${tarball##*/}" -delete
  rm -rf --one-file-system "$root"
  echo "   made in $((SECONDS - start)) s"
fi
mkdir "$root"
tar -C "$root" --numeric-owner -xzf "$tarball"

# The suites a Debian 12 machine gets from its installer, in the same one-line form.
cat >"$root/etc/apt/sources.list" <<EOF
deb $MIRROR $SUITE main
deb $MIRROR $SUITE-updates main
deb $SECURITY $SUITE-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# apt keeps what it downloads (a minimal root may be set up to throw it away).
rm -f "$root/etc/apt/apt.conf.d/docker-clean"

bind() {
  mkdir -p "$2"
  mount --bind "$1" "$2"
  mounts+=("$2")
}
mount -t proc proc "$root/proc"
mounts+=("$root/proc")
bind /dev "$root/dev"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mounts+=("$root/dev/pts")
mount -t tmpfs tmpfs "$root/dev/shm"
mounts+=("$root/dev/shm")
mount -t sysfs sysfs "$root/sys"
mounts+=("$root/sys")
bind "$CACHE/archives" "$root/var/cache/apt/archives"

echo "== Copying the clean source tree into the root"
mkdir -p "$root/root/tolvane"
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf -) |
    tar -C "$root/root/tolvane" -xf -
else
  tar -C "$ROOT" --exclude='./build*' -cf - . | tar -C "$root/root/tolvane" -xf -
fi

# in_root COMMAND: runs COMMAND in the source tree inside the root, with a newcomer's plain environment.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/tolvane && $1"
}

# Each route's whole output is kept in the tree, outside the root.
LOGS="$ROOT/build-fresh-root"
mkdir -p "$LOGS"
status=0
summary=()
# route NAME PATTERN COMMAND: runs COMMAND; it passes when it succeeds and its output has a line matching
# PATTERN (its closing line).
route() {
  local name="$1" pattern="$2" command="$3" log="$LOGS/$1.log" start=$SECONDS rc=0
  echo "== Route $name: $command"
  in_root "$command" >"$log" 2>&1 || rc=$?
  local took=$((SECONDS - start)) line
  line="$(grep -E "$pattern" "$log" | tail -n 1 || true)"
  if [ "$rc" -eq 0 ] && [ -n "$line" ]; then
    echo "   $line"
    summary+=("$name ($took s): $line")
  else
    tail -n 40 "$log" | sed 's/^/   /'
    echo "   (all of it in $log)"
    summary+=("$name ($took s): FAILED (exit $rc)${line:+; $line}")
    status=1
  fi
}

for r in "${routes[@]}"; do
  case "$r" in
    play) route play 'landings' './play.sh' ;;
    package)
      route package 'package: .*tolvane_.*\.deb' \
        './package.sh && apt-get install -y -qq ./build-deb/tolvane_*.deb && tolvane --version'
      ;;
    web) route web '^web: dist .* bytes' 'web/build.sh' ;;
    webtest) route webtest '^[0-9]+ passed, 0 failed' 'web/test.sh' ;;
    *)
      echo "fresh-root: unknown route $r (play, package, web, webtest)" >&2
      exit 2
      ;;
  esac
done

# The kept downloads lose what the archive no longer has (known once apt has read the archive's lists).
if compgen -G "$root/var/lib/apt/lists/*_Packages*" >/dev/null; then
  in_root "apt-get autoclean -qq" >/dev/null 2>&1 || true
fi
echo "== On a fresh $SUITE root:"
printf '   %s\n' "${summary[@]}"
exit $status
