#!/usr/bin/env python3
"""The game's frames beside the render floor's, on this machine, in one run window.

The render floor (a bare SDL2 + GL program drawing what a frame of the game needs
at its simplest, kept outside this repository) is built into the build tree. Then
for each configuration (540 x 960 and 1080 x 1920, levels 1 and 200) the game's
render_bench, the floor's default picture and the floor's --fill (every pixel
written once and nothing else: the least any frame of that size costs) run in
turns, several runs each, all with the same LP_NUM_THREADS. Printed are the
medians of their median frame times and of their process CPU time a frame (every
thread, llvmpipe's too), and the median of the ratios of each game run to the
floor runs beside it. The machine is shared: only a ratio from one run window
means anything. Also printed: draw calls, memory, and the time from launch to
the first frame on screen, the game's against the floor's own figure (which it
takes before drawing its first frame).

    bench/render_vs_floor.py [--runs 5] [--frames 300] [--threads 4] [--floor DIR]
                             [--build DIR] [--no-build] [--markdown]

Offscreen (SDL's offscreen driver, glFinish every frame) on Mesa's llvmpipe.
`--no-build` uses the game's binaries already in --build (the test script runs
it so on its sanitized build with a few frames, to keep this script working);
the floor is built into --build either way.
"""
import argparse
import datetime
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIGS = [(540, 960, 1), (540, 960, 200), (1080, 1920, 1), (1080, 1920, 200)]


def find_floor():
    # The floor lives in a shared folder beside the checkout (or beside the
    # folder of worktrees).
    d = ROOT
    for _ in range(4):
        d = os.path.dirname(d)
        candidate = os.path.join(d, "shared", "render-floor")
        if os.path.isfile(os.path.join(candidate, "floor.cpp")):
            return candidate
    return None


def offscreen_env(threads):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env["SDL_VIDEODRIVER"] = "offscreen"
    env["ALSOFT_DRIVERS"] = "null"
    env["LP_NUM_THREADS"] = str(threads)
    return env


def run(cmd, **kw):
    try:
        return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw)
    except subprocess.CalledProcessError as e:
        sys.exit(f"render_vs_floor: {' '.join(cmd)} ended with {e.returncode}:\n{e.stderr.strip()}")


def build(build_dir, floor_dir, jobs, game):
    floor_build = os.path.join(build_dir, "render-floor")
    if game:
        print("building the game's release build into", build_dir, file=sys.stderr)
        run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DGEMSPIRE_TESTS=OFF"])
        run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "gemspire", "render_bench"])
    run(["cmake", "-S", floor_dir, "-B", floor_build, "-DCMAKE_BUILD_TYPE=Release"])
    run(["cmake", "--build", floor_build, "-j", str(jobs)])
    paths = (os.path.join(build_dir, "bench", "render_bench"), os.path.join(floor_build, "render_floor"),
             os.path.join(build_dir, "gemspire"))
    for p in paths:
        if not os.access(p, os.X_OK):
            sys.exit(f"render_vs_floor: {p} is missing (build it, or leave out --no-build)")
    return paths


def fields(line):
    return {k: v for k, v in re.findall(r"(\w+)=(\S+)", line)}


def game_frame(bench, w, h, level, frames, warmup, env):
    out = run([bench, "--size", f"{w}x{h}", "--level", str(level), "--frames", str(frames), "--warmup",
               str(warmup)], env=env)
    lines = out.stdout.strip().splitlines()
    f = fields(lines[-1]) if lines else {}
    if "median_ms" not in f:
        sys.exit(f"render_vs_floor: render_bench printed no figures:\n{out.stdout}{out.stderr}")
    if int(f["playing_frames"]) != frames:
        print(f"warning: level {level} ended during the timed frames", file=sys.stderr)
    return {"ms": float(f["median_ms"]), "cpu": float(f["process_cpu_ms"]), "calls": int(f["draw_calls"]),
            "MB": float(f["peak_MB"]), "triangles": int(f["triangles"])}


def floor_frame(floor, w, h, frames, fill, env):
    # The floor leaves its first 30 frames out of its figures.
    cmd = [floor, "--finish", "--size", f"{w}x{h}", "--frames", str(frames + 30)] + (["--fill"] if fill else [])
    out = run(cmd, env=env).stdout
    wall = re.search(r"wall ms/frame: median=([\d.]+)", out)
    cpu = re.search(r"process CPU ms/frame: median=([\d.]+)", out)
    rss = re.search(r"peak RSS \(ru_maxrss\): (\d+)", out)
    if not (wall and cpu and rss):
        sys.exit(f"render_vs_floor: the floor printed no figures:\n{out}")
    return {"ms": float(wall.group(1)), "cpu": float(cpu.group(1)), "MB": int(rss.group(1)) / 1024.0}


def launch(gemspire, data, env):
    """Launch to first frame shown: the game's own log line (echoed by --verbose),
    and when it was seen from here."""
    cmd = [gemspire, "--data-dir", data, "--frames", "2", "--verbose"]
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    said, seen, lines = None, None, []
    for line in p.stderr:
        lines.append(line)
        m = re.search(r"First frame shown (\d+) ms after launch", line)
        if m and said is None:
            said, seen = int(m.group(1)), (time.monotonic() - t0) * 1000.0
    p.wait()
    if said is None:
        sys.exit("render_vs_floor: the game wrote no first-frame line (status %d):\n%s" % (p.returncode,
                                                                                        "".join(lines[-20:])))
    return said, seen


