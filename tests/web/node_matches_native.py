#!/usr/bin/env python3
"""The headless game built for Node plays exactly as the native build.

Runs the same command lines through both executables, each in a fresh data
folder, and compares what they leave: the same exit code, the same summary
lines, and the same state dump. Numbers in the dumps may differ by 1e-4: the
two C libraries' sin, cos and atan2 differ in the last bits, which shows in
the camera's angles and in positions worked out from them. Everything else
(names, tags, colours, counts, states, the store, the analytics events and the
log) must be equal. Bad input and bad tuning files must fail alike, with the
same exit code and message (the wasm build catches exceptions only when told).

  tests/web/node_matches_native.py --native build/test/gemspire \\
      --node build/web-node/gemspire-node

./scripts/test runs it after building the Node bundle with ./scripts/web --node.
"""
import argparse
import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import typing

class Case(typing.NamedTuple):
    name: str
    args: list
    ends: str = None  # how the last level must end, where the case's name promises it
    env: dict = None  # the environment, when not this one
    tolerance: float = None  # for numbers, when not TOLERANCE


HERE = os.path.dirname(os.path.abspath(__file__))
TOLERANCE = 1e-4
LEVEL_30 = ["--skip-tutorial", "--level", "30"]

# (what the case plays, its command line[, how its last level must end]).
# "{out}" is the run's own folder. The press comes once the PLAY button has
# slid in and a finger could reach it.
PLAYS = [
    ("three levels from a first run, tutorial and menu included", ["--autoplay", "--levels", "3", "--seed", "5"]),
    ("level 30 played to its end, seed 5", LEVEL_30 + ["--autoplay", "--until-end", "--seed", "5"]),
    ("level 30 played to its end, seed 8", LEVEL_30 + ["--autoplay", "--until-end", "--seed", "8"]),
    ("level 30 stopped mid-game with a long chain", LEVEL_30 + ["--autoplay", "--frames", "400", "--seed", "5"]),
    ("level 30 lost: PLAY pressed and nothing thrown",
     LEVEL_30 + ["--input", os.path.join(HERE, "press_play.jsonl"), "--until-end", "--seed", "7"], "lost"),
    ("two levels, their touches recorded",
     ["--autoplay", "--levels", "2", "--seed", "9", "--record", "{out}/touches.jsonl"]),
    ("level 12 played and kept as a run", ["--skip-tutorial", "--level", "12", "--autoplay", "--frames", "900",
                                           "--seed", "4", "--save-run", "{out}/level.run"]),
]
# Replays the touches the Node build recorded above ("{recorded}"), and the
# run it kept ("{saved}"), which a replay plays on a store in memory. The
# native replay of the Node build's run turns the camera by the same touches
# through its own sin and cos: its angles drift from Node's by a few times
# the last bits' difference over the level.
REPLAYS = [
    ("the touches recorded under Node, replayed", ["--input", "{recorded}", "--levels", "2", "--seed", "9"]),
    ("the run kept under Node, replayed", ["--replay", "{saved}", "--seed", "1"], 1e-3),
]
RECORDING_CASE = "two levels, their touches recorded"
SAVING_CASE = "level 12 played and kept as a run"
# (what is wrong, command line, tuning file to break and how). The broken
# tuning files are read from a copy of assets/ named by GEMSPIRE_ASSETS_DIR.
FAILURES = [
    ("an input file that is not there", ["--input", "/nonexistent/touches.jsonl"], None),
    ("a touch line that is not JSON", ["--input", os.path.join(HERE, "broken_touch.jsonl")], None),
    ("an input file that is a folder", ["--input", HERE], None),
    ("a record file in a folder that is not there", ["--record", "/nonexistent/touches.jsonl"], None),
    ("a data folder that is a file", ["--data-dir", os.path.join(HERE, "press_play.jsonl")], None),
    ("a tuning file that is not JSON", ["--frames", "5"], ("camera.json", lambda text: text[:40])),
    ("a tuning value of the wrong kind", ["--frames", "5"],
     ("level.json", lambda text: text.replace('"testMode": false', '"testMode": "no"'))),
]


def run(executable, args, out, env=None):
    args = [a.replace("{out}", out) for a in args]
    data = os.path.join(out, "data")
    dump = os.path.join(out, "state.json")
    folder = [] if "--replay" in args else ["--data-dir", data]  # a replay keeps nothing
    command = [executable, "--headless", *folder, *args, "--dump-state", dump]
    done = subprocess.run(command, capture_output=True, text=True, timeout=600, env=env)
    result = {"command": " ".join(command), "code": done.returncode, "stderr": done.stderr, "summaries": None,
              "dump": None}
    if done.returncode != 0:
        return result
    try:
        result["summaries"] = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
        with open(dump) as f:
            result["dump"] = json.load(f)
    except (OSError, ValueError) as e:
        result["error"] = str(e)
    return result


