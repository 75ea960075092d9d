#!/usr/bin/env python3
"""Draws the page's icons: the column with jewels winding around it on the
game's warm sky, as PNG files beside this script.

  icon-192.png, icon-512.png   the manifest's icons (and the page's favicon)
  icon-maskable-512.png        the same drawn inside the middle 80 %, for
                               launchers that cut icons to their own shape
  icon-180.png                 the home-screen icon iOS asks for

Pure Python (zlib for the PNG), anti-aliased by coverage; run it again after
changing the drawing and commit the PNGs.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

SKY_TOP = (244, 192, 78)
SKY_BOTTOM = (217, 87, 63)
COLUMN = (38, 178, 170)
JEWELS = [(232, 52, 64), (40, 120, 232), (250, 214, 40)]


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def shapes(scale):
    """The drawing in a unit square (0..1, y down), back to front: each shape
    is (kind, parameters). `scale` shrinks it about the centre (maskable)."""
    def at(x, y):
        return 0.5 + (x - 0.5) * scale, 0.5 + (y - 0.5) * scale

    out = []
    # Jewels on a helix: angle steps around the column while climbing. Those
    # behind the column (sin < 0) come first, then the column, then the rest.
    jewels = []
    for i in range(17):
        a = i * 0.62 + 0.3
        y = 0.84 - i * 0.042
        x = 0.5 + 0.22 * math.cos(a)
        depth = math.sin(a)
        r = 0.05 + 0.012 * depth
        jewels.append((depth, at(x, y), r * scale, JEWELS[(i // 3) % 3]))  # runs of three, as the game makes
    for depth, c, r, colour in jewels:
        if depth < 0:
            out.append(("jewel", c, r, colour, 0.9))
    top, bottom = at(0.5, 0.08), at(0.5, 1.02)
    out.append(("column", top, bottom, 0.045 * scale, 0.085 * scale))
    for depth, c, r, colour in jewels:
        if depth >= 0:
            out.append(("jewel", c, r, colour, 1.0))
    return out


def colour_at(x, y, drawing, pixel):
    c = mix(SKY_TOP, SKY_BOTTOM, y)
    for shape in drawing:
        if shape[0] == "column":
            (tx, ty), (bx, by), rt, rb = shape[1:]
            t = clamp((y - ty) / (by - ty))
            half = rt + (rb - rt) * t
            d = abs(x - tx) - half
            cover = clamp(0.5 - d / pixel) * clamp(0.5 + (y - ty) / pixel)
            if cover > 0:
                u = (x - tx) / half  # -1 .. 1 across the column: light from the left
                shade = 0.78 + 0.32 * math.cos((u + 0.35) * math.pi / 2.2)
                col = tuple(clamp(v * shade / 255) * 255 for v in COLUMN)
                c = mix(c, col, cover)
        else:
            (cx, cy), r, colour, light = shape[1:]
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, dy) - r
            cover = clamp(0.5 - d / pixel)
            if cover > 0:
                # A lit sphere: brighter toward the upper left, a small highlight.
                nx, ny = dx / r, dy / r
                nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
                lambert = clamp(-0.45 * nx - 0.55 * ny + 0.7 * nz)
                col = tuple(clamp(v / 255 * (0.45 + 0.7 * lambert) * light) * 255 for v in colour)
                spot = clamp(1 - math.hypot(nx + 0.35, ny + 0.4) / 0.32)
                col = mix(col, (255, 255, 255), spot * spot * 0.8)
                c = mix(c, col, cover)
    return c


def draw(size, scale):
    drawing = shapes(scale)
    pixel = 1.0 / size
    rows = []
    for j in range(size):
        row = bytearray([0])  # PNG filter: none
        y = (j + 0.5) / size
        for i in range(size):
            r, g, b = colour_at((i + 0.5) / size, y, drawing, pixel)
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    for name, size, scale in (("icon-192.png", 192, 1.0), ("icon-512.png", 512, 1.0),
                              ("icon-maskable-512.png", 512, 0.8), ("icon-180.png", 180, 1.0)):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(png(size, draw(size, scale)))
        print(name)


if __name__ == "__main__":
    main()
