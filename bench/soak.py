"""The soak: the bot plays for ten simulated hours headless, and the figures that would show a slow leak or
a world drifting away from the origin are printed beside their budgets.

Usage: python3 bench/soak.py PROGRAM [simulated seconds]   (bench/run.sh --soak runs it)
Peak memory is read twice: from /proc when the bot has ended its first game (the program fully started and
warmed up), and as the process's peak when it exits. Exit 1 when a figure is over its budget.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

program = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 36000.0
MB = 1024.0


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


with tempfile.TemporaryDirectory() as work:
    state = os.path.join(work, "state.json")
    args = [program, "--headless", "--autoplay", "--seed", "1", "--seconds", f"{seconds:g}",
            "--data-dir", os.path.join(work, "data"), "--state-out", state]
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    first_peak = None
    games = 0
    for line in proc.stdout:
        if re.match(r"game \d+:", line):
            games += 1
            if first_peak is None:
                first_peak = peak_kb(proc.pid)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0 or first_peak is None:
        print(f"soak: the program exited with {code} after {games} games", file=sys.stderr)
        sys.exit(1)
    run = json.load(open(state))["run"]

end_peak = usage.ru_maxrss  # kilobytes on Linux
growth = end_peak - first_peak
rows = [
    ("simulated time", f"{run['simSeconds'] / 3600:.1f} h", "", f"{run['games']} games, {run['landings']} landings",
     None),
    ("peak memory after the first game", f"{first_peak / MB:.1f} MB", "", "", None),
    ("peak memory at the end", f"{end_peak / MB:.1f} MB", "+10% +2 MB", f"{growth / MB:+.1f} MB over the run",
     end_peak <= first_peak * 1.10 + 2 * MB),
    ("frames per wall second", f"{run['frames'] / wall:.0f}", "", f"{run['frames']} frames in {wall:.1f} s", None),
    ("simulated s per wall s", f"{run['simSeconds'] / wall:.0f}", ">= 300", "", run["simSeconds"] / wall >= 300),
    ("largest distance from the origin", f"{run['maxDistance']:.1f}", "", f"{run['farthest']}, sampled every second",
     None),
    ("largest horizontal distance", f"{run['maxHorizontal']:.1f}", "<= 200", "the world's shift keeps it near",
     run["maxHorizontal"] <= 200.0),
]
width = max(len(r[0]) for r in rows)
print(f"{'soak figure':<{width}}  {'value':>10}  {'budget':>10}  {'':<36}  verdict")
over = []
for name, value, budget, note, ok in rows:
    verdict = "-" if ok is None else ("ok" if ok else "OVER")
    if ok is False:
        over.append(name)
    print(f"{name:<{width}}  {value:>10}  {budget:>10}  {note:<36}  {verdict}")
if over:
    print("over budget: " + ", ".join(over))
sys.exit(1 if over else 0)
