#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ (clang, with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs them all at once for the given seconds each (default 60): the store file, the saved game's
# stored text, replay files, the command line, the settings file with the window put on a display, and
# the ad settings. Each starts from its seeds in fuzz/corpus/ and from what
# earlier runs found (<build>/corpus/). Prints each target's executions; exits 1 when one of them crashes,
# with the input that did it in <build>/crashes/.
# Usage: scripts/fuzz.sh [seconds] [build dir]   (default build dir: build-fuzz next to scripts/)
set -euo pipefail
source "$(dirname "$0")/setup.sh"
seconds="${1:-60}"
build="${2:-$TOLVANE_ROOT/build-fuzz}"
targets=(store_file saved_text replay command_line settings_file ads_settings)

tolvane_install_packages clang libclang-rt-14-dev
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$TOLVANE_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=ON \
    -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF -DTOLVANE_INSTALL=OFF >/dev/null
fi
echo "fuzz: building in $build"
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >"$build/fuzz-build.log" 2>&1 || {
  cat "$build/fuzz-build.log" >&2
  exit 1
}

echo "fuzz: running ${targets[*]} for $seconds s each, all at once"
mkdir -p "$build/crashes"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  dict=()
  [ -f "$TOLVANE_ROOT/fuzz/$t.dict" ] && dict=("-dict=$TOLVANE_ROOT/fuzz/$t.dict")
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" \
    "${dict[@]}" "$build/corpus/$t" "$TOLVANE_ROOT/fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

status=0
printf '%-14s %14s %10s %8s  %s\n' target executions "exec/s" corpus result
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  result=ok
  wait "${pids[$i]}" || { result="FAILED (see $build/fuzz-$t.log)"; status=1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/fuzz-$t.log")
  files=$(find "$build/corpus/$t" -type f | wc -l)
  printf '%-14s %14s %10s %8s  %s\n' "$t" "${runs:--}" "${rate:--}" "$files" "$result"
done
if [ $status -ne 0 ]; then
  for t in "${targets[@]}"; do grep -h -A30 "==ERROR\|deadly signal\|SUMMARY" "$build/fuzz-$t.log" >&2 || true; done
fi
exit $status
