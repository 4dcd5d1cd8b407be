#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice, both suites at once: in the normal build and
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer; before them, the install and package test
# (scripts/install-test.sh), which leaves the .deb in build-package/; then the threaded parts under
# ThreadSanitizer, a short run of each fuzz target (scripts/fuzz.sh) and, where it can, the browser build.
# Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
tolvane_install_packages

status=0
"$TOLVANE_ROOT/scripts/check-includes.sh" || status=1
build_tree() {
  echo "== Building $1"
  tolvane_build "$@"
}
# Runs the ctest of each tree at the same time, on purpose: two suites side by side catch tests that share a
# file by name (and take less time). Each writes its own log, printed whole once all have ended.
test_side_by_side() {
  local dir pids=()
  for dir in "$@"; do
    (cd "$dir" && ctest --output-on-failure -j "$(nproc)") >"$dir/ctest.log" 2>&1 &
    pids+=($!)
  done
  local i=0 result
  for dir in "$@"; do
    result=0
    wait "${pids[i]}" || result=$?
    i=$((i + 1))
    echo "== Testing $dir"
    cat "$dir/ctest.log"
    [ "$result" -eq 0 ] || { echo "== FAILED: the tests of $dir"; status=1; }
  done
}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$TOLVANE_ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build_tree "$TOLVANE_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON -DTOLVANE_BENCH=OFF
build_tree "$TOLVANE_ROOT/build" -DCMAKE_BUILD_TYPE=Release
echo "== Installing and packaging"
"$TOLVANE_ROOT/scripts/install-test.sh" "$TOLVANE_ROOT/build/tolvane" || status=1
test_side_by_side "$TOLVANE_ROOT/build-asan" "$TOLVANE_ROOT/build"
# ThreadSanitizer over what runs on more than one thread: the store's writer, the ad networks' callbacks,
# and the program end to end (its binary is the ThreadSanitizer build too).
echo "== Building $TOLVANE_ROOT/build-tsan"
tolvane_build "$TOLVANE_ROOT/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_TSAN=ON -DTOLVANE_BENCH=OFF \
  -DTOLVANE_INSTALL=OFF
echo "== Testing $TOLVANE_ROOT/build-tsan: the store, the ads, end to end"
(cd "$TOLVANE_ROOT/build-tsan" && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --output-on-failure -j "$(nproc)" -R 'KeyValueStore|DataDir|Ads|Program|Save|WidgetDump|RunnerFeed') || status=1
# A short run of every fuzz target, so that they keep building and what they check keeps holding.
echo "== Fuzzing, 20 s a target"
"$TOLVANE_ROOT/scripts/fuzz.sh" 20 || status=1
# The browser build, played in headless Chromium: always in CI (web/test.sh installs emscripten and
# chromium), elsewhere when both are installed.
if [ "${CI:-}" = "true" ] || { command -v emcc && command -v chromium; } >/dev/null 2>&1; then
  echo "== Testing the browser build"
  "$TOLVANE_ROOT/web/test.sh" || status=1
else
  echo "== Skipping the browser build: emscripten or chromium is not installed (web/test.sh installs both)"
fi
exit $status
