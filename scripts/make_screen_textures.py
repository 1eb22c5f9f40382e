#!/usr/bin/env python3
"""Draws the home screens' small pictures into content/textures/ as PNG files.

Icons are white shapes on transparency (the screens tint them); the world pictures are tiny
landscapes. Shapes are coverage-sampled (4x4 per pixel) with the standard library only (zlib and
struct for the PNG format), so the same script always writes the same bytes.
Run from anywhere: python3 scripts/make_screen_textures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")
SUB = 4  # samples per pixel side


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y = 0 at the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def coverage(inside, x, y):
    """Share of the pixel's samples for which inside(u, v) holds; u, v in 0..1 of the picture."""
    hits = 0
    for j in range(SUB):
        for i in range(SUB):
            if inside((x + (i + 0.5) / SUB), (y + (j + 0.5) / SUB)):
                hits += 1
    return hits / (SUB * SUB)


def icon(size, inside):
    """A white shape; inside(u, v) with u, v from 0 to 1 across the picture."""
    def pixel(x, y):
        a = coverage(lambda px, py: inside(px / size, py / size), x, y)
        return (255, 255, 255, int(round(a * 255)))
    return pixel


def disc(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def minus(a, b):
    return lambda u, v: a(u, v) and not b(u, v)


def triangle(p0, p1, p2):
    def side(a, b, u, v):
        return (b[0] - a[0]) * (v - a[1]) - (b[1] - a[1]) * (u - a[0])

    def inside(u, v):
        s0, s1, s2 = side(p0, p1, u, v), side(p1, p2, u, v), side(p2, p0, u, v)
        return (s0 >= 0 and s1 >= 0 and s2 >= 0) or (s0 <= 0 and s1 <= 0 and s2 <= 0)
    return inside


ring = minus(disc(0.5, 0.5, 0.46), disc(0.5, 0.5, 0.32))
gun = union(box(0.10, 0.30, 0.90, 0.48), box(0.62, 0.24, 0.90, 0.30), box(0.18, 0.48, 0.40, 0.80),
            box(0.42, 0.48, 0.52, 0.58))
bullet = union(box(0.36, 0.40, 0.64, 0.88), disc(0.5, 0.40, 0.14), triangle((0.36, 0.40), (0.64, 0.40), (0.5, 0.10)))
shirt = union(box(0.28, 0.22, 0.72, 0.86), triangle((0.28, 0.22), (0.08, 0.44), (0.28, 0.50)),
              triangle((0.72, 0.22), (0.92, 0.44), (0.72, 0.50)))
shirt = minus(shirt, disc(0.5, 0.20, 0.10))
clipboard = minus(box(0.20, 0.14, 0.80, 0.90), box(0.28, 0.30, 0.72, 0.84))
clipboard = union(clipboard, box(0.36, 0.08, 0.64, 0.20), box(0.34, 0.42, 0.66, 0.48), box(0.34, 0.56, 0.66, 0.62),
                  box(0.34, 0.70, 0.56, 0.76))
shackle = minus(minus(disc(0.5, 0.46, 0.24), disc(0.5, 0.46, 0.14)), box(0, 0.46, 1, 1))
keyhole = union(disc(0.5, 0.64, 0.06), box(0.47, 0.64, 0.53, 0.76))
lock = minus(union(box(0.22, 0.46, 0.78, 0.88), shackle, box(0.26, 0.40, 0.36, 0.46), box(0.64, 0.40, 0.74, 0.46)),
             keyhole)
pointer = union(box(0.40, 0.08, 0.60, 0.50), triangle((0.18, 0.50), (0.82, 0.50), (0.5, 0.92)))

import math as _m


def star(cx, cy, r_out, r_in, points=5):
    """A star as a union of triangles from its centre."""
    tris = []
    for k in range(points * 2):
        a0 = _m.pi * k / points - _m.pi / 2
        a1 = _m.pi * (k + 1) / points - _m.pi / 2
        r0 = r_out if k % 2 == 0 else r_in
        r1 = r_in if k % 2 == 0 else r_out
        tris.append(triangle((cx, cy), (cx + r0 * _m.cos(a0), cy + r0 * _m.sin(a0)),
                             (cx + r1 * _m.cos(a1), cy + r1 * _m.sin(a1))))
    return union(*tris)


def gear(cx, cy, r, teeth):
    body = disc(cx, cy, r * 0.78)

    def tooth(u, v):
        d = _m.hypot(u - cx, v - cy)
        if d > r:
            return False
        angle = (_m.atan2(v - cy, u - cx) / (2 * _m.pi) * teeth) % 1.0
        return angle < 0.5
    return minus(union(body, tooth), disc(cx, cy, r * 0.34))


def arc_arrow(cx, cy, r, width):
    """A ring open at the top right, with an arrow head at its open end: retry."""
    def ring_part(u, v):
        d = _m.hypot(u - cx, v - cy)
        if abs(d - r) > width / 2:
            return False
        angle = _m.degrees(_m.atan2(v - cy, u - cx))
        return not (-80 < angle < -20)
    head = triangle((cx + r * 0.55, cy - r * 0.95), (cx + r * 1.35, cy - r * 0.55), (cx + r * 0.55, cy - r * 0.2))
    return union(ring_part, head)


coin = minus(minus(disc(0.5, 0.5, 0.46), minus(disc(0.5, 0.5, 0.38), disc(0.5, 0.5, 0.34))),
             star(0.5, 0.51, 0.22, 0.09))
key = union(minus(disc(0.30, 0.50, 0.20), disc(0.30, 0.50, 0.09)), box(0.46, 0.45, 0.92, 0.55),
            box(0.74, 0.55, 0.80, 0.70), box(0.84, 0.55, 0.90, 0.66))
settings = gear(0.5, 0.5, 0.44, 8)
retry = arc_arrow(0.5, 0.52, 0.32, 0.12)
hand = union(box(0.42, 0.10, 0.56, 0.56),                       # the pointing finger
             box(0.30, 0.46, 0.76, 0.88), disc(0.49, 0.12, 0.07),  # palm, fingertip
             box(0.56, 0.40, 0.66, 0.60), box(0.66, 0.44, 0.76, 0.62),  # folded fingers
             triangle((0.30, 0.62), (0.14, 0.44), (0.30, 0.48)))  # thumb

ICONS = {
    "ui/coin.png": coin,
    "ui/key.png": key,
    "ui/settings.png": settings,
    "ui/retry.png": retry,
    "ui/hand.png": hand,
    "ui/circle.png": disc(0.5, 0.5, 0.46),
    "ui/ring.png": ring,
    "ui/tab_gun.png": gun,
    "ui/tab_bullet.png": bullet,
    "ui/tab_look.png": shirt,
    "ui/tab_missions.png": clipboard,
    "ui/lock.png": lock,
    "ui/pointer.png": pointer,
}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def landscape(size, sky_top, sky_bottom, layers):
    """Sky gradient, then each (inside(u, v), colour) layer painted over it, back to front."""
    def pixel(x, y):
        colour = mix(sky_top, sky_bottom, y / (size - 1))
        for inside, layer in layers:
            a = coverage(lambda px, py: inside(px / size, py / size), x, y)
            if a > 0:
                colour = mix(colour, layer, a)
        return colour + (255,)
    return pixel


def windows(u, v):
    return any(x0 < u < x1 and 0.45 < v < 0.85 and (int(v * 40) % 3 == 0) and (int(u * 40) % 3 == 1)
               for x0, x1 in ((0.10, 0.30), (0.38, 0.58), (0.66, 0.90)))


WORLDS = {
    "worlds/city.png": landscape(96, (70, 130, 210), (170, 210, 245), [
        (disc(0.78, 0.22, 0.09), (255, 240, 180)),
        (union(box(0.10, 0.40, 0.30, 1), box(0.38, 0.28, 0.58, 1), box(0.66, 0.46, 0.90, 1)), (70, 78, 96)),
        (windows, (250, 220, 120)),
        (box(0, 0.86, 1, 1), (50, 55, 60)),
    ]),
    "worlds/desert.png": landscape(96, (240, 150, 70), (250, 215, 150), [
        (disc(0.30, 0.30, 0.12), (255, 245, 200)),
        (lambda u, v: v > 0.70 + 0.06 * math.sin(u * 7.0), (220, 170, 90)),
        (lambda u, v: v > 0.80 + 0.05 * math.sin(u * 11.0 + 1.3), (200, 145, 70)),
        (union(box(0.70, 0.50, 0.76, 0.84), box(0.62, 0.58, 0.66, 0.68), box(0.62, 0.64, 0.72, 0.68),
               box(0.80, 0.54, 0.84, 0.64), box(0.74, 0.62, 0.84, 0.66)), (60, 130, 60)),
    ]),
    "worlds/snow.png": landscape(96, (120, 160, 210), (215, 230, 245), [
        (triangle((0.0, 0.80), (0.35, 0.30), (0.70, 0.80)), (120, 130, 150)),
        (triangle((0.35, 0.80), (0.70, 0.22), (1.05, 0.80)), (100, 110, 135)),
        (triangle((0.27, 0.42), (0.35, 0.30), (0.43, 0.42)), (245, 248, 252)),
        (triangle((0.61, 0.36), (0.70, 0.22), (0.79, 0.36)), (245, 248, 252)),
        (box(0, 0.78, 1, 1), (240, 245, 250)),
    ]),
}


def main():
    for name, shape in ICONS.items():
        write_png(os.path.join(OUT, name), 64, 64, icon(64, shape))
    for name, picture in WORLDS.items():
        write_png(os.path.join(OUT, name), 96, 96, picture)
    print("wrote %d pictures to %s" % (len(ICONS) + len(WORLDS), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
