#!/usr/bin/env bash
# Builds the Release benchmarks and prints every figure beside its budget; budgets of time are also
# shown as a share of the 16.7 ms frame of a 60 Hz screen. Besides the Google Benchmark figures: the
# windowed program's start-up to its first presented frame beside a plain SDL program that rasterises the
# same art and draws the same first frame on the same renderer (median of 20), its peak memory over 10 s of
# play beside a lean SDL program drawing frame 1500 that keeps only its textures (under Xvfb when there is
# no display), the headless program's peak memory, the bot's landings per game, its first games, its
# simulated speed and how often the view framed its play, and with every upgrade at 5; the novice player's
# (--novice) lesson, first game after it and landings per game, at level 0 and with every upgrade at 5;
# and the reach table of the slide: the window of strengths that lands per placement of the next stage and
# pumps taken, the skips, and the release windows in time and in lean.
# With --instructions, callgrind (valgrind) also counts the instructions of a drawn frame of the real
# game over 600 live frames, of a headless frame of the bot's play and of a physics step, beside their
# peers in bench/peers: the same frames replayed by a competent plain SDL program (culled, mirrored copies
# made once, labels rendered from the game's font when first shown, then tinted the ordinary way or
# composed once in their final colours, art rasterised from its SVG files when a size first shows) and
# raw Box2D stepping the same world with the same glue (frozen axis, buoyancy, contact listener; the
# character's height after the steps must agree). These counts are the stable figures on a noisy machine.
# With --soak, only the soak runs instead (bench/soak.py): the bot for ten simulated hours, with peak memory
# after its first game and at the end, frames per wall second and the largest distance from the origin.
# Usage: bench/run.sh [--instructions | --soak] [build dir]   (default: build-bench next to this folder).
# Exit 1 when over budget.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
instructions=0
soak=0
positional=()
for arg in "$@"; do
  case "$arg" in
    --instructions) instructions=1 ;;
    --soak) soak=1 ;;
    *) positional+=("$arg") ;;
  esac
done
build="${positional[0]:-$root/build-bench}"
if [ "$instructions" = 1 ] && ! command -v valgrind >/dev/null; then
  echo "run.sh: --instructions needs valgrind (apt-get install valgrind)" >&2
  exit 2
fi

echo "run.sh: building Release in $build" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$soak" = 1 ]; then
  cmake --build "$build" -j"$(nproc)" --target tolvane >/dev/null
  echo "run.sh: the soak, ten simulated hours of the bot" >&2
  exec python3 "$here/soak.py" "$build/tolvane"
fi
cmake --build "$build" -j"$(nproc)" --target tolvane_bench tolvane tolvane_measure tolvane_peer_draw \
  tolvane_peer_box2d tolvane_peer_window tolvane_tests >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display for the windowed figures: the one we have, else a private Xvfb on a free display number.
display="${DISPLAY:-}"
if [ -z "$display" ] && command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] && display=":$(cat "$work/display")"
fi

echo "run.sh: running the benchmarks" >&2
# The windowed benchmark is paced by the display; the program's own windowed figures are taken below.
"$build/tolvane_bench" --benchmark_filter='-BM_Windowed.*' --benchmark_out="$work/bench.json" \
  --benchmark_out_format=json >/dev/null

echo "run.sh: timing the program and its bot" >&2
python3 - "$work" "$build/tolvane" "$display" "$build/generated/BuildSettings.h" "$build" "$instructions" <<'PY'
import json, os, re, statistics, subprocess, sys, tempfile, threading, time
from concurrent.futures import ThreadPoolExecutor