def game_start(gemspire, env):
    """The first start in a new data folder (it writes the preferences, each write
    flushed to disk), then a later start in that folder, as a player's every day."""
    with tempfile.TemporaryDirectory() as data:
        first, _ = launch(gemspire, data, env)
        later, seen = launch(gemspire, data, env)
        return first, later, seen


def floor_start(floor, env):
    out = run([floor, "--finish", "--frames", "2"], env=env).stdout
    m = re.search(r"init time \(SDL_Init..first frame\): ([\d.]+) ms", out)
    if not m:
        sys.exit(f"render_vs_floor: the floor printed no init time:\n{out}")
    return float(m.group(1))


def ratio(game, floor, key):
    # Each run of the game is set beside the floor's run right after it: the
    # machine's load drifts less within a pair than across the window.
    return statistics.median(g[key] / f[key] for g, f in zip(game, floor))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=5, help="runs of each program per configuration")
    ap.add_argument("--frames", type=int, default=300, help="timed frames per run")
    ap.add_argument("--warmup", type=int, default=60, help="the game's untimed frames of play before them")
    ap.add_argument("--threads", type=int, default=4, help="LP_NUM_THREADS for the game and the floor")
    ap.add_argument("--floor", default=find_floor(), help="the render floor's source folder")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"), help="the game's build folder")
    ap.add_argument("--no-build", action="store_true", help="use the game's binaries in --build as they are")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--markdown", action="store_true", help="print the table for README's performance section")
    args = ap.parse_args()
    if not args.floor:
        sys.exit("render floor not found: give --floor DIR")
    bench, floor, gemspire = build(args.build, args.floor, args.jobs, not args.no_build)
    env = offscreen_env(args.threads)

    rows = []
    for w, h, level in CONFIGS:
        game, plain, fill = [], [], []
        for _ in range(args.runs):
            game.append(game_frame(bench, w, h, level, args.frames, args.warmup, env))
            fill.append(floor_frame(floor, w, h, args.frames, True, env))
            plain.append(floor_frame(floor, w, h, args.frames, False, env))
        med = lambda runs, key: statistics.median(r[key] for r in runs)
        rows.append((f"{w} x {h}, level {level}", f"{med(game, 'ms'):.2f} ms", f"{med(fill, 'ms'):.2f} ms",
                     f"{ratio(game, fill, 'ms'):.2f}", f"{ratio(game, fill, 'cpu'):.2f}", f"{med(plain, 'ms'):.2f} ms",
                     f"{ratio(game, plain, 'ms'):.2f}", f"{ratio(game, plain, 'cpu'):.2f}",
                     f"{max(r['calls'] for r in game)}", f"{max(r['triangles'] for r in game):,}",
                     f"{max(r['MB'] for r in game):.0f} MB"))
        print(f"{w}x{h} level {level}: game {[r['ms'] for r in game]} fill {[r['ms'] for r in fill]} "
              f"floor {[r['ms'] for r in plain]}", file=sys.stderr)

    firsts, said, seen, base = [], [], [], []
    for _ in range(args.runs):
        first, later, t = game_start(gemspire, env)
        firsts.append(first)
        said.append(later)
        seen.append(t)
        base.append(floor_start(floor, env))
    gs, fs = statistics.median(said), statistics.median(base)
    starts = [("launch to first frame shown (the game's log line)", f"{gs:.0f} ms", f"{fs:.0f} ms", f"{gs / fs:.2f}"),
              ("the same, seen from outside the game", f"{statistics.median(seen):.0f} ms", "", ""),
              ("a first start (it writes the preferences)", f"{statistics.median(firsts):.0f} ms", "", "")]

    today = datetime.date.today().isoformat()
    machine = f"{os.cpu_count()} cores, {platform.machine()}, LP_NUM_THREADS={args.threads}"
    head = ("frame", "the game", "--fill", "ratio", "CPU ratio", "the floor", "ratio", "CPU ratio", "draw calls",
            "triangles", "peak memory")
    if args.markdown:
        print(f"Measured {today} with `bench/render_vs_floor.py --runs {args.runs} --frames {args.frames}` "
              f"(offscreen, llvmpipe, {machine}):\n")
        print("| " + " | ".join(head) + " |")
        print("|" + "---|" * len(head))
        for r in rows:
            print("| " + " | ".join(r) + " |")
        print("\n| start | the game | the floor | ratio |\n|---|---|---|---|")
        for r in starts:
            print("| " + " | ".join(r) + " |")
    else:
        print(f"{today}, medians of {args.runs} runs of {args.frames} frames, {machine}")
        widths = [20, 10, 9, 6, 9, 10, 6, 9, 10, 9, 11]
        print(" ".join(f"{c:>{w}}" for c, w in zip(head, widths)))
        for r in rows:
            print(" ".join(f"{c:>{w}}" for c, w in zip(r, widths)))
        for r in starts:
            print(f"{r[0]:<52} {r[1]:>8} {r[2]:>8} {r[3]:>6}")


if __name__ == "__main__":
    main()
