#!/usr/bin/env python3
"""Draws the chest room's sprites into assets/ui/chest/ as PNG files.

Every picture is layers of shapes given as signed distances (negative
inside, in pixels, origin at the picture's centre, y up), painted over each
other with one pixel of anti-aliasing, the way the engine draws its builtin
shapes. Run it again after changing a shape: python3 tools/make-chest-sprites.py
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "chest")


# ---- colours ---------------------------------------------------------------------

def rgb(hex_text, a=1.0):
    h = hex_text.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def vertical(top, bottom, y_top, y_bottom):
    """A colour that runs from top to bottom between two heights."""
    return lambda p: mix(bottom, top, (p[1] - y_bottom) / (y_top - y_bottom))


# ---- signed distances ------------------------------------------------------------

def box(cx, cy, w, h, r=0.0):
    hx, hy = w / 2 - r, h / 2 - r

    def d(p):
        qx, qy = abs(p[0] - cx) - hx, abs(p[1] - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda p: math.hypot(p[0] - cx, p[1] - cy) - r


def ellipse(cx, cy, rx, ry):
    def d(p):
        x, y = (p[0] - cx) / rx, (p[1] - cy) / ry
        k = math.hypot(x, y)
        return (k - 1) * min(rx, ry)
    return d


def polygon(points):
    """Any simple polygon, points in order."""
    n = len(points)

    def d(p):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = p[0] - ax, p[1] - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > p[1]) != (by > p[1]) and p[0] < ax + (p[1] - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*ds):
    return lambda p: min(d(p) for d in ds)


def intersect(*ds):
    return lambda p: max(d(p) for d in ds)


def subtract(a, b):
    return lambda p: max(a(p), -b(p))


def grow(d, by):
    return lambda p: d(p) - by


# ---- the painter -------------------------------------------------------------------

class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
        self.first = True

    def paint(self, colour, distance, bounds=None):
        """colour: a colour or a function of the point; bounds: (x0, y0, x1, y1) to look at."""
        w, h = self.w, self.h
        x0, y0, x1, y1 = bounds if bounds else (-w / 2, -h / 2, w / 2, h / 2)
        cols = range(max(0, int(x0 + w / 2) - 2), min(w, int(x1 + w / 2) + 2))
        rows = range(max(0, int(h / 2 - y1) - 2), min(h, int(h / 2 - y0) + 2))
        fill = colour if callable(colour) else (lambda p, c=colour: c)
        for y in rows if not self.first else range(h):
            for x in cols if not self.first else range(w):
                p = (x + 0.5 - w / 2, h / 2 - (y + 0.5))
                c = fill(p)
                a = max(0.0, min(1.0, 0.5 - distance(p))) * c[3]
                px = self.px[y * w + x]
                if self.first:
                    px[0], px[1], px[2] = c[0], c[1], c[2]
                if a <= 0:
                    continue
                out = a + px[3] * (1 - a)
                keep = px[3] * (1 - a) / out
                for i in range(3):
                    px[i] = c[i] * (a / out) + px[i] * keep
                px[3] = out
        self.first = False

    def save(self, name):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                for v in self.px[y * self.w + x]:
                    raw.append(int(round(max(0.0, min(1.0, v)) * 255)))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)
        print("wrote", name, f"{self.w}x{self.h}")


# ---- the chest's palette ---------------------------------------------------------

OUTLINE = rgb("#3a1c0c")
WOOD_TOP, WOOD_BOTTOM = rgb("#c0743a"), rgb("#7c3e17")
PLANK = rgb("#5a2c12")
GOLD, GOLD_LIGHT, GOLD_DARK = rgb("#f5c242"), rgb("#fff0a8"), rgb("#a8681a")
INSIDE = rgb("#1f0b04")


def gold_band(pic, x, y0, y1, width, shape=None):
    """A vertical iron-and-gold band with rivets, clipped to shape."""
    band = box(x, (y0 + y1) / 2, width, y1 - y0, 3)
    clip = (lambda d: intersect(d, shape)) if shape else (lambda d: d)
    pic.paint(GOLD_DARK, clip(band))
    pic.paint(vertical(GOLD_LIGHT, GOLD, y1, y0), clip(box(x - 2, (y0 + y1) / 2, width - 8, y1 - y0 - 6, 2)))
    for ry in (y1 - 14, y0 + 14):
        pic.paint(GOLD_DARK, clip(circle(x, ry, 6)))
        pic.paint(GOLD_LIGHT, clip(circle(x - 1.5, ry + 1.5, 3)))


def chest_body():
    pic = Picture(320, 200)
    pic.paint(OUTLINE, box(0, -8, 304, 176, 20))
    inner = box(0, -8, 286, 158, 12)
    pic.paint(vertical(WOOD_TOP, WOOD_BOTTOM, 71, -87), inner)
    for y in (-44, 10):
        pic.paint(PLANK, intersect(box(0, y, 290, 5, 2), inner))
        pic.paint(rgb("#d08a4e", 0.5), intersect(box(0, y - 5, 290, 3, 1), inner))
    for x in (-98, 98):
        gold_band(pic, x, -87, 71, 30)
    # The lip the lid closes on, and the feet.
    pic.paint(GOLD_DARK, box(0, 70, 304, 20, 6))
    pic.paint(vertical(GOLD_LIGHT, GOLD, 78, 62), box(0, 71, 296, 12, 4))
    for x in (-136, 136):
        pic.paint(GOLD_DARK, box(x, -86, 30, 24, 6))
        pic.paint(GOLD, box(x, -84, 22, 16, 4))
    pic.save("ChestBody.png")


def lid_shape():
    dome = intersect(ellipse(0, -20, 152, 110), box(0, 20, 304, 200))
    return union(dome, box(0, -40, 304, 40, 6))


def chest_lid():
    pic = Picture(320, 170)
    shape = lid_shape()
    pic.paint(OUTLINE, shape)
    inner = grow(shape, -9)
    pic.paint(vertical(rgb("#d88a4a"), WOOD_BOTTOM, 85, -60), inner)
    # A soft shine along the top of the dome.
    pic.paint(rgb("#f3b277", 0.45), intersect(ellipse(-30, 50, 90, 22), inner))
    pic.paint(PLANK, intersect(box(0, 8, 300, 5, 2), inner))
    for x in (-98, 98):
        gold_band(pic, x, -60, 100, 30, inner)
    pic.paint(GOLD_DARK, box(0, -52, 304, 22, 6))
    pic.paint(vertical(GOLD_LIGHT, GOLD, -44, -60), box(0, -51, 296, 14, 4))
    pic.save("ChestLid.png")


def chest_lid_open():
    """The lid thrown back, seen from the inside, over the dark of the open chest."""
    pic = Picture(320, 220)
    back = polygon([(-160, 100), (160, 100), (146, -40), (-146, -40)])
    pic.paint(OUTLINE, grow(back, -2))
    pic.paint(vertical(rgb("#7a3a18"), rgb("#4a200c"), 96, -40), grow(back, -12))
    pic.paint(rgb("#a35428", 0.55), intersect(grow(back, -12), box(0, 70, 300, 10)))
    for x in (-100, 100):
        pic.paint(GOLD_DARK, intersect(box(x, 30, 30, 140, 3), grow(back, -4)))
        pic.paint(GOLD, intersect(box(x - 2, 30, 22, 140, 2), grow(back, -12)))
    # The open mouth of the chest, coins glinting in it.
    mouth = box(0, -62, 292, 54, 14)
    pic.paint(OUTLINE, grow(mouth, 6))
    pic.paint(INSIDE, mouth)
    for (x, y, r) in [(-90, -70, 20), (-50, -62, 22), (-8, -68, 24), (36, -60, 22), (78, -70, 20), (112, -74, 16),
                      (-120, -76, 14), (-28, -52, 18), (58, -50, 16)]:
        pic.paint(GOLD_DARK, ellipse(x, y, r + 2, r * 0.55 + 2))
        pic.paint(vertical(GOLD_LIGHT, GOLD, y + r * 0.5, y - r * 0.5), ellipse(x, y + 1, r, r * 0.55))
    pic.paint(rgb("#fff6c8", 0.9), ellipse(-12, -58, 10, 4))
    pic.save("ChestLidOpen.png")


def chest_lock():
    pic = Picture(96, 120)
    plate = union(box(0, -10, 76, 80, 14), circle(0, 22, 30))
    pic.paint(GOLD_DARK, plate)
    pic.paint(vertical(GOLD_LIGHT, GOLD, 50, -50), grow(plate, -6))
    keyhole = union(circle(0, 2, 11), polygon([(-6, -2), (6, -2), (10, -32), (-10, -32)]))
    pic.paint(OUTLINE, keyhole)
    pic.paint(rgb("#ffffff", 0.55), ellipse(-16, 34, 10, 6))
    pic.save("ChestLock.png")


# ---- light, prizes and keys --------------------------------------------------------

def glow():
    pic = Picture(256, 256)
    pic.paint(lambda p: (1, 1, 1, max(0.0, 1 - math.hypot(*p) / 128) ** 1.8), box(0, 0, 256, 256))
    pic.save("Glow.png")


def rays():
    pic = Picture(512, 512)

    def colour(p):
        r = math.hypot(*p)
        return (1, 1, 1, max(0.0, 1 - r / 256) ** 1.2)

    def wedge(p):
        angle = math.atan2(p[1], p[0])
        # Twelve rays: a ray's edge is where the sine of six times the angle crosses 0.3.
        s = math.sin(angle * 6) - 0.25
        return -s * max(math.hypot(*p), 1) / 6
    pic.paint(colour, wedge)
    pic.save("Rays.png")


def coin(pic, x, y, r):
    pic.paint(GOLD_DARK, ellipse(x, y - 4, r + 3, r * 0.62 + 3))
    pic.paint(rgb("#c98a22"), ellipse(x, y - 4, r, r * 0.62))
    pic.paint(vertical(GOLD_LIGHT, GOLD, y + r * 0.6, y - r * 0.6), ellipse(x, y, r, r * 0.6))
    pic.paint(rgb("#d99b2b"), subtract(ellipse(x, y, r * 0.7, r * 0.42), ellipse(x, y, r * 0.56, r * 0.32)))
    pic.paint(rgb("#ffffff", 0.7), ellipse(x - r * 0.35, y + r * 0.25, r * 0.18, r * 0.08))


def coin_pile():
    pic = Picture(240, 180)
    pic.paint((0, 0, 0, 0), box(0, 0, 1, 1))
    for (x, y, r) in [(-70, -50, 38), (0, -58, 42), (70, -50, 38), (-36, -22, 40), (38, -20, 40), (0, 12, 42),
                      (-64, -8, 30), (66, -6, 30), (4, 46, 36)]:
        coin(pic, x, y, r)
    pic.save("CoinPile.png")


def ribbon():
    pic = Picture(440, 120)
    tails = [polygon([(-220, 30), (-160, 30), (-160, -40), (-220, -40), (-196, -5)]),
             polygon([(220, 30), (160, 30), (160, -40), (220, -40), (196, -5)])]
    for t in tails:
        pic.paint(rgb("#8e1b2a"), t)
    pic.paint(rgb("#5c0f1a"), union(polygon([(-170, 40), (-150, 40), (-150, -30)]),
                                    polygon([(170, 40), (150, 40), (150, -30)])))
    band = box(0, 8, 330, 76, 10)
    pic.paint(rgb("#6e1020"), grow(band, 4))
    pic.paint(vertical(rgb("#f0506a"), rgb("#c0243c"), 46, -30), band)
    pic.paint(rgb("#ffffff", 0.25), box(0, 34, 310, 8, 4))
    pic.save("Ribbon.png")


def key():
    pic = Picture(180, 100)
    bow = subtract(circle(-52, 0, 36), circle(-52, 0, 17))
    shaft = box(22, 0, 130, 18, 6)
    teeth = union(box(58, -20, 16, 30, 3), box(80, -16, 14, 22, 3))
    shape = union(bow, shaft, teeth)
    pic.paint(GOLD_DARK, grow(shape, 5))
    pic.paint(vertical(GOLD_LIGHT, GOLD, 30, -30), shape)
    pic.paint(rgb("#ffffff", 0.6), subtract(ellipse(-60, 18, 16, 7), circle(-52, 0, 20)))
    pic.save("Key.png")


def backdrop():
    """The room: a vault of deep violet, warm light falling on the chests."""
    pic = Picture(270, 480)
    top, bottom = rgb("#1c0f36"), rgb("#3a1a2e")

    def colour(p):
        base = mix(bottom, top, (p[1] + 240) / 480)
        warm = max(0.0, 1 - math.hypot(p[0] / 1.1, p[1] - 20) / 200) ** 1.6
        c = mix(base, rgb("#a8542a"), warm * 0.8)
        # A floor of flagstones below the chests.
        if p[1] < -150:
            row = int((p[1] + 150) // 22)
            stone = ((int((p[0] + 300 + (row % 2) * 17) // 34) + row) % 2) * 0.04
            c = mix(c, rgb("#000000"), 0.25 + stone)
        return c
    pic.paint(colour, box(0, 0, 270, 480))
    pic.save("Backdrop.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    wanted = sys.argv[1:]
    for make in (chest_body, chest_lid, chest_lid_open, chest_lock, glow, rays, coin_pile, ribbon, key, backdrop):
        if not wanted or make.__name__ in wanted:
            make()
