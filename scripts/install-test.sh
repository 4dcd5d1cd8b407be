#!/usr/bin/env bash
# The game as a user gets it. Builds a copy of the source tree (the game only, Release), installs it into
# a temporary prefix, deletes the copy and its build, and runs the installed program from another folder:
# it must find all its art and draw the same picture as REFERENCE (a tolvane built from the source tree),
# and without its art it must say so and fail. A second copy built in another folder must give the same
# program, byte for byte. Then it checks the desktop entry and its translations, the window's class under
# Xvfb, the AppStream metadata, the icons and the manual page, makes the .deb (left in build-package/),
# lists it, checks its hardening and checks it with lintian and, as root on CI, installs it with apt-get,
# runs it from /usr/bin and removes it again.
# Usage: scripts/install-test.sh [REFERENCE]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
REFERENCE="${1:+$(realpath "$1")}"
PACKAGES="$ROOT/build-package"
work="$(mktemp -d "${TMPDIR:-/tmp}/tolvane-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
ok() {
  echo "ok: $*"
  passed=$((passed + 1))
}
bad() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}
# run LOG COMMAND...: runs quietly into LOG; on failure shows its end and stops.
run() {
  local log="$1"
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "FAIL: $*"
    exit 1
  fi
}

# wm_class_check: the installed program's window, under an Xvfb of its own, has the class the desktop
# entry's StartupWMClass names, so that a desktop matches the window to its menu entry.
wm_class_check() {
  local want xpid="" gpid="" win="" got="" disp=""
  want="$(sed -n 's/^StartupWMClass=//p' "$prefix"/share/applications/*.desktop)"
  if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null || ! command -v xdotool >/dev/null; then
    bad "Xvfb, xprop and xdotool are needed to see the window's class"
    return
  fi
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] && disp=":$(head -n1 "$work/display")"
  if [ -n "$disp" ]; then
    DISPLAY="$disp" XDG_CONFIG_HOME="$work/config" ALSOFT_DRIVERS=null \
      "$prefix/bin/tolvane" --mute --data-dir "$work/data-window" >"$work/window.out" 2>&1 &
    gpid=$!
    for _ in $(seq 100); do
      win="$(DISPLAY="$disp" xdotool search --pid "$gpid" 2>/dev/null | head -n1 || true)"
      [ -n "$win" ] && break
      sleep 0.1
    done
  fi
  # WM_CLASS(STRING) = "instance", "class"
  if [ -n "$win" ]; then
    got="$(DISPLAY="$disp" xprop -id "$win" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p' || true)"
  fi
  if [ -n "$gpid" ]; then
    kill "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
  fi
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  echo "   window class: ${got:-none}; StartupWMClass: ${want:-none}"
  if [ -n "$got" ] && [ "$got" = "$want" ]; then
    ok "the window's class is the desktop entry's StartupWMClass ($want)"
  else
    bad "the window's class (${got:-no window}) is not the desktop entry's StartupWMClass (${want:-none})"
  fi
}

echo "== Copying the source tree"
mkdir "$work/src"
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf -) |
    tar -C "$work/src" -xf -
else
  tar -C "$ROOT" --exclude='./build*' -cf - . | tar -C "$work/src" -xf -
fi

echo "== Building it (Release, the game only), installing into a temporary prefix, packaging"
run "$work/configure.log" cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF \
  -DTOLVANE_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
run "$work/build.log" cmake --build "$work/build" -j "$(nproc)"
run "$work/install.log" cmake --install "$work/build" --prefix "$work/prefix"
run "$work/cpack.log" bash -c "cd '$work/build' && cpack -G DEB"
mkdir -p "$PACKAGES"
rm -f "$PACKAGES"/tolvane_*.deb
cp "$work/build"/tolvane_*.deb "$PACKAGES/"
deb="$(ls "$PACKAGES"/tolvane_*.deb)"

echo "== The same source built in another folder"
other="$work/another/folder"
mkdir -p "$other"
cp -a "$work/src" "$other/tolvane-source"
run "$work/configure-other.log" cmake -S "$other/tolvane-source" -B "$other/out" -DCMAKE_BUILD_TYPE=Release \
  -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
