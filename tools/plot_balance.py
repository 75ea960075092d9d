#!/usr/bin/env python3
"""Draws a balancing report's plot: DIR/balance.png from DIR/balance.csv.

    python3 tools/plot_balance.py DIR

Two panels against the level: the clear rate and the median seconds of play,
one line per skill (each level's value faint, a running mean over nine levels
bold). Dashed lines mark the levels where the number of colours changes, dotted
ones where the number of bonus kinds does. `gemspire --balance ... --report DIR`
runs this itself when python3 and matplotlib are there. The game writes
balance.json last, so a folder without it holds no finished report (a slice
still being played, or stopped): such a folder is refused, and so is a
balance.csv whose rows are not those balance.json lists. Exits with 3 when
matplotlib is missing (Debian: python3-matplotlib), 2 for a bad report.
"""
import csv
import json
import sys

SKILL_COLOURS = {"expert": "#1f6fb4", "casual": "#e08a1e", "novice": "#c0392b"}
WINDOW = 9  # levels in the running mean


def running_mean(values, window):
    half = window // 2
    out = []
    for i in range(len(values)):
        part = values[max(0, i - half):i + half + 1]
        out.append(sum(part) / len(part))
    return out


def read_report(folder):
    path = folder + "/balance.csv"
    try:
        with open(folder + "/balance.json") as f:
            listed = [(r["level"], r["skill"]) for r in json.load(f)["rows"]]
    except FileNotFoundError:
        raise ValueError(folder + " holds no finished balancing report (no balance.json: its runs are still being "
                         "played, or were stopped)")
    except (json.JSONDecodeError, KeyError, TypeError):
        raise ValueError(folder + "/balance.json: not a balancing report")
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows or "clear_rate" not in rows[0]:
        raise ValueError(path + ": not a balancing report's balance.csv")
    if [(int(r["level"]), r["skill"]) for r in rows] != listed:
        raise ValueError(path + ": its rows are not those of balance.json (cut short, or from another report)")
    skills, by_skill, params = [], {}, {}
    for r in rows:
        skill, level = r["skill"], int(r["level"])
        if skill not in by_skill:
            skills.append(skill)
            by_skill[skill] = []
        by_skill[skill].append((level, float(r["clear_rate"]), float(r["seconds_median"])))
        params[level] = (int(r["colours"]), int(r["bonus_kinds"]))
    return skills, by_skill, params, int(rows[0]["runs"])


def changes(params, which):
    """Levels at which params[level][which] differs from the level before."""
    levels = sorted(params)
    return [(b, params[b][which]) for a, b in zip(levels, levels[1:]) if params[a][which] != params[b][which]]


def main(argv):
    if len(argv) != 2:
        print("usage: plot_balance.py DIR", file=sys.stderr)
        return 2
    folder = argv[1].rstrip("/")
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("plot_balance.py needs matplotlib (Debian: python3-matplotlib)", file=sys.stderr)
        return 3
    try:
        skills, by_skill, params, runs = read_report(folder)
    except (OSError, ValueError, KeyError) as e:
        print("plot_balance.py: %s" % e, file=sys.stderr)
        return 2

    fig, (rate, seconds) = plt.subplots(2, 1, figsize=(11, 7.5), sharex=True)
    for skill in skills:
        points = by_skill[skill]
        levels = [p[0] for p in points]
        colour = SKILL_COLOURS.get(skill, None)
        for axis, index in ((rate, 1), (seconds, 2)):
            values = [p[index] for p in points]
            line, = axis.plot(levels, values, color=colour, alpha=0.25, linewidth=0.8)
            axis.plot(levels, running_mean(values, WINDOW), color=line.get_color(), linewidth=2, label=skill)

    first, last = min(params), max(params)
    for axis in (rate, seconds):
        for level, count in changes(params, 0):
            axis.axvline(level, color="0.45", linestyle="--", linewidth=0.9)
        for level, count in changes(params, 1):
            axis.axvline(level, color="0.6", linestyle=":", linewidth=0.9)
        axis.grid(True, alpha=0.3)
        axis.set_xlim(first, last)
    # Colours are named above the clear rates, bonus kinds along the top of the
    # seconds: the two change at neighbouring levels early on.
    for level, count in changes(params, 0):
        rate.annotate("%d colours" % count, (level, 1.02), xycoords=("data", "axes fraction"), fontsize=8,
                      rotation=90, va="bottom", ha="center", color="0.3")
    for level, count in changes(params, 1):
        seconds.annotate("%d bonus kind%s" % (count, "" if count == 1 else "s"), (level, 0.98),
                         xycoords=("data", "axes fraction"), fontsize=8, rotation=90, va="top", ha="right",
                         color="0.45")

    rate.set_title("levels %d-%d, %d runs per level and skill" % (first, last, runs), fontsize=10, pad=52)
    rate.set_ylim(-0.02, 1.02)
    rate.set_ylabel("clear rate")
    seconds.set_ylabel("median seconds of play")
    seconds.set_xlabel("level")
    seconds.set_ylim(bottom=0)
    handles, labels = rate.get_legend_handles_labels()
    fig.legend(handles, labels, loc="lower center", ncol=len(labels), fontsize=9, frameon=False,
               title="skill (faint: each level; bold: mean of %d levels)" % WINDOW, title_fontsize=9)
    fig.tight_layout(rect=(0, 0.07, 1, 1))
    fig.savefig(folder + "/balance.png", dpi=110, metadata={"Software": None})
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
