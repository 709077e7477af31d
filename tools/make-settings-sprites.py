#!/usr/bin/env python3
"""Draws the home panel's settings gear into assets/ui/settings/Gear.png
(128x128, shown at 120 canvas units): a white gear with a soft outline on a
round blue button.

Uses the chest sprites' painter (tools/make-chest-sprites.py). Run it again
after changing the look: python3 tools/make-settings-sprites.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("chest_sprites", os.path.join(HERE, "make-chest-sprites.py"))
paint = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(paint)
paint.OUT = os.path.join(HERE, "..", "assets", "ui", "settings")

rgb, vertical = paint.rgb, paint.vertical
circle, polygon, union, subtract, grow, Picture = (paint.circle, paint.polygon, paint.union, paint.subtract,
                                                   paint.grow, paint.Picture)


def tooth(angle, inner, outer, half_width):
    """A tooth of the gear, a trapezium pointing out at angle (radians)."""
    c, s = math.cos(angle), math.sin(angle)
    corners = [(inner, -half_width), (outer, -half_width * 0.7), (outer, half_width * 0.7), (inner, half_width)]
    return polygon([(x * c - y * s, x * s + y * c) for x, y in corners])


def gear():
    pic = Picture(128, 128)
    pic.paint(rgb("#1b3a5c", 0.75), circle(0, -2, 62))
    pic.paint(vertical(rgb("#4a8fd0"), rgb("#2f6fb0"), 60, -60), circle(0, 0, 60))
    teeth = [tooth(i * math.pi / 4, 22, 40, 9) for i in range(8)]
    body = subtract(union(circle(0, 0, 29), *teeth), circle(0, 0, 11))
    pic.paint(rgb("#1b3a5c", 0.6), grow(body, 3))
    pic.paint(rgb("#ffffff"), body)
    pic.save("Gear.png")


if __name__ == "__main__":
    os.makedirs(paint.OUT, exist_ok=True)
    gear()