run "$work/build-other.log" cmake --build "$other/out" -j "$(nproc)" --target tolvane
if cmp "$work/build/tolvane" "$other/out/tolvane"; then
  ok "two builds in different folders give the same program, byte for byte"
else
  bad "the program differs with the folder it is built in"
fi
rm -rf "$work/src" "$work/build" "$work/another"
echo "   source copies and build trees deleted; package: $deb"

prefix="$work/prefix"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

echo "== The installed program, run from another folder"
status=0
"$prefix/bin/tolvane" --headless --data-dir "$work/data" --screenshot "$work/installed.png" --at-frame 120 \
  >"$work/installed.out" 2>"$work/installed.err" || status=$?
if [ "$status" -eq 0 ]; then ok "it runs (exit 0)"; else bad "it exited with $status: $(tail -n 3 "$work/installed.err")"; fi
# The log names every resource the program could not find or read.
"$prefix/bin/tolvane" --headless --log --frames 120 --data-dir "$work/data-log" >/dev/null 2>"$work/log.err" || true
if grep -E "Missing (sprite|material|sound)|Unreadable|could not be (drawn|read)" "$work/log.err"; then
  bad "it could not find or read some of its data (lines above)"
else
  ok "it found every sprite, material and sound it loads"
fi
if [ -n "$REFERENCE" ]; then
  "$REFERENCE" --headless --data-dir "$work/data-reference" --screenshot "$work/reference.png" --at-frame 120 \
    >/dev/null 2>&1 || true
  if cmp -s "$work/installed.png" "$work/reference.png"; then
    ok "its screenshot is the source tree's build's, pixel for pixel"
  else
    mkdir -p "$PACKAGES/shots"
    cp "$work/installed.png" "$work/reference.png" "$PACKAGES/shots/" 2>/dev/null || true
    bad "its screenshot differs from the source tree's build's (both kept in $PACKAGES/shots)"
  fi
fi

echo "== The installed program's window and its desktop entry"
wm_class_check

echo "== The installed program without its art"
if [ -d /usr/share/tolvane/Images ]; then
  echo "skipped: a Tolvane installed in /usr/share/tolvane would be found (its built-in data folder)"
else
  rm -rf "$prefix/share/tolvane/Images"
  status=0
  "$prefix/bin/tolvane" --headless --frames 10 --data-dir "$work/data" >"$work/noart.out" 2>"$work/noart.err" ||
    status=$?
  echo "   stderr: $(cat "$work/noart.err")"
  if [ "$status" -ne 0 ]; then ok "it exits with $status"; else bad "it exited 0 without its art"; fi
  if grep -q "art cannot be found" "$work/noart.err" && grep -qF "$prefix/share/tolvane" "$work/noart.err"; then
    ok "it says the art cannot be found, and where it looked"
  else
    bad "no clear message on standard error"
  fi
fi

echo "== Desktop entry, AppStream metadata, icons, manual page"
desktop="$(ls "$prefix"/share/applications/*.desktop)"
id="$(basename "$desktop" .desktop)"
if desktop-file-validate "$desktop"; then ok "desktop-file-validate $id.desktop"; else bad "desktop-file-validate"; fi
untranslated=()
for key in Name GenericName Comment Keywords; do
  for lang in fr de es it pt; do grep -q "^$key\[$lang\]=." "$desktop" || untranslated+=("$key[$lang]"); done
