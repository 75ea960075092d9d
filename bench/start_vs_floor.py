#!/usr/bin/env python3
"""The game's start beside the render floor's, on this machine, in one run window.

What runs: the game's release build, `gemspire --data-dir D --frames 2 --verbose`
offscreen (SDL's offscreen driver, llvmpipe), in a data folder that a first start
has filled, so each timed start is a returning player's: it reads the preferences,
opens the window, builds the scene and draws the first frame. Its figure is the
game's own log line "First frame shown N ms after launch" (from main() to the
first frame presented). Beside each start of the game the render floor starts
once (`render_floor --finish --frames 2`); its figure is its own "init time"
(SDL_Init up to just before its first frame, so the floor's first draw and
present are not in it while the game's are). Both run with the same
LP_NUM_THREADS, in turns, so each pair sees the same load.

Printed: the medians of both, the median of the ratio of each game start to the
floor start beside it, the spread (quartiles) of that ratio, the start as seen
from outside the game, and the load average around the window. The machine is
shared: only the ratio means anything, never a single time. Prints; never fails
on a number.

With --callgrind it also counts, under valgrind's callgrind, the instructions
each program runs from its first one to the end of its first present
(SDL_GL_SwapWindow), every thread's together; here the floor's count takes in
its first draw too. Counts hardly move with the machine's load. Each program
runs once under callgrind unmeasured first: Mesa keeps compiled shaders in a
disk cache keyed by the processor valgrind shows, so the counted run starts
with a warm cache, as a returning player's does.

    bench/start_vs_floor.py [--runs 21] [--threads 4] [--build DIR] [--no-build] [--callgrind]
"""
import argparse
import datetime
import glob
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_vs_floor import ROOT, find_floor, floor_start, launch, offscreen_env, run  # noqa: E402


def build(build_dir, floor_dir, jobs, game):
    """The game's release build (only the executable) and the floor, built into it."""
    floor_build = os.path.join(build_dir, "render-floor")
    if game:
        print("building the game's release build into", build_dir, file=sys.stderr)
        run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DGEMSPIRE_TESTS=OFF"])
        run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "gemspire"])
    run(["cmake", "-S", floor_dir, "-B", floor_build, "-DCMAKE_BUILD_TYPE=Release"])
    run(["cmake", "--build", floor_build, "-j", str(jobs)])
    paths = (os.path.join(floor_build, "render_floor"), os.path.join(build_dir, "gemspire"))
    for p in paths:
        if not os.access(p, os.X_OK):
            sys.exit(f"start_vs_floor: {p} is missing (build it, or leave out --no-build)")
    return paths


def instructions(cmd, env):
    """Instructions from the start to the end of the first present, under callgrind."""
    with tempfile.TemporaryDirectory() as out:
        base = os.path.join(out, "cg")
        counted = ["valgrind", "--tool=callgrind", "--dump-after=SDL_GL_SwapWindow",
                   f"--callgrind-out-file={base}"] + cmd
        for _ in range(2):  # the first run warms the shader cache for valgrind's processor
            subprocess.run(counted, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        first = sorted(glob.glob(base + ".*"))
        if not first:
            sys.exit(f"start_vs_floor: callgrind wrote no profile for {' '.join(cmd)}")
        with open(first[0]) as f:
            m = re.search(r"^totals:\s+(\d+)", f.read(), re.MULTILINE)
        if not m:
            sys.exit(f"start_vs_floor: no totals in {first[0]}")
        return int(m.group(1))


def quartiles(values):
    q = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
    return q[0], q[2]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=21, help="starts of each program")
    ap.add_argument("--threads", type=int, default=4, help="LP_NUM_THREADS for the game and the floor")
    ap.add_argument("--floor", default=find_floor(), help="the render floor's source folder")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"), help="the game's build folder")
    ap.add_argument("--no-build", action="store_true", help="use the game's binaries in --build as they are")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--callgrind", action="store_true", help="count instructions to the first present too")
    args = ap.parse_args()
    if not args.floor:
        sys.exit("render floor not found: give --floor DIR")
    floor, gemspire = build(args.build, args.floor, args.jobs, not args.no_build)
    env = offscreen_env(args.threads)

    load_before = os.getloadavg()[0]
    game, seen, base = [], [], []
    with tempfile.TemporaryDirectory() as data:
        first, _ = launch(gemspire, data, env)  # writes the first run's preferences
        for _ in range(args.runs):
            said, outside = launch(gemspire, data, env)
            game.append(said)
            seen.append(outside)
            base.append(floor_start(floor, env))
    load_after = os.getloadavg()[0]

    ratios = [g / f for g, f in zip(game, base)]
    low, high = quartiles(ratios)
    print(f"game starts (ms): {game}\nfloor starts (ms): {[round(b, 1) for b in base]}", file=sys.stderr)
    print(f"{datetime.date.today().isoformat()}, {args.runs} starts each, {os.cpu_count()} cores, "
          f"{platform.machine()}, LP_NUM_THREADS={args.threads}, offscreen llvmpipe, "
          f"load average {load_before:.1f} before and {load_after:.1f} after")
    print(f"{'launch to first frame shown, a returning player':<52} {statistics.median(game):>7.0f} ms")
    print(f"{'the same, seen from outside the game':<52} {statistics.median(seen):>7.0f} ms")
    print(f"{'the floor, SDL_Init to just before its first frame':<52} {statistics.median(base):>7.0f} ms")
    print(f"{'ratio, the median of each pair':<52} {statistics.median(ratios):>7.2f}"
          f"   (quartiles {low:.2f}-{high:.2f})")
    print(f"{'the first start in a new data folder':<52} {first:>7.0f} ms")
    if args.callgrind:
        if not shutil.which("valgrind"):
            sys.exit("start_vs_floor: --callgrind needs valgrind")
        with tempfile.TemporaryDirectory() as data:
            launch(gemspire, data, env)
            game_ir = instructions([gemspire, "--data-dir", data, "--frames", "2"], env)
        floor_ir = instructions([floor, "--finish", "--frames", "2"], env)
        print(f"{'instructions to the first present, the game':<52} {game_ir / 1e6:>7.0f} M")
        print(f"{'instructions to the first present, the floor':<52} {floor_ir / 1e6:>7.0f} M")
        print(f"{'ratio of the instructions':<52} {game_ir / floor_ir:>7.2f}")


if __name__ == "__main__":
    main()
