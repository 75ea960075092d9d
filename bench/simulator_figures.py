#!/usr/bin/env python3
"""The headless simulator's figures, as instructions counted by callgrind.

Instructions executed do not change with the load of a shared machine, so
these figures can be reproduced anywhere the same build runs. For each of
levels 1, 50, 500 and 5000 of a release build it counts, under
valgrind --tool=callgrind:

  - a frame of play: runner_bench's BM_PlayFrame/level:N/drawn:0, the frames
    from the press of PLAY to the level's end (won or lost), replayed from the
    next seed when a level ends; menus, finish screens and scene loads are not
    counted. Split into the world's step (the engine and the game's scripts)
    and the built-in player's decision;
  - a frame of a headless run: BM_HeadlessRunFrame/from_level:N, every frame
    of a --headless --autoplay run from level N on (6,000 frames), menus,
    finish screens and the scene loads of the levels after it included;
  - building a level: level_bench's BM_CreateLevel/N, one CreateLevel.

With --against DIR the same figures of a second build are printed beside
them, with the ratio of the second to the first. Prints; never fails on a
number.

  bench/simulator_figures.py
  bench/simulator_figures.py --build ../before/build/release --against build/release
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile

LEVELS = (1, 50, 500, 5000)
# (label, executable, benchmark filter, function callgrind counts inside, split by the world's step)
FIGURES = (
    ("a frame of play at level {}", "runner_bench", "BM_PlayFrame/level:{}/drawn:0/", "*MeasuredFrame(*", True),
    ("a frame of a headless run from level {}", "runner_bench", "BM_HeadlessRunFrame/from_level:{}/",
     "*MeasuredFrame(*", False),
    ("building level {}", "level_bench", "BM_CreateLevel/{}$", "*MeasuredBuild(*", False),
)
PARTS = (("the world's step", "gs::World::Step()"), ("the built-in player", "gs::AutoPlayer::Think()"))


def count(executable, pattern, collect, split, folder):
    """Instructions per iteration, the parts asked for, and the benchmark's counters."""
    out_file = os.path.join(folder, "callgrind.out")
    command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}", f"--toggle-collect={collect}",
               executable, f"--benchmark_filter={pattern}", "--benchmark_format=json"]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        tail = "\n".join(result.stderr.strip().splitlines()[-5:])
        sys.exit(f"simulator_figures: {' '.join(command)} failed (status {result.returncode}):\n{tail}")
    runs = [b for b in json.loads(result.stdout)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    if len(runs) != 1:
        sys.exit(f"simulator_figures: {executable} {pattern} ran {len(runs)} benchmarks, not one")
    bench = runs[0]
    if bench.get("error_occurred"):
        sys.exit(f"simulator_figures: {executable} {pattern}: {bench.get('error_message')}")
    iterations = bench["iterations"]
    with open(out_file) as f:
        total = next(int(line.split()[1]) for line in f if line.startswith("totals:"))
    parts = {}
    if split:
        annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out_file],
                                   check=True, capture_output=True, text=True).stdout
        for name, function in PARTS:
            m = re.search(r"^\s*([\d,]+) .*:" + re.escape(function) + r" ", annotated, re.M)
            parts[name] = int(m.group(1).replace(",", "")) / iterations if m else 0.0
    return total / iterations, parts, bench


def measure(build, jobs):
    """Every figure of one build: {(figure, level): (instructions, parts, counters)}."""
    tasks = {}
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for f, (_, exe, pattern, collect, split) in enumerate(FIGURES):
            for level in LEVELS:
                folder = os.path.join(scratch, f"{f}-{level}")
                os.mkdir(folder)
                tasks[(f, level)] = pool.submit(count, os.path.join(build, "bench", exe), pattern.format(level),
                                                collect, split, folder)
        return {key: task.result() for key, task in tasks.items()}


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            model = next(line.split(":", 1)[1].strip() for line in f if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    valgrind = subprocess.run(["valgrind", "--version"], capture_output=True, text=True).stdout.strip()
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.machine()}, {valgrind}"


def cell(value):
    return f"{value:,.0f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release", help="a release build folder")
    parser.add_argument("--against", help="a second build folder, printed beside the first with the ratio")
    parser.add_argument("--jobs", type=int, default=3, help="callgrind runs at once (each is one thread)")
    options = parser.parse_args()
    for tool in ("valgrind", "callgrind_annotate"):
        if not shutil.which(tool):
            sys.exit(f"simulator_figures: {tool} is missing (Debian's valgrind; ./scripts/deps installs it)")
    builds = [options.build] + ([options.against] if options.against else [])
    for b in builds:
        for exe in ("runner_bench", "level_bench"):
            if not os.access(os.path.join(b, "bench", exe), os.X_OK):
                sys.exit(f"simulator_figures: {b}/bench/{exe} is missing (a release build with benchmarks)")
    results = [measure(b, options.jobs) for b in builds]

    print(f"Simulator figures, {datetime.date.today().isoformat()}: instructions counted by callgrind, "
          "one thread, per frame or per build")
    print(f"Machine: {machine()}")
    print()
    header = "| figure | " + " | ".join(builds) + (" | second / first |" if len(builds) == 2 else " |")
    print(header)
    print("|---" * (header.count("|") - 1) + "|")
    for f, (label, _, _, _, split) in enumerate(FIGURES):
        for level in LEVELS:
            rows = [(label.format(level), [r[(f, level)][0] for r in results])]
            if split:
                rows += [(f"  of which {name}", [r[(f, level)][1][name] for r in results]) for name, _ in PARTS]
            for name, values in rows:
                line = f"| {name} | " + " | ".join(cell(v) for v in values)
                if len(values) == 2:
                    line += f" | {values[1] / values[0]:.2f}" if values[0] else " | -"
                print(line + " |")
    print()
    for b, r in zip(builds, results):
        counters = ", ".join(f"from level {level}: {r[(1, level)][2].get('levels', 0):.0f}" for level in LEVELS)
        games = ", ".join(f"level {level}: {r[(0, level)][2].get('games', 0):.0f}" for level in LEVELS)
        print(f"{b}: levels a headless run reached ({counters}); games played for the frames of play ({games})")


if __name__ == "__main__":
    main()