done
if [ ${#untranslated[@]} -eq 0 ]; then
  ok "the entry's name, generic name, comment and keywords in French, German, Spanish, Italian and Portuguese"
else
  bad "the desktop entry lacks ${untranslated[*]}"
fi
if appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml"; then
  ok "appstreamcli validate $id.metainfo.xml"
else
  bad "appstreamcli validate"
fi
icons=()
for size in 16 22 24 32 48 64 128 256 512; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" 2>/dev/null |
    grep -q "PNG image data, $size x $size," || icons+=("${size}px")
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || icons+=("scalable")
if [ ${#icons[@]} -eq 0 ]; then ok "icons from 16 to 512 px and the scalable one"; else bad "icons missing: ${icons[*]}"; fi
if zcat "$prefix/share/man/man6/tolvane.6.gz" | grep -q -- '^\.SH CONTROLS' &&
  zcat "$prefix/share/man/man6/tolvane.6.gz" | grep -q -- 'headless'; then
  ok "manual page in section 6 with the options and controls"
else
  bad "manual page"
fi
# Its FILES section, up to the next section, names the settings file and the variable that moves it.
man_files="$(zcat "$prefix/share/man/man6/tolvane.6.gz" | sed -n '/^\.SH FILES/,/^\.SH [^F]/p')"
if grep -q 'settings\.json' <<<"$man_files" && grep -q 'XDG_CONFIG_HOME' <<<"$man_files"; then
  ok "the manual page's FILES name settings.json and XDG_CONFIG_HOME"
else
  bad "the manual page's FILES do not name settings.json and XDG_CONFIG_HOME"
fi
if [ -e "$prefix/share/lintian" ]; then
  bad "an install under another prefix carries lintian's overrides"
else
  ok "an install under another prefix carries no lintian overrides"
fi


echo "== The package"
dpkg-deb -f "$deb" Package Version Architecture Depends
listing="$(dpkg-deb -c "$deb" | awk '{print $6}')"
missing=()
echo "$listing" | grep -v '^\./usr/share/tolvane/' | grep -v '/$'
echo "   and $(echo "$listing" | grep -c '^\./usr/share/tolvane/.*[^/]$') data files under ./usr/share/tolvane/"
for f in ./usr/bin/tolvane ./usr/share/tolvane/Images/GameObjects/Character/img_character.svg \
  ./usr/share/tolvane/Sounds/Music.ogg "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/16x16/apps/$id.png" "./usr/share/icons/hicolor/512x512/apps/$id.png" \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/metainfo/$id.metainfo.xml" \
  ./usr/share/man/man6/tolvane.6.gz ./usr/share/doc/tolvane/copyright ./usr/share/doc/tolvane/changelog.gz; do
  echo "$listing" | grep -qxF "$f" || missing+=("$f")
done
echo "$listing" | grep -qxF ./usr/share/lintian/overrides/tolvane || missing+=(./usr/share/lintian/overrides/tolvane)
if [ ${#missing[@]} -eq 0 ]; then
  ok "the package holds the program, its data, desktop entry, icons, metadata, manual page, copyright and lintian overrides"
else
  bad "the package lacks ${missing[*]}"
fi
# The hardening dpkg-buildflags gives on this release (stack clash and control flow protection come later).
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
if hardening-check --nocfprotection "$work/deb/usr/bin/tolvane"; then
  ok "the packaged program is hardened: PIE, stack protector, fortified calls, read-only relocations, bound at start"
else
  bad "the packaged program lacks hardening (above)"
fi
status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  ok "lintian finds no errors or warnings"
else
  grep -v "running with root privileges" "$work/lintian.log" || true
  bad "lintian finds errors or warnings in the package (above)"
fi

echo "== Installing the package with apt-get"
if [ "$(id -u)" -ne 0 ] || [ -z "${CI:-}" ]; then
  echo "skipped: it runs as root on CI (CI set), on a machine thrown away afterwards; here it would change" \
    "the system's folders"
else
  had=0
  dpkg-query -W -f='${Status}' tolvane 2>/dev/null | grep -q "install ok installed" && had=1
  run "$work/apt.log" env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "$deb"
  status=0
  tolvane --headless --frames 60 --data-dir "$work/data-deb" >"$work/deb.out" 2>"$work/deb.err" || status=$?
  echo "   $(command -v tolvane): $(cat "$work/deb.out")"
  if [ "$(command -v tolvane)" = /usr/bin/tolvane ] && [ "$status" -eq 0 ] &&
    grep -qx "Exec=tolvane" "/usr/share/applications/$id.desktop"; then
    ok "apt-get installed it, the menu entry is in place and tolvane --headless --frames 60 runs from /usr/bin"
  else
    bad "the installed package did not run (exit $status): $(cat "$work/deb.err")"
  fi
  [ "$had" -eq 1 ] || run "$work/purge.log" env DEBIAN_FRONTEND=noninteractive apt-get purge -y tolvane
fi

echo "install test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
