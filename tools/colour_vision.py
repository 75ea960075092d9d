#!/usr/bin/env python3
"""How the game's colours read to players with colour-blind vision.

Simulates protanopia, deuteranopia and tritanopia with the matrices of Machado,
Oliveira and Fernandes (2009, "A Physiologically-based Model for Simulation of
Color Vision Deficiency"), severity 1.0, applied to linear sRGB, and measures
colour differences with CIEDE2000 (D65 white).

  tools/colour_vision.py palette [--jewels "#e8283c,#1f6bff,..."] [--markdown]
      the jewel palette (assets/tuning/level.json "jewelsColor"): every pair's
      difference under each vision, the pairs that become hard to tell apart,
      and how far the jewels and the gold key stand from each level's sky (the
      upper colour of the background gradients in assets/tuning/camera.json),
      also as a jewel high up the helix shows them, part faded into the sky,
      and from the columns behind them ("columnsColor").
  tools/colour_vision.py contrast
      WCAG 2 contrast of the button captions on the button faces
      (assets/tuning/interface.json).
  tools/colour_vision.py simulate IN.png OUT_PREFIX
      writes OUT_PREFIX-protanopia.png (and deuteranopia, tritanopia): the
      screenshot as each vision sees it. Needs Pillow (Debian's python3-pil).

Only the standard library, except `simulate`.
"""

import argparse
import itertools
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TUNING = ROOT / "assets" / "tuning"

# Machado, Oliveira and Fernandes 2009, severity 1.0, on linear RGB.
VISIONS = {
    "normal": None,
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}

# Pairs closer than this (CIEDE2000) are hard to tell apart on a stone a few
# millimetres across, glanced at in play; under CLOSE they need a second look.
HARD = 10.0
CLOSE = 20.0

# The gold of the keys (kGold in src/game/scene/bonus_templates.cpp).
GOLD_KEY = (1.0, 0.85, 0.2)

# How much of the sky a jewel high up the helix takes on through the depth
# fog (the renderer fades up to 0.65 of the way, from 7 to 30 units off; the
# top of a long helix stands about 16 units from the view).
HIGH_UP_FOG = 0.25

COLOUR_NAMES = ["red", "blue", "yellow", "green", "purple", "orange"]


def parse_hex(text):
    text = text.strip().lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_hex(rgb):
    return "#" + "".join("%02x" % round(min(max(c, 0.0), 1.0) * 255) for c in rgb)


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def simulate(rgb, vision):
    m = VISIONS[vision]
    if m is None:
        return rgb
    lin = [to_linear(c) for c in rgb]
    return tuple(to_srgb(sum(m[r][k] * lin[k] for k in range(3))) for r in range(3))


def lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    """Sharma, Wu and Dalal's formulation, kL = kC = kH = 1."""
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    cm = (c1 + c2) / 2
    g = 0.5 * (1 - math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if c2p else 0.0
    dl = l2 - l1
    dc = c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    elif abs(h2p - h1p) <= 180:
        dh = h2p - h1p
    elif h2p - h1p > 180:
        dh = h2p - h1p - 360
    else:
        dh = h2p - h1p + 360
    dH = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    lm = (l1 + l2) / 2
    cmp_ = (c1p + c2p) / 2
    if c1p * c2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hm = (h1p + h2p + 360) / 2
    else:
        hm = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    dtheta = 30 * math.exp(-(((hm - 275) / 25) ** 2))
    rc = 2 * math.sqrt(cmp_ ** 7 / (cmp_ ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (lm - 50) ** 2 / math.sqrt(20 + (lm - 50) ** 2)
    sc = 1 + 0.045 * cmp_
    sh = 1 + 0.015 * cmp_ * t
    rt = -math.sin(math.radians(2 * dtheta)) * rc
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dH / sh) ** 2 + rt * (dc / sc) * (dH / sh))


def difference(rgb1, rgb2, vision):
    return ciede2000(lab(simulate(rgb1, vision)), lab(simulate(rgb2, vision)))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def luminance(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(rgb1, rgb2):
    l1, l2 = sorted((luminance(rgb1), luminance(rgb2)), reverse=True)
    return (l1 + 0.05) / (l2 + 0.05)


def load(name):
    return json.loads((TUNING / name).read_text())


def table(rows, header, markdown):
    if markdown:
        out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
        out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    else:
        widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
        out = ["  ".join(str(c).ljust(w) for c, w in zip(header, widths))]
        out += ["  ".join(str(c).ljust(w) for c, w in zip(row, widths)) for row in rows]
    print("\n".join(out))
    print()


def palette(args):
    jewels = [parse_hex(c) for c in (args.jewels.split(",") if args.jewels else load("level.json")["jewelsColor"])]
    names = COLOUR_NAMES[:len(jewels)]
    gradient = [parse_hex(c) for c in (args.skies.split(",") if args.skies else load("camera.json")["backgroundGradient"])]
    skies = gradient[0::2]  # each level's upper colour, behind the top of the helix
    visions = list(VISIONS)
    print("Jewels:", ", ".join("%s %s" % (n, to_hex(c)) for n, c in zip(names, jewels)))
    print("CIEDE2000 between jewel colours; under %g hard to tell apart (!), under %g close (~).\n" % (HARD, CLOSE))

    rows = []
    for (i, a), (j, b) in itertools.combinations(enumerate(jewels), 2):
        cells = []
        for v in visions:
            d = difference(a, b, v)
            cells.append("%.1f%s" % (d, "!" if d < HARD else "~" if d < CLOSE else ""))
        rows.append(["%s-%s" % (names[i], names[j])] + cells)
    table(rows, ["pair"] + visions, args.markdown)

    rows = []
    for v in visions:
        worst = min((difference(a, b, v), i, j) for (i, a), (j, b) in itertools.combinations(enumerate(jewels), 2))
        hard = sum(1 for a, b in itertools.combinations(jewels, 2) if difference(a, b, v) < HARD)
        close = sum(1 for a, b in itertools.combinations(jewels, 2) if difference(a, b, v) < CLOSE)
        rows.append([v, "%s-%s %.1f" % (names[worst[1]], names[worst[2]], worst[0]), hard, close])
    table(rows, ["vision", "closest pair", "pairs < %g" % HARD, "pairs < %g" % CLOSE], args.markdown)

    print("Against each level's sky (levels N with N mod 6 = k), CIEDE2000; a jewel high up the helix is "
          "%d%% faded into the sky.\n" % round(HIGH_UP_FOG * 100))
    rows = []
    for k, sky in enumerate(skies):
        for label, colour in list(zip(names, jewels)) + [("gold key", GOLD_KEY)]:
            cells = []
            for v in visions:
                near = difference(colour, sky, v)
                high = difference(mix(colour, sky, HIGH_UP_FOG), sky, v)
                cells.append("%.1f / %.1f%s" % (near, high, "!" if high < HARD else "~" if high < CLOSE else ""))
            rows.append(["%d %s" % (k, to_hex(sky)), label] + cells)
    rows = [r for r in rows if args.all_skies or any(("!" in c or "~" in c) for c in r[2:])]
    table(rows, ["sky", "colour"] + ["%s near / high" % v for v in visions], args.markdown)

    # The column stands behind the jewels in front of it (its colour is drawn
    # from "columnsColor" for each level).
    print("Against the column behind them, CIEDE2000 (pairs under %g).\n" % CLOSE)
    rows = []
    for column in (parse_hex(c) for c in load("level.json")["columnsColor"]):
        for label, colour in zip(names, jewels):
            cells = ["%.1f" % difference(colour, column, v) for v in visions]
            if args.all_skies or any(float(c) < CLOSE for c in cells):
                rows.append([to_hex(column), label] + cells)
    table(rows, ["column", "colour"] + visions, args.markdown)


def contrast_report(args):
    colors = load("interface.json")["colors"]
    text = parse_hex(colors["text"])
    dark = parse_hex(colors["buttonText"])
    rows = []
    for face in ("playButton", "button", "dangerButton"):
        rgb = parse_hex(colors[face])
        # As the interface picks it (MakeButton in interface_scene.cpp): white,
        # unless white falls under 3:1 on the face.
        caption = text if contrast(text, rgb) >= 3 else dark
        # The face's own shading (the "button" shape) lightens it by up to 14%
        # under its gloss, behind the upper half of the caption.
        glossed = tuple(min(c * 1.14, 1.0) for c in rgb)
        rows.append([face, colors[face], "%.2f" % contrast(text, rgb), to_hex(caption),
                     "%.2f" % contrast(caption, rgb), "%.2f" % contrast(caption, glossed)])
    table(rows, ["face", "colour", "white text", "caption", "caption", "caption on the gloss"], args.markdown)


def simulate_png(args):
    try:
        from PIL import Image
    except ImportError:
        sys.exit("colour_vision.py simulate needs Pillow: apt-get install python3-pil")
    image = Image.open(args.png).convert("RGB")
    lut_lin = [to_linear(i / 255.0) for i in range(256)]
    for vision, m in VISIONS.items():
        if m is None:
            continue
        out = Image.new("RGB", image.size)
        cache = {}
        pixels = []
        for px in image.getdata():
            got = cache.get(px)
            if got is None:
                lin = [lut_lin[c] for c in px]
                got = tuple(round(to_srgb(sum(m[r][k] * lin[k] for k in range(3))) * 255) for r in range(3))
                cache[px] = got
            pixels.append(got)
        out.putdata(pixels)
        path = "%s-%s.png" % (args.prefix, vision)
        out.save(path)
        print(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("palette", help="the jewel palette under each vision")
    p.add_argument("--jewels", help="comma-separated #rrggbb colours instead of level.json's")
    p.add_argument("--skies", help="comma-separated gradient colours (upper, lower per level) instead of camera.json's")
    p.add_argument("--all-skies", action="store_true", help="list every colour against every sky, not only the close")
    p.add_argument("--markdown", action="store_true")
    p.set_defaults(run=palette)
    c = sub.add_parser("contrast", help="button captions against the button faces")
    c.add_argument("--markdown", action="store_true")
    c.set_defaults(run=contrast_report)
    s = sub.add_parser("simulate", help="a screenshot as each vision sees it")
    s.add_argument("png")
    s.add_argument("prefix")
    s.set_defaults(run=simulate_png)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
