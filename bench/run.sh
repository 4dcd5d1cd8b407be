#!/usr/bin/env bash
# Runs the benchmarks and prints each figure beside its budget. Budgets are shares of the 16.7 ms frame
# of a 60 Hz screen. Usage: bench/run.sh [build dir] (default: build next to this folder).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
bench="$build/tolvane_bench"
if [ ! -x "$bench" ]; then
  echo "run.sh: $bench not found; build the tolvane_bench target first" >&2
  exit 1
fi
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
# The windowed benchmark needs a display and is paced by it; it is run by hand for memory figures.
"$bench" --benchmark_filter='-BM_Windowed.*' --benchmark_out="$json" --benchmark_out_format=json >/dev/null

python3 - "$json" <<'PY'
import json, sys

FRAME_MS = 1000.0 / 60.0
# benchmark name -> (budget in ms, how the budget is set)
BUDGETS = {
    "BM_DrawFrame540x960Software": (FRAME_MS * 0.25, "25% of a 60 Hz frame"),
    "BM_PhysicsFixedStepGameWorld": (FRAME_MS * 0.002, "0.2% of a 60 Hz frame: one physics step"),
}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

rows = json.load(open(sys.argv[1]))["benchmarks"]
over = 0
print(f"{'benchmark':<40} {'time':>12} {'budget':>12}  verdict")
for b in rows:
    if b.get("run_type") == "aggregate":
        continue
    ms = b["real_time"] * TO_MS[b["time_unit"]]
    budget = BUDGETS.get(b["name"])
    if budget:
        ok = ms <= budget[0]
        over += not ok
        print(f"{b['name']:<40} {ms:>9.3f} ms {budget[0]:>9.3f} ms  {'ok' if ok else 'OVER'} ({budget[1]})")
    else:
        print(f"{b['name']:<40} {ms:>9.3f} ms {'-':>12}")
sys.exit(1 if over else 0)
PY