work, program, display, settings, build, instructions = sys.argv[1:7]
instructions = instructions == "1"
FRAME_MS = 1000.0 / 60.0
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
# Google Benchmark names (patterns) -> budget in ms and what it measures.
BUDGETS = [
    (r"BM_EngineFrame2000Objects$", FRAME_MS * 0.01, "engine frame, 2000 objects"),
    (r"BM_PhysicsFixedStepGameWorld$", FRAME_MS * 0.002, "one physics step of the game world"),
    (r"BM_DrawFrame540x960Software$", FRAME_MS * 0.25, "drawn frame 540x960, software"),
    (r"BM_GameDataSetInt$", FRAME_MS * 0.003, "SetInt as the main thread pays"),
    (r"BM_GameDataLoad$", 2.0, "Load at start-up"),
    (r"BM_.*(SceneBuild|BuildScene|BuildMain).*", 50.0, "building the scene"),
    (r"BM_.*(HeadlessPlay|PlayFrame|HeadlessFrame).*", FRAME_MS * 0.005, "headless frame of play"),
]
over = []
rows = []  # (name, figure text, budget text, share text, verdict)


def row(name, figure, budget, share, ok):
    rows.append((name, figure, budget, share, "-" if ok is None else ("ok" if ok else "OVER")))
    if ok is False:
        over.append(name)


def ms_row(name, ms, budget_ms):
    share = f"{ms / FRAME_MS * 100:.2f}% of frame"
    budget = f"{budget_ms:.4g} ms" if budget_ms is not None else "-"
    row(name, f"{ms:.4g} ms", budget, share, None if budget_ms is None else ms <= budget_ms)


bench = json.load(open(os.path.join(work, "bench.json")))["benchmarks"]
seen = set()
for b in bench:
    if b.get("run_type") == "aggregate" or b.get("error_occurred"):
        continue
    ms = b["real_time"] * TO_MS[b["time_unit"]]
    match = next(((p, budget, what) for p, budget, what in BUDGETS if re.match(p, b["name"])), None)
    if match:
        seen.add(match[0])
    ms_row(b["name"], ms, match[1] if match else None)
for pattern, budget, what in BUDGETS:
    if pattern not in seen:
        row(f"({what})", "missing", f"{budget:.4g} ms", "", None)


def finished(args, env, stdout, timeout=300):
    """Runs a command to its end; returns (wall seconds, stdout, exit code). Waiting with a timeout would poll
    and round a short run up to the next poll (up to 50 ms late), so the wait blocks and a timer ends a
    command that hangs."""
    start = time.perf_counter()
    process = subprocess.Popen(args, env=env, stdout=stdout, stderr=subprocess.DEVNULL, text=True)
    timer = threading.Timer(timeout, process.kill)
    timer.start()
    try:
        out, _ = process.communicate()
    finally:
        timer.cancel()
    return time.perf_counter() - start, out, process.returncode


def run(args, env=None, timeout=300):
    """Runs the program; returns (wall seconds, peak KB, stdout)."""
    timed = ["/usr/bin/time", "-f", "%M", "-o", os.path.join(work, "peak")] if os.path.exists("/usr/bin/time") else []
    wall, out, code = finished(timed + [program] + args, env, subprocess.PIPE, timeout)
    peak = None
    if timed:
        try:
            peak = int(open(os.path.join(work, "peak")).read().split()[-1])
        except (OSError, ValueError, IndexError):
            pass
    return wall, peak, out, code


def fresh():
    return tempfile.mkdtemp(dir=work)


def tool(name):
    return os.path.join(build, name)


def timed(args, env=None):
    """Wall seconds and peak KB of a command."""
    peak_file = os.path.join(work, "peak")
    measured = ["/usr/bin/time", "-f", "%M", "-o", peak_file] if os.path.exists("/usr/bin/time") else []
    wall, _, code = finished(measured + args, env, subprocess.DEVNULL)
    try:
        peak = int(open(peak_file).read().split()[-1])
    except (OSError, ValueError, IndexError):
        peak = None
    return wall, peak, code


