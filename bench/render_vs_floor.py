#!/usr/bin/env python3
"""The game's frames beside the render floor's, on this machine, in one run window.

The render floor (a bare SDL2 + GL program drawing what a frame of the game needs
at its simplest, kept outside this repository) is built into the build tree. Then
for each configuration (540 x 960 and 1080 x 1920, levels 1 and 200) the game's
render_bench and the floor run alternately, several runs each. Printed are the
medians of their median frame times and the median of the ratios of each game run
to the floor run that follows it. The machine is shared: only a ratio from one run
window means anything. Also printed: draw calls, memory, and the time from launch
to the first frame on screen, the game's against the floor's own figure (which it
takes before drawing its first frame).

    bench/render_vs_floor.py [--runs 5] [--floor DIR] [--build DIR] [--markdown]

Offscreen (SDL's offscreen driver, glFinish every frame) on Mesa's llvmpipe.
"""
import argparse
import datetime
import os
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


def offscreen_env():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env["SDL_VIDEODRIVER"] = "offscreen"
    env["ALSOFT_DRIVERS"] = "null"
    return env


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw)


def build(build_dir, floor_dir, jobs):
    print("building the game's release build and the floor into", build_dir, file=sys.stderr)
    run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DGEMSPIRE_TESTS=OFF"])
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "gemspire", "render_bench"])
    floor_build = os.path.join(build_dir, "render-floor")
    run(["cmake", "-S", floor_dir, "-B", floor_build])
    run(["cmake", "--build", floor_build, "-j", str(jobs)])
    return os.path.join(build_dir, "bench", "render_bench"), os.path.join(floor_build, "render_floor")


def fields(line):
    return {k: v for k, v in re.findall(r"(\w+)=(\S+)", line)}


def game_frame(bench, w, h, level, frames):
    out = run([bench, "--size", f"{w}x{h}", "--level", str(level), "--frames", str(frames)], env=offscreen_env())
    f = fields(out.stdout.strip().splitlines()[-1])
    if int(f["playing_frames"]) != frames:
        print(f"warning: level {level} ended during the timed frames", file=sys.stderr)
    return f


def floor_frame(floor, w, h, frames):
    out = run([floor, "--finish", "--size", f"{w}x{h}", "--frames", str(frames + 30)], env=offscreen_env()).stdout
    wall = re.search(r"wall ms/frame: median=([\d.]+)", out)
    rss = re.search(r"peak RSS \(ru_maxrss\): (\d+)", out)
    return {"median_ms": wall.group(1), "peak_MB": int(rss.group(1)) / 1024.0}


def launch(gemspire, data):
    """Launch to first frame shown: the game's own log line, and when it was seen from here."""
    cmd = [gemspire, "--data-dir", data, "--frames", "2"]
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=offscreen_env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    said, seen = None, None
    for line in p.stderr:
        m = re.search(r"First frame shown (\d+) ms after launch", line)
        if m and said is None:
            said, seen = int(m.group(1)), (time.monotonic() - t0) * 1000.0
    p.wait()
    if said is None:
        raise RuntimeError("the game wrote no first-frame line")
    return said, seen


def game_start(gemspire):
    """The first start in a new data folder (it writes the preferences, each write
    flushed to disk), then a later start in that folder, as a player's every day."""
    with tempfile.TemporaryDirectory() as data:
        first, _ = launch(gemspire, data)
        later, seen = launch(gemspire, data)
        return first, later, seen


def floor_start(floor):
    out = run([floor, "--finish", "--frames", "2"], env=offscreen_env()).stdout
    return float(re.search(r"init time \(SDL_Init..first frame\): ([\d.]+) ms", out).group(1))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=5, help="runs of each program per configuration")
    ap.add_argument("--frames", type=int, default=300, help="timed frames per run")
    ap.add_argument("--floor", default=find_floor(), help="the render floor's source folder")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"), help="the release build folder")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--markdown", action="store_true", help="print the table for README's performance section")
    args = ap.parse_args()
    if not args.floor:
        sys.exit("render floor not found: give --floor DIR")
    bench, floor = build(args.build, args.floor, args.jobs)
    gemspire = os.path.join(args.build, "gemspire")

    rows = []
    for w, h, level in CONFIGS:
        game, base, calls, mem = [], [], 0, 0.0
        for _ in range(args.runs):
            g = game_frame(bench, w, h, level, args.frames)
            game.append(float(g["median_ms"]))
            calls = max(calls, int(g["draw_calls"]))
            mem = max(mem, float(g["peak_MB"]))
            base.append(float(floor_frame(floor, w, h, args.frames)["median_ms"]))
        gm, fm = statistics.median(game), statistics.median(base)
        # Each run of the game is set beside the run of the floor right after it:
        # the machine's load drifts less within a pair than across the window.
        ratio = statistics.median(g / f for g, f in zip(game, base))
        rows.append((f"frame time, {w} x {h}, level {level}", f"{gm:.2f} ms", f"{fm:.2f} ms", f"{ratio:.2f}"))
        rows.append((f"draw calls, peak memory, {w} x {h}, level {level}", f"{calls}, {mem:.0f} MB", "", ""))
        print(f"{w}x{h} level {level}: game {game} floor {base}", file=sys.stderr)

    firsts, said, seen, base = [], [], [], []
    for _ in range(args.runs):
        first, later, t = game_start(gemspire)
        firsts.append(first)
        said.append(later)
        seen.append(t)
        base.append(floor_start(floor))
    gs, fs = statistics.median(said), statistics.median(base)
    rows.append(("launch to first frame shown (the game's log line)", f"{gs:.0f} ms", f"{fs:.0f} ms", f"{gs / fs:.2f}"))
    rows.append(("the same, seen from outside the game", f"{statistics.median(seen):.0f} ms", "", ""))
    rows.append(("a first start (it writes the preferences)", f"{statistics.median(firsts):.0f} ms", "", ""))

    today = datetime.date.today().isoformat()
    if args.markdown:
        print(f"Measured {today} with `bench/render_vs_floor.py --runs {args.runs}` (offscreen, llvmpipe):\n")
        print("| figure | the game | the floor | ratio |")
        print("|---|---|---|---|")
        for r in rows:
            print("| " + " | ".join(r) + " |")
    else:
        print(f"{'figure':<52} {'game':>12} {'floor':>10} {'ratio':>6}   ({today}, medians of {args.runs} runs)")
        for r in rows:
            print(f"{r[0]:<52} {r[1]:>12} {r[2]:>10} {r[3]:>6}")


if __name__ == "__main__":
    main()
