#!/usr/bin/env python3
"""The headless simulator's figures: frames per second and level build times.

Runs runner_bench (the frames of --headless: the built-in player and a step
of the world, through the session driver) and level_bench (CreateLevel) of
one release build, or of two builds taken in turns so that both see the same
load on a shared machine, and prints the medians of CPU time as a table for
the README. Prints; never fails on a number. With --instructions it counts,
under valgrind's callgrind, the instructions of each frame of runner_bench's
BM_DriverFrame instead (SessionDriver::Step alone, scene reloads included): a
figure that a loaded machine does not disturb.

  bench/simulator_figures.py
  bench/simulator_figures.py --build build/release --against ../main/build/release --rounds 3
  bench/simulator_figures.py --instructions --build build/release --against ../main/build/release
"""
import argparse
import datetime
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

LEVELS = (1, 50, 500)
FRAME = re.compile(r"^BM_DriverFrame/(\d+)(?:/|$)")
BUILD = re.compile(r"^BM_CreateLevel/(\d+)$")


def run(executable, repetitions, pattern):
    """Per-run CPU times in microseconds, by level."""
    out = subprocess.run(
        [executable, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_format=json", "--benchmark_time_unit=us"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"] if "run_name" in b else b["name"]
        for regex in (FRAME, BUILD):
            m = regex.match(name)
            if m:
                times.setdefault(int(m.group(1)), []).append(b["cpu_time"])
    return times


def measure(build, repetitions, into):
    for bench, pattern in (("runner_bench", "BM_DriverFrame"), ("level_bench", "BM_CreateLevel")):
        exe = os.path.join(build, "bench", bench)
        for level, values in run(exe, repetitions, pattern).items():
            into.setdefault((bench, level), []).extend(values)


FRAMES = 120 + 6000  # BM_DriverFrame's frames into the level, then its iterations


def instructions(build, level):
    """Instructions a frame of BM_DriverFrame at `level`, counted by callgrind."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "callgrind.out")
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "--toggle-collect=gs::SessionDriver::Step()",
             os.path.join(build, "bench", "runner_bench"), f"--benchmark_filter=BM_DriverFrame/{level}/"],
            capture_output=True, text=True)
        found = re.search(r"Collected : (\d+)", run.stderr)
        if run.returncode != 0 or not found:
            sys.exit(f"simulator_figures: callgrind failed on {build}: {run.stderr[-500:]}")
        return int(found.group(1)) / FRAMES


def print_instructions(builds):
    print(f"Instructions a frame (callgrind, {datetime.date.today().isoformat()})")
    print()
    print("| figure | " + " | ".join(builds) + " |")
    print("|---" * (len(builds) + 1) + "|")
    for level in LEVELS:
        print(f"| a frame at level {level} | " + " | ".join(f"{instructions(b, level):,.0f}" for b in builds) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release", help="a release build folder")
    parser.add_argument("--against", help="a second build folder, measured in turns with the first")
    parser.add_argument("--repetitions", type=int, default=5, help="runs of each benchmark per round")
    parser.add_argument("--rounds", type=int, default=2, help="turns taken when there are two builds")
    parser.add_argument("--instructions", action="store_true", help="count instructions a frame with callgrind")
    options = parser.parse_args()
    builds = [options.build] + ([options.against] if options.against else [])
    if options.instructions:
        print_instructions(builds)
        return
    for b in builds:
        for bench in ("runner_bench", "level_bench"):
            if not os.access(os.path.join(b, "bench", bench), os.X_OK):
                sys.exit(f"simulator_figures: {b}/bench/{bench} is missing (a release build with benchmarks)")

    results = {b: {} for b in builds}
    rounds = options.rounds if options.against else 1
    for _ in range(rounds):
        for b in builds:
            measure(b, options.repetitions, results[b])

    runs = options.repetitions * rounds
    print(f"Simulator figures, {datetime.date.today().isoformat()}: CPU time, median of {runs} runs")
    print()
    header = "| figure | " + " | ".join(builds) + " |"
    print(header)
    print("|---" * (len(builds) + 1) + "|")
    for level in LEVELS:
        cells = []
        for b in builds:
            values = results[b].get(("runner_bench", level))
            if not values:
                cells.append("-")
                continue
            us = statistics.median(values)
            cells.append(f"{us:.1f} µs, {1e6 / us / 1000:.0f}k frames/s")
        print(f"| a frame at level {level} | " + " | ".join(cells) + " |")
    for level in LEVELS:
        cells = []
        for b in builds:
            values = results[b].get(("level_bench", level))
            cells.append(f"{statistics.median(values):.0f} µs" if values else "-")
        print(f"| building level {level} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