# The frame the drawing peers replay: frame 1500 of the bot's play, as the game sends it without culling.
frame_dir = os.path.join(work, "frame")
os.makedirs(frame_dir)
captured = subprocess.run([tool("tolvane_measure"), "capture-draw", frame_dir], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0

# Windowed: process start to exit after its first presented frame (an upper bound of the first frame's
# time), interleaved with a bare SDL program presenting once, median of 20; peak memory over 10 s of the
# bot playing in the window, beside the drawing peer showing the same frame in a window for 10 s.
if display:
    # The game keeps its rasters in a folder of this run's own: filled by the first start, read by the rest.
    env = dict(os.environ, DISPLAY=display, XDG_CACHE_HOME=os.path.join(work, "cache"))
    first_dir = os.path.join(work, "first")
    os.makedirs(first_dir)
    first = subprocess.run([tool("tolvane_measure"), "capture-draw", first_dir, "1"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL).returncode == 0
    starts, bare, bare_software, same_frame, unkept = [], [], [], [], []
    for _ in range(20):
        wall, _, _, code = run(["--frames", "1", "--mute", "--data-dir", fresh()], env)
        if code == 0:
            starts.append(wall * 1000.0)
        wall, _, code = timed([tool("tolvane_peer_draw"), first_dir, "first", "0"], env) if first else (0, None, 1)
        if code == 0:
            same_frame.append(wall * 1000.0)
        wall, _, code = timed([tool("tolvane_peer_window")], env)
        if code == 0:
            bare.append(wall * 1000.0)
        wall, _, code = timed([tool("tolvane_peer_window"), "software"], env)
        if code == 0:
            bare_software.append(wall * 1000.0)
    if starts:
        ms = statistics.median(starts)
        row("start-up to first presented frame", f"{ms:.0f} ms", "300 ms", f"median of {len(starts)}", ms <= 300.0)
    # First launches apart: each writes its rasters, which would slow whatever runs next.
    for _ in range(5):
        wall, _, _, code = run(["--frames", "1", "--mute", "--data-dir", fresh()], dict(env, XDG_CACHE_HOME=fresh()))
        if code == 0:
            unkept.append(wall * 1000.0)
    if unkept:
        row("  start-up without kept rasters", f"{statistics.median(unkept):.0f} ms", "-",
            f"a first launch, median of {len(unkept)}", None)
    if same_frame:
        peer = statistics.median(same_frame)
        row("  peer loading the art, drawing the same first frame", f"{peer:.0f} ms", "-", "the game's renderer",
            None)
        if starts:
            ratio = statistics.median(starts) / peer
            row("  start-up / same first frame", f"{ratio:.2f}x", "<= 1.1x", "", ratio <= 1.1)
    if bare_software:
        peer = statistics.median(bare_software)
        row("  bare SDL window, software renderer", f"{peer:.0f} ms", "-", "the game's renderer here", None)
        if starts:
            row("  start-up / bare software window", f"{statistics.median(starts) / peer:.2f}x", "-", "", None)
    if bare:  # the peer of earlier releases, on another renderer: kept beside for one release
        peer = statistics.median(bare)
        row("  (old peer) bare SDL window, default renderer", f"{peer:.0f} ms", "-", f"median of {len(bare)}", None)
        if starts:
            row("  (old ratio) start-up / bare SDL window", f"{statistics.median(starts) / peer:.2f}x", "-",
                "dropped next release", None)
    _, peak, _, code = run(["--frames", "600", "--autoplay", "--mute", "--data-dir", fresh()], env)
    if peak and code == 0:
        row("peak memory, windowed", f"{peak / 1024:.1f} MB", "64 MB", "600 frames of play", peak < 64 * 1024)
    _, peak, _, code = run(["--seconds", "10", "--autoplay", "--mute", "--data-dir", fresh()], env)
    _, peer_peak, peer_code = timed([tool("tolvane_peer_draw"), frame_dir, "window", "10"], env) if captured else (
        0, None, 1)
    if peak and code == 0:
        row("peak memory, windowed, 10 s of play", f"{peak / 1024:.1f} MB", "-", "", None)
    if peer_peak and peer_code == 0:
        row("  lean peer drawing frame 1500, 10 s", f"{peer_peak / 1024:.1f} MB", "-", "textures only", None)
        if peak and code == 0:
            ratio = peak / peer_peak
            row("  peak memory / lean peer", f"{ratio:.2f}x", "<= 1.15x", "", ratio <= 1.15)
else:
    row("windowed figures", "skipped", "", "no display and no Xvfb", None)


def per_item(args):
    """Wall ns per item that a measuring program prints."""
    out = subprocess.run(args, capture_output=True, text=True, timeout=600).stdout
    m = re.search(r"ns per item (\d+)", out)
    return float(m.group(1)) if m else None


def instructions_per_item(args, items):
    """Instructions inside MeasuredWork per item, counted by callgrind."""
    out_file = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=MeasuredWork", f"--callgrind-out-file={out_file}"]
                   + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    for line in open(out_file):
        if line.startswith("summary:") or line.startswith("totals:"):
            return int(line.split()[1]) / items
    return None


def height(args):
    """The character's height that a physics program prints after its steps."""
    out = subprocess.run(args, capture_output=True, text=True, timeout=600).stdout
    m = re.search(r"character y (-?[\d.]+)", out)
    return float(m.group(1)) if m else None


def counted_row(name, ir, ns, note=""):
    wall = f"{ns / 1e6:.3g} ms" if ns and ns >= 1e5 else (f"{ns / 1e3:.3g} us" if ns else "?")
    row(name, f"{ir / 1e6:.2f} M" if ir >= 1e6 else f"{ir / 1e3:.1f} K", "-", f"{wall} wall {note}".strip(), None)


def ratio_row(name, ratio, budget):
    row(name, f"{ratio:.2f}x", f"<= {budget}x", "instructions", ratio <= budget)


if instructions:
    print("run.sh: counting instructions with callgrind", file=sys.stderr)
    frames, steps, play = 20, 500, 1800
    measure, draw_peer, box2d_peer = tool("tolvane_measure"), tool("tolvane_peer_draw"), tool("tolvane_peer_box2d")
    # The drawn frame over 600 live frames (1200 to 1800 of the bot's play), beside the competent peer
    # replaying the same frames: labels tinted the ordinary way, and labels composed once.
    live_dir = os.path.join(work, "live")
    os.makedirs(live_dir)
    if subprocess.run([measure, "capture-live", live_dir], stdout=subprocess.DEVNULL).returncode == 0:
        live = 600
        game_live = instructions_per_item([measure, "live", str(live)], live)
        # The peers render each label from the game's font when its text or size first shows, and rasterise
        # art from its SVG file when a raster size first shows, as the game must; the "-art-handed" replays
        # of the previous release were handed the art ready-made, the "-handed" ones of earlier releases
        # every label too.
        tinted = instructions_per_item([draw_peer, live_dir, "skip", str(live)], live)
        composed = instructions_per_item([draw_peer, live_dir, "composed", str(live)], live)
        tinted_art_handed = instructions_per_item([draw_peer, live_dir, "skip-art-handed", str(live)], live)
        composed_art_handed = instructions_per_item([draw_peer, live_dir, "composed-art-handed", str(live)], live)
        tinted_handed = instructions_per_item([draw_peer, live_dir, "skip-handed", str(live)], live)
        composed_handed = instructions_per_item([draw_peer, live_dir, "composed-handed", str(live)], live)
        counted_row("instructions, drawn frame over 600 live frames", game_live, per_item([measure, "live", str(live)]),
                    note="540x960 software")
        counted_row("  peer, labels tinted the ordinary way", tinted, per_item([draw_peer, live_dir, "skip", str(live)]),
                    note="labels and art made by the peer")
        counted_row("  peer, labels composed once", composed, per_item([draw_peer, live_dir, "composed", str(live)]),
                    note="labels and art made by the peer")
        ratio_row("  game / peer with tinted labels", game_live / tinted, 0.7)
        ratio_row("  game / peer with composed labels", game_live / composed, 1.05)
        counted_row("  (old peer) labels tinted, art handed ready-made", tinted_art_handed, None)
        counted_row("  (old peer) labels composed, art handed ready-made", composed_art_handed, None)
        row("  (old ratio) game / tinted, art handed", f"{game_live / tinted_art_handed:.2f}x", "-",
            "dropped next release", None)
        row("  (old ratio) game / composed, art handed", f"{game_live / composed_art_handed:.2f}x", "-",
            "dropped next release", None)
        counted_row("  (old peer) labels tinted, handed ready-made", tinted_handed, None)
        counted_row("  (old peer) labels composed, handed ready-made", composed_handed, None)
        row("  (old ratio) game / tinted, handed", f"{game_live / tinted_handed:.2f}x", "-", "dropped next release",
            None)
        row("  (old ratio) game / composed, handed", f"{game_live / composed_handed:.2f}x", "-", "dropped next release",
            None)
    else:
        row("live drawing peers", "skipped", "", "the frames could not be captured", None)
    # The figures of earlier releases, one frame drawn again with warm caches, kept beside for one release.
    game_draw = instructions_per_item([measure, "draw", str(frames)], frames)
    if captured:
        peer_all = instructions_per_item([draw_peer, frame_dir, "all", str(frames)], frames)
        peer_skip = instructions_per_item([draw_peer, frame_dir, "skip-handed", str(frames)], frames)
        counted_row("  (old) frame 1500 drawn again", game_draw, per_item([measure, "draw", "200"]))
        counted_row("  (old) peer replaying everything the game sends", peer_all, None)
        counted_row("  (old) peer skipping off-screen draws", peer_skip, None)
        row("  (old ratio) game / everything", f"{game_draw / peer_all:.2f}x", "-", "dropped next release", None)
        row("  (old ratio) game / skipping", f"{game_draw / peer_skip:.2f}x", "-", "dropped next release", None)
    world_file = os.path.join(work, "world.txt")
    if subprocess.run([measure, "capture-world", world_file]).returncode == 0:
        game_step = instructions_per_item([measure, "physics", str(steps)], steps)
        peer_step = instructions_per_item([box2d_peer, world_file, str(steps)], steps)
        bare_step = instructions_per_item([box2d_peer, world_file, str(steps), "bare"], steps)
        counted_row("instructions, physics step of the game world", game_step, per_item([measure, "physics", "5000"]))
        counted_row("  raw Box2D with the same glue, same path", peer_step, per_item([box2d_peer, world_file, "5000"]))
        ratio_row("  game / raw Box2D with the glue", game_step / peer_step, 1.2)
        # The peer is only fair while it steps the same world: the character ends at the same height.
        game_y, peer_y = height([measure, "physics", str(steps)]), height([box2d_peer, world_file, str(steps)])
        same = game_y is not None and peer_y is not None and abs(game_y - peer_y) <= 0.001
        row(f"  character's height after {steps} steps", f"{game_y} m", "= peer", f"peer {peer_y} m", same)
        bare_y = height([box2d_peer, world_file, str(steps), "bare"])
        counted_row("  (old peer) Box2D without the glue", bare_step, None, note=f"character ends at {bare_y} m")
        row("  (old ratio) game / Box2D without the glue", f"{game_step / bare_step:.2f}x", "-", "dropped next release", None)
    headless = instructions_per_item([measure, "headless", str(play)], play)
    counted_row("instructions, headless frame of the bot's play", headless, per_item([measure, "headless", "3600"]),
                note="first launch")


def past_tutorial(level=0):
    """A data folder whose save has the tutorial done and every upgrade at `level`, enciphered by openssl as
    the game stores it."""
    text = open(settings).read()
    key = re.search(r'kSaveKey = "([^"]*)"', text).group(1)
    marker = re.search(r'kSaveMarker = "([^"]*)"', text).group(1)
    record = {"isRestart": 0, "isFirstPlay": 0, "isTutorOn": 0, "isSoundsOn": 1, "isMusicOn": 1}
    record.update({"Level_" + k: level for k in ("Jump", "Move", "Dura", "Cmul", "Pmul")})
    plain = "p" * 32 + marker + "{32}" + json.dumps(record, separators=(",", ":")) + "s" * 32
    cipher = subprocess.run(["openssl", "enc", "-e", "-aes-256-ecb", "-base64", "-A", "-K", key.encode().hex()],
                            input=plain, capture_output=True, text=True, check=True).stdout
    folder = fresh()
    with open(os.path.join(folder, "store.json"), "w") as f:
        json.dump({"TolvaneData": cipher}, f)
    return folder


# The bot: seeds 1 to 10, ten simulated minutes each from a first launch (the tutorial included), from a
# save past the tutorial, which shows its play apart from the tutorial, and with every upgrade at 5, the
# three runs of each seed one after another (interleaved, so the speed's median sees the machine's load
# spread over all of them). The state dump of
# each run tells how many of its frames in play framed the slingshot played from and the next one.
GAME = re.compile(r"^game \d+: score (\d+), landings (\d+),")


def mean(values):
    return statistics.mean(values) if values else 0.0


def games_of(args, data_dir):
    """Seeds 1 to 10, ten simulated minutes each: each seed's landings per ended game, and its saved record."""
    runs = []
    for seed in range(1, 11):
        state = os.path.join(work, f"play-{seed}.json")
        _, _, out, _ = run(["--headless", "--seed", str(seed), "--seconds", "600", "--data-dir", data_dir(),
                            "--state-out", state] + args)
        games = [int(m.group(2)) for m in map(GAME.match, out.splitlines()) if m]
        try:
            saved = json.load(open(state))["saved"]
        except (OSError, ValueError, KeyError):
            saved = {}
        runs.append((games, saved))
    return runs


def upgraded_share(name, level0, upgraded, budget):
    share = upgraded / level0 if level0 > 0 else 0.0
    row(name, f"{100.0 * share:.0f}%", f">= {budget:.0f}%", f"{upgraded:.1f} against {level0:.1f}",
        share * 100.0 >= budget)


def novice():
    """The novice from a first launch: whether the lesson landed, the game after the lesson's, and landings
    a game; then with every upgrade at 5. Returns the per-seed lines."""
    first = games_of(["--novice"], fresh)
    lessons = sum(1 for _, saved in first if saved.get("isTutorOn") == 0)
    row("novice: the lesson lands", f"{lessons} of 10", "all", "seeds 1 to 10, first launch", lessons == 10)
    # The lesson ends at its own landing, in the first game that scores; the game after it is the first
    # the player starts alone.
    after = []
    for games, _ in first:
        lesson = next((i for i, g in enumerate(games) if g > 0), None)
        after.append(games[lesson + 1] if lesson is not None and lesson + 1 < len(games) else 0)
    scored = sum(1 for g in after if g > 0)
    row("novice: first game after the lesson scores", f"{scored} of 10", ">= 9", f"landings {after}", scored >= 9)
    level0 = mean([g for games, _ in first for g in games])
    row("novice landings per game, level 0", f"{level0:.1f}", ">= 5",
        f"{sum(len(g) for g, _ in first)} games", level0 >= 5.0)
    top = games_of(["--novice"], lambda: past_tutorial(5))
    upgraded = mean([g for games, _ in top for g in games])
    row("novice landings per game, every upgrade at 5", f"{upgraded:.1f}", "-", f"{sum(len(g) for g, _ in top)} games",
        None)
    upgraded_share("  novice, upgraded / level 0", level0, upgraded, 80.0)
    return [f"novice seed {i + 1}: lesson {'landed' if saved.get('isTutorOn') == 0 else 'not landed'}, games "
            f"{games[:6]}{' ...' if len(games) > 6 else ''}; upgraded {top[i][0][:6]}"
            for i, (games, saved) in enumerate(first)]


def bot_runs(data_dirs):
    """Seeds 1 to 10, ten simulated minutes each, for each way of starting (a data folder maker), the ways'
    runs interleaved seed by seed so that a spell of load on the machine falls on all of them alike. Per
    way, per seed: the wall time, peak memory, output and the state dump's run figures."""
    runs = [[] for _ in data_dirs]
    for seed in range(1, 11):
        for i, data_dir in enumerate(data_dirs):
            state = os.path.join(work, f"bot-{seed}.json")
            wall, peak, out, _ = run(["--headless", "--autoplay", "--seed", str(seed), "--seconds", "600",
                                      "--data-dir", data_dir(), "--state-out", state])
            try:
                figures = json.load(open(state))["run"]
            except (OSError, ValueError, KeyError):
                figures = {}
            runs[i].append((wall, peak, out, figures))
    return runs


LOST_SEEDS = 60


def per_lost_game(data_dir):
    """Seeds 1 to 60, an hour of simulated play each: every landing, and the games that ended. The bot
    loses a game or two an hour, so it takes this many hours to count a hundred or so; nothing here is
    timed, so the runs share the machine's cores."""
    def one(seed):
        _, out, _ = finished([program, "--headless", "--autoplay", "--seed", str(seed), "--seconds", "3600",
                                 "--data-dir", data_dir()], None, subprocess.PIPE, 300)
        total = re.search(r"(\d+) landings, best score", out)
        return (int(total.group(1)) if total else 0), sum(1 for line in out.splitlines() if GAME.match(line))
    with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        results = list(pool.map(one, range(1, LOST_SEEDS + 1)))
    return sum(r[0] for r in results), sum(r[1] for r in results)


def bot(label, runs, budgeted):
    landings, firsts, per_seed, walls, peaks, sims, play, framed, speeds = [], [], [], [], [], 0.0, 0, 0, []
    for seed, (wall, peak, out, figures) in enumerate(runs, start=1):
        games = [int(m.group(2)) for m in map(GAME.match, out.splitlines()) if m]
        summary = re.search(r"([\d.]+) s simulated", out)
        total = re.search(r"(\d+) landings, best score", out)
        sims += float(summary.group(1)) if summary else 0.0
        speeds.append(float(summary.group(1)) / wall if summary and wall > 0 else 0.0)
        walls.append(wall)
        peaks.append(peak or 0)
        landings += games
        # A first game still going at the end of the run counts with the landings it has.
        firsts.append(games[0] if games else (int(total.group(1)) if total else 0))
        play += figures.get("playFrames", 0)
        framed += figures.get("framedFrames", 0)
        per_seed.append(f"seed {seed}: {len(games)} games, {statistics.mean(games) if games else 0.0:.1f}")
    mean_landings = statistics.mean(landings) if landings else 0.0
    # The median of the runs' own speeds: a run slowed by another program on the machine counts once.
    speed = statistics.median(speeds) if speeds else 0.0
    row(f"bot landings per game, {label}", f"{mean_landings:.1f}", ">= 10", f"{len(landings)} games",
        (mean_landings >= 10.0) if budgeted else None)
    scored = sum(1 for f in firsts if f > 0)
    row(f"bot first games that score, {label}", f"{scored} of {len(firsts)}", "all", f"landings {firsts}",
        (scored == len(firsts)) if budgeted else None)
    share = 100.0 * framed / play if play else 0.0
    row(f"framing in play, {label}", f"{share:.1f}%", ">= 95%", f"{framed} of {play} frames",
        (share >= 95.0) if budgeted else None)
    row(f"bot simulated s per wall s, {label}", f"{speed:.0f}", ">= 3000",
        f"median of {len(speeds)}, {sims:.0f} s in {sum(walls):.1f} s", (speed >= 3000.0) if budgeted else None)
    if any(peaks):
        row(f"peak memory, headless bot, {label}", f"{max(peaks) / 1024:.1f} MB", "-", "", None)
    return mean_landings, f"bot per seed, {label}: " + "; ".join(per_seed)


try:
    past_tutorial()
    starts = [fresh, past_tutorial, lambda: past_tutorial(5)]
except (OSError, subprocess.CalledProcessError, AttributeError):
    starts = [fresh]
runs = bot_runs(starts)
seeds = [bot("first launch", runs[0], True)[1]]
try:
    if len(runs) < 3:
        raise OSError("no save past the tutorial")
    level0, line = bot("past the tutorial", runs[1], False)
    seeds.append(line)
    upgraded, line = bot("every upgrade at 5", runs[2], False)
    seeds.append(line)
    # In ten minutes the bot ends few games (one or two a seed, some none), so the share above follows a
    # handful of games; the budget is held by an hour of play a seed, landings per game lost.
    row("  bot, upgraded / past the tutorial at level 0, 600 s", f"{100.0 * upgraded / level0:.0f}%"
        if level0 > 0 else "-", "-", f"{upgraded:.1f} against {level0:.1f}", None)
    hour = [per_lost_game(past_tutorial), per_lost_game(lambda: past_tutorial(5))]
    for label, (landed, lost) in zip(("past the tutorial", "every upgrade at 5"), hour):
        row(f"bot landings per game lost, an hour a seed, {LOST_SEEDS} seeds, {label}", f"{landed / max(lost, 1):.1f}", "-",
            f"{landed} landings, {lost} games lost", None)
    upgraded_share(f"  bot, upgraded / level 0, an hour a seed, {LOST_SEEDS} seeds", hour[0][0] / max(hour[0][1], 1),
                   hour[1][0] / max(hour[1][1], 1), 85.0)
    seeds += novice()
except (OSError, subprocess.CalledProcessError, AttributeError):
    row("bot past the tutorial", "skipped", "", "no openssl or settings", None)

# The reach table: the scene's physics tests search it on the real scene and print it, with the release
# windows in time and in lean.
reach = subprocess.run([os.path.join(build, "tolvane_tests"),
                        "--gtest_filter=LayoutRange/ScenePhysicsReach.*:ScenePhysicsTest.ASkip*:ScenePhysicsWindows.*"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
table = [l for l in reach.stdout.splitlines()
         if l.startswith(("reach ", "skip", "skips within skill", "window ", "fresh pair", "placements within"))]
fresh_window = re.search(r"fresh pair, one tap: full lean (\d+) frames", reach.stdout)
if fresh_window:
    frames = int(fresh_window.group(1))
    row("release window, one tap at rest, fresh pair", f"{frames} frames", ">= 15", f"{frames / 60.0:.2f} s",
        frames >= 15)
windows = []
for line in table:
    if line.startswith("reach "):
        cells = re.findall(r"\| (\d) pumps: ([\d.]+)", line)
        windows.append(max(float(w) for n, w in cells if int(n) <= 2))
worst = min(windows) if windows else 0.0
row("reach: worst window within two pumps", f"{worst:.2f}", ">= 0.10", f"{len(windows)} placements",
    bool(windows) and worst >= 0.1)
skips = re.search(r"skips within skill: (\d+) of 9 at level 0, (\d+) of 9", reach.stdout)
if skips:
    row("skips within skill, level 0", f"{skips.group(1)} of 9", ">= 5", f"{skips.group(2)} of 9 with Move 5",
        int(skips.group(1)) >= 5)
seeds += table

width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'value':>12}  {'budget':>10}  {'':<22}  verdict")
for name, figure, budget, share, verdict in rows:
    print(f"{name:<{width}}  {figure:>12}  {budget:>10}  {share:<22}  {verdict}")
for line in seeds:
    print(line)
if over:
    print("over budget: " + ", ".join(over))
sys.exit(1 if over else 0)
PY
