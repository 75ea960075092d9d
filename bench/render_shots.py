#!/usr/bin/env python3
"""Screenshots of fixed moments of the game, and how two sets of them differ.

    bench/render_shots.py take DIR [--build build/release]
    bench/render_shots.py compare BEFORE AFTER
    bench/render_shots.py side A.png B.png OUT.png [--box X Y W H] [--zoom N]

`take` plays seeded runs offscreen with the built-in player and saves chosen
frames (menu, tutorial, levels 1, 9 and 200, at 540 x 960 and 1080 x 1920), so
a change to the renderer can be set beside the pictures from before it. The
runs are exact replays: the same seed draws the same frames. `compare` reports
for each picture the mean difference and the share of pixels that differ
visibly (by more than 8 of 255 in some channel), and the largest. `side`
puts the same part of two pictures side by side, enlarged, to look at.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (name, window, arguments, frames to save)
RUNS = [
    ("first", "540x960", ["--autoplay", "--seed", "3"], [40, 400]),
    ("menu", "540x960", ["--skip-tutorial", "--seed", "1"], [70]),
    ("level1", "540x960", ["--skip-tutorial", "--autoplay", "--seed", "1"], [150, 300]),
    ("level9", "540x960", ["--skip-tutorial", "--level", "9", "--autoplay", "--seed", "4"], [200, 420]),
    ("level200", "540x960", ["--skip-tutorial", "--level", "200", "--autoplay", "--seed", "1"], [150, 300]),
    ("level1_big", "1080x1920", ["--skip-tutorial", "--autoplay", "--seed", "1"], [300]),
    ("level200_big", "1080x1920", ["--skip-tutorial", "--level", "200", "--autoplay", "--seed", "1"], [150]),
]


def take(out, build):
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env["ALSOFT_DRIVERS"] = "null"
    for name, window, args, frames in RUNS:
        with tempfile.TemporaryDirectory() as data:
            cmd = [os.path.join(build, "gemspire"), "--data-dir", data, "--window", window, "--frames",
                   str(max(frames) + 1)] + args
            for f in frames:
                cmd += ["--screenshot-at", f"{f}:{os.path.join(out, f'{name}_{f}.png')}"]
            subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("saved", len([f for r in RUNS for f in r[3]]), "pictures in", out)


def read_png(path):
    """RGBA rows of an 8-bit, non-interlaced RGB or RGBA PNG (what the game writes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def compare(before, after):
    names = sorted(n for n in os.listdir(before) if n.endswith(".png"))
    print(f"{'picture':<24} {'mean diff':>9} {'visibly different':>18} {'largest':>8}")
    for n in names:
        other = os.path.join(after, n)
        if not os.path.exists(other):
            print(f"{n:<24} missing in {after}")
            continue
        w1, h1, c1, a = read_png(os.path.join(before, n))
        w2, h2, c2, b = read_png(other)
        if (w1, h1) != (w2, h2):
            print(f"{n:<24} sizes differ")
            continue
        total, differing, largest = 0, 0, 0
        for ra, rb in zip(a, b):
            for x in range(w1):
                d = max(abs(ra[x * c1 + k] - rb[x * c2 + k]) for k in range(3))
                total += d
                differing += d > 8
                largest = max(largest, d)
        pixels = w1 * h1
        print(f"{n:<24} {total / pixels:9.2f} {100.0 * differing / pixels:17.2f}% {largest:8d}")


def write_png(path, width, height, rows):
    """RGB rows (bytes of 3 * width) as an 8-bit PNG."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def side(a, b, out, box, zoom):
    pictures = [read_png(a), read_png(b)]
    x0, y0, w, h = box if box else (0, 0, pictures[0][0], pictures[0][1])
    rows = []
    for y in range(y0, y0 + h):
        line = bytearray()
        for width, height, channels, data in pictures:
            for x in range(x0, x0 + w):
                px = data[y][x * channels:x * channels + 3] if x < width and y < height else b"\0\0\0"
                line += bytes(px) * zoom
            line += b"\xff\xff\xff" * zoom * 2  # a white gap between the two
        for _ in range(zoom):
            rows.append(bytes(line))
    write_png(out, len(rows[0]) // 3, len(rows), rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    t = sub.add_parser("take")
    t.add_argument("out")
    t.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    c = sub.add_parser("compare")
    c.add_argument("before")
    c.add_argument("after")
    s = sub.add_parser("side")
    s.add_argument("a")
    s.add_argument("b")
    s.add_argument("out")
    s.add_argument("--box", type=int, nargs=4, metavar=("X", "Y", "W", "H"))
    s.add_argument("--zoom", type=int, default=1)
    args = ap.parse_args()
    if args.command == "take":
        take(args.out, args.build)
    elif args.command == "side":
        side(args.a, args.b, args.out, args.box, args.zoom)
    else:
        compare(args.before, args.after)


if __name__ == "__main__":
    sys.exit(main())
