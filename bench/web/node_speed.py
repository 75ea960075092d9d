#!/usr/bin/env python3
"""Figures for the WebAssembly build under Node, beside the native build.

Prints the bundle's sizes (raw and gzip -9), the time each build takes to
start and end a run of one frame, and how many frames per second each
simulates playing a level with the built-in player. Prints; never fails on a
number.

  bench/web/node_speed.py --native build/release/gemspire --node build/web-node/gemspire-node
"""
import argparse
import gzip
import os
import subprocess
import sys
import tempfile
import time


def best_time(command, repeat):
    best = None
    for _ in range(repeat):
        with tempfile.TemporaryDirectory(prefix="gemspire-bench-") as data:
            start = time.perf_counter()
            subprocess.run(command + ["--data-dir", data], check=True, stdout=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native", default="build/release/gemspire")
    parser.add_argument("--node", default="build/web-node/gemspire-node")
    parser.add_argument("--level", type=int, default=50)
    parser.add_argument("--frames", type=int, default=30000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--repeat", type=int, default=3, help="runs of each; the best counts")
    options = parser.parse_args()
    for path in (options.native, options.node):
        if not os.access(path, os.X_OK):
            sys.exit(f"node_speed: {path} is missing (cmake's release build; ./scripts/web --node)")

    bundle = os.path.dirname(os.path.abspath(options.node))
    print("bundle                   raw bytes   gzip -9")
    total_raw = total_gz = 0
    for name in ("gemspire.wasm", "gemspire.js", "gemspire.data"):
        with open(os.path.join(bundle, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += packed
        print(f"  {name:20} {len(data):11,} {packed:9,}")
    print(f"  {'total':20} {total_raw:11,} {total_gz:9,}")

    play = ["--headless", "--skip-tutorial", "--level", str(options.level), "--autoplay", "--seed",
            str(options.seed)]
    print(f"\nlevel {options.level} with the built-in player, {options.frames} frames, best of {options.repeat}")
    print("build      start+exit   frames/s")
    rates = {}
    for build, exe in (("native", options.native), ("node", options.node)):
        start = best_time([exe] + play + ["--frames", "1"], options.repeat)
        whole = best_time([exe] + play + ["--frames", str(options.frames)], options.repeat)
        rates[build] = options.frames / max(whole - start, 1e-9)
        print(f"  {build:8} {start * 1000:8.0f} ms {rates[build]:10,.0f}")
    print(f"  node runs at {rates['node'] / rates['native']:.0%} of native speed "
          f"({rates['node'] / 60:,.0f}x real time)")


if __name__ == "__main__":
    main()