def differences(native, node, path="", found=None, tolerance=TOLERANCE):
    """Paths where two dumps differ; numbers within `tolerance` count as equal."""
    found = [] if found is None else found
    if isinstance(native, bool) or isinstance(node, bool) or isinstance(native, str) or native is None:
        if native != node:
            found.append(f"{path}: {native!r} vs {node!r}")
    elif isinstance(native, (int, float)):
        if not isinstance(node, (int, float)) or not math.isclose(native, node, rel_tol=0, abs_tol=tolerance):
            found.append(f"{path}: {native!r} vs {node!r}")
    elif isinstance(native, dict):
        if not isinstance(node, dict) or native.keys() != node.keys():
            found.append(f"{path}: fields {sorted(native)} vs {sorted(node) if isinstance(node, dict) else node!r}")
        else:
            for key in native:
                differences(native[key], node[key], f"{path}.{key}", found, tolerance)
    elif isinstance(native, list):
        if not isinstance(node, list) or len(native) != len(node):
            found.append(f"{path}: {len(native)} entries vs {len(node) if isinstance(node, list) else node!r}")
        else:
            for i, (a, b) in enumerate(zip(native, node)):
                differences(a, b, f"{path}[{i}]", found, tolerance)
    return found


def compare(native, node, case):
    """The reasons a case fails, empty when both builds agree."""
    problems = []
    for build, r in (("native", native), ("node", node)):
        if r["code"] != 0 or "error" in r:
            problems.append(f"{build} failed (exit {r['code']}, {r.get('error', '')}): {r['command']}\n"
                            + r["stderr"][-2000:])
    if problems:
        return problems
    if case.ends and (not native["summaries"] or native["summaries"][-1]["result"] != case.ends):
        problems.append(f"the case no longer plays what it says: its last level should end {case.ends}")
    if native["summaries"] != node["summaries"]:
        problems.append("summaries differ:\n  native " + "\n         ".join(map(json.dumps, native["summaries"]))
                        + "\n  node   " + "\n         ".join(map(json.dumps, node["summaries"])))
    diff = differences(native["dump"], node["dump"], tolerance=case.tolerance or TOLERANCE)
    if diff:
        problems.append(f"state dumps differ in {len(diff)} places:\n  " + "\n  ".join(diff[:12]))
    return problems


def compare_failure(native, node, case):
    """The reasons a failing case fails to fail alike."""
    if native["code"] == 0:
        return [f"native did not fail: {native['command']}"]
    if (native["code"], native["stderr"]) != (node["code"], node["stderr"]):
        return [f"native exits {native['code']}: {native['stderr'].strip()}\n"
                f"node   exits {node['code']}: {node['stderr'].strip()}"]
    return []


def run_pairs(cases, executables, root, pool, check=compare):
    """Runs each Case through both builds and checks the pair; results by (name, build)."""
    futures = {}
    for case in cases:
        for build, exe in executables.items():
            out = tempfile.mkdtemp(prefix=build + "-", dir=root)
            futures[(case.name, build)] = (out, pool.submit(run, exe, case.args, out, case.env))
    results = {key: (out, f.result()) for key, (out, f) in futures.items()}
    failed = False
    for case in cases:
        problems = check(results[(case.name, "native")][1], results[(case.name, "node")][1], case)
        print(("ok    " if not problems else "FAIL  ") + case.name, flush=True)
        for p in problems:
            print("      " + p.replace("\n", "\n      "))
        failed |= bool(problems)
    return results, failed


def failures(root):
    """FAILURES as cases, their broken tuning copies made under root."""
    cases = []
    for name, args, broken in FAILURES:
        env = dict(os.environ)
        if broken:
            assets = tempfile.mkdtemp(prefix="assets-", dir=root)
            shutil.copytree(os.path.join(HERE, "..", "..", "assets", "tuning"), os.path.join(assets, "tuning"))
            path = os.path.join(assets, "tuning", broken[0])
            with open(path) as f:
                text = broken[1](f.read())
            with open(path, "w") as f:
                f.write(text)
            env["GEMSPIRE_ASSETS_DIR"] = assets
        cases.append(Case(name, args, env=env))
    return cases


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native", required=True, help="the native gemspire executable")
    parser.add_argument("--node", required=True, help="build/web-node/gemspire-node")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    options = parser.parse_args()
    for what, path, how in (("native", options.native, "cmake --build"), ("Node", options.node, "./scripts/web --node")):
        if not os.access(path, os.X_OK):
            sys.exit(f"node_matches_native: no {what} build at {path} (build it with {how})")
    executables = {"native": os.path.abspath(options.native), "node": os.path.abspath(options.node)}

    with tempfile.TemporaryDirectory(prefix="gemspire-web-") as root, \
            concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        results, failed = run_pairs([Case(*play) for play in PLAYS], executables, root, pool)
        recorded = os.path.join(results[(RECORDING_CASE, "node")][0], "touches.jsonl")
        saved = os.path.join(results[(SAVING_CASE, "node")][0], "level.run")
        replays = [Case(name, [a.replace("{recorded}", recorded).replace("{saved}", saved) for a in args],
                        tolerance=tolerance[0] if tolerance else None)
                   for name, args, *tolerance in REPLAYS]
        _, replay_failed = run_pairs(replays, executables, root, pool)
        _, failure_failed = run_pairs(failures(root), executables, root, pool, compare_failure)
    if failed or replay_failed or failure_failed:
        sys.exit("node_matches_native: the Node build does not play as the native one")


if __name__ == "__main__":
    main()
