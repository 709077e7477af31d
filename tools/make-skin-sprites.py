#!/usr/bin/env python3
"""Draws the skins' sprites into assets/ui/skins/ as PNG files: for every skin
its play button (520x190, the home panel's button at its display size), its
coin (192x192, shown at 96 canvas units: "pixelsPerUnit": 2 in the coin's
description) and its preview (240x240, the shop's card and the chest room's
new-skin prize), the character in the skin's colours.

Uses the chest sprites' painter (tools/make-chest-sprites.py). Run it again
after changing a skin's look: python3 tools/make-skin-sprites.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("chest_sprites", os.path.join(HERE, "make-chest-sprites.py"))
paint = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(paint)
paint.OUT = os.path.join(HERE, "..", "assets", "ui", "skins")

rgb, mix, vertical = paint.rgb, paint.mix, paint.vertical
box, circle, ellipse, polygon = paint.box, paint.circle, paint.ellipse, paint.polygon
union, subtract, grow, Picture = paint.union, paint.subtract, paint.grow, paint.Picture

# Each skin's colours; the character's match assets/skins/NAME.json. Classic is
# the game's first look: the orange button, the gold coin, the miner in yellow
# and orange.
SKINS = {
    "Classic": {"button": None, "coin": ("#fff0a8", "#f5c242", "#a8681a"), "emblem": "ring",
                "helmet": "#ffd83a", "shirt": "#ff7a2f", "pickaxe": "#b8c4d0", "backdrop": ("#7fd0ff", "#2f7fc8")},
    "Glacier": {"button": ("#bff0ff", "#3aa8e8", "#0d4f8a"), "coin": ("#ffffff", "#9fdcff", "#2d6fa8"),
                "emblem": "flake", "helmet": "#f4fbff", "shirt": "#2e8de0", "pickaxe": "#7fe3ff",
                "backdrop": ("#e6f7ff", "#7ab8e0")},
    "Jungle": {"button": ("#b6f27a", "#3f9e2c", "#1d5216"), "coin": ("#d8ffb0", "#4cc24a", "#1f6b22"),
               "emblem": "leaf", "helmet": "#3d7a2e", "shirt": "#9ccc3d", "pickaxe": "#c98a4a",
               "backdrop": ("#c8f09a", "#4f9a3a")},
    "Volcano": {"button": ("#ff9a5a", "#d02a1a", "#4a0c08"), "coin": ("#ffd0b0", "#e8402a", "#6e1208"),
                "emblem": "flame", "helmet": "#2e2a2a", "shirt": "#c8281e", "pickaxe": "#ffb13a",
                "backdrop": ("#ffb28a", "#7a1e16")},
}


def play_button(name, colours):
    pic = Picture(520, 190)
    pill = box(0, 0, 520, 190, 95)
    if colours is None:
        pic.paint(rgb("#ff8a1f"), pill)
    else:
        light, mid, dark = (rgb(c) for c in colours)
        pic.paint(dark, pill)
        pic.paint(vertical(light, mid, 80, -60), box(0, 4, 500, 168, 84))
        pic.paint(rgb("#ffffff", 0.35), box(0, 52, 420, 40, 20))
    pic.save(name + "Play.png")


def emblem(kind, colour):
    if kind == "ring":
        return subtract(circle(0, 0, 56), circle(0, 0, 46)), colour
    if kind == "flake":
        arms = [box(0, 0, 14, 104, 7)]
        for a in (60, 120):
            c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
            arms.append(polygon([(-7 * c - 52 * s, -7 * s + 52 * c), (7 * c - 52 * s, 7 * s + 52 * c),
                                 (7 * c + 52 * s, 7 * s - 52 * c), (-7 * c + 52 * s, -7 * s - 52 * c)]))
        return union(*arms), colour
    if kind == "leaf":
        blade = polygon([(0, 58), (30, 30), (36, 0), (22, -30), (0, -50), (-22, -30), (-36, 0), (-30, 30)])
        return subtract(blade, box(0, -4, 6, 92)), colour
    return polygon([(0, 60), (26, 18), (36, -18), (22, -44), (0, -52), (-22, -44), (-36, -18), (-14, 6),
                    (-6, -16), (6, 22)]), colour


def coin(name, colours, kind):
    light, mid, dark = (rgb(c) for c in colours)
    pic = Picture(192, 192)
    pic.paint(dark, circle(0, 0, 94))
    pic.paint(vertical(light, mid, 84, -84), circle(0, 2, 84))
    pic.paint(mix(mid, dark, 0.35), subtract(circle(0, 0, 70), circle(0, 0, 62)))
    shape, _ = emblem(kind, None)
    pic.paint(mix(mid, dark, 0.55), shape)
    pic.paint(rgb("#ffffff", 0.55), ellipse(-34, 44, 22, 10))
    pic.save(name + "Coin.png")


def preview(name, skin):
    pic = Picture(240, 240)
    top, bottom = (rgb(c) for c in skin["backdrop"])
    pic.paint(vertical(top, bottom, 120, -120), box(0, 0, 240, 240, 44))
    outline = rgb("#1b2a3a")
    shirt, helmet, pick = rgb(skin["shirt"]), rgb(skin["helmet"]), rgb(skin["pickaxe"])
    body = box(0, -78, 156, 120, 34)
    head = box(0, 6, 104, 96, 24)
    cap = union(box(0, 58, 118, 44, 18), box(0, 40, 132, 14, 6))
    handle = polygon([(30, -96), (44, -100), (86, 40), (72, 44)])
    pick_head = polygon([(24, 40), (58, 60), (82, 62), (106, 54), (124, 30), (98, 42), (80, 46), (56, 42)])
    for shape in (body, head, cap, handle, pick_head):
        pic.paint(outline, grow(shape, 5))
    pic.paint(vertical(mix(shirt, rgb("#ffffff"), 0.25), shirt, -30, -120), body)
    pic.paint(rgb("#ffd0a8"), head)
    pic.paint(outline, box(-22, 2, 12, 18, 4))
    pic.paint(outline, box(22, 2, 12, 18, 4))
    pic.paint(vertical(mix(helmet, rgb("#ffffff"), 0.3), helmet, 76, 36), cap)
    pic.paint(rgb("#b8c4d0"), circle(0, 60, 11))
    pic.paint(rgb("#8a5a34"), handle)
    pic.paint(vertical(mix(pick, rgb("#ffffff"), 0.35), pick, 62, 30), pick_head)
    pic.save(name + "Preview.png")


if __name__ == "__main__":
    os.makedirs(paint.OUT, exist_ok=True)
    for name, skin in SKINS.items():
        play_button(name, skin["button"])
        coin(name, skin["coin"], skin["emblem"])
        preview(name, skin)
