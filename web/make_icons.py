#!/usr/bin/env python3
"""Draws the page's app icons (icons/icon-192.png, icons/icon-512.png: a spider hanging on its
strand under a branch, on the game's dark green) with the sprite sheets' own shapes and renderer
(content/sprites/make_sheets.py). Run `python3 web/make_icons.py` after changing the drawing and
commit what it writes; the manifest names both. The shapes keep clear of the outer tenth, so a
home screen's round or rounded-square mask never cuts into them."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "make_sheets", os.path.join(HERE, "..", "content", "sprites", "make_sheets.py"))
sheets = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sheets)

BACK_TOP = (0.55, 0.78, 0.62, 1)
BACK_BOTTOM = (0.20, 0.40, 0.28, 1)
BARK = (0.45, 0.30, 0.18, 1)
LEAF = (0.42, 0.72, 0.30, 1)
SILK = (0.95, 0.97, 1.0, 0.9)
BODY = (0.13, 0.10, 0.12, 1)
EYE = (1, 1, 1, 1)


def icon(n):
    s = n / 512.0  # drawn on a 512 grid, scaled

    def p(v):
        return v * s

    layers = [(sheets.box(p(256), p(256), p(256), p(256)), sheets.shaded(BACK_TOP, BACK_BOTTOM, 0, n))]
    # the branch across the top, with two leaves
    layers.append((sheets.capsule(p(105), p(150), p(405), p(124), p(22)), BARK))
    for cx, cy, r in ((170, 112, 34), (350, 100, 30)):
        layers.append((sheets.circle(p(cx), p(cy), p(r)), LEAF))
    # the strand down to the spider
    layers.append((sheets.capsule(p(256), p(135), p(256), p(300), p(5)), SILK))
    # eight legs, four each side, bent at the knee
    for side in (-1, 1):
        for i, (kx, ky, fx, fy) in enumerate(((70, -40, 110, -10), (85, -5, 125, 40),
                                              (80, 30, 120, 90), (62, 58, 92, 120))):
            hx, hy = 256 + side * 30, 340 + (i - 1.5) * 14
            knee = (256 + side * kx, 340 + ky)
            foot = (256 + side * fx, 340 + fy)
            layers.append((sheets.capsule(p(hx), p(hy), p(knee[0]), p(knee[1]), p(9)), BODY))
            layers.append((sheets.capsule(p(knee[0]), p(knee[1]), p(foot[0]), p(foot[1]), p(7)), BODY))
    layers.append((sheets.circle(p(256), p(372), p(58)), BODY))           # abdomen
    layers.append((sheets.circle(p(256), p(312), p(40)), BODY))           # head
    layers.append((sheets.circle(p(236), p(362), p(16)), (1, 1, 1, 0.16)))  # a highlight
    for ex in (240, 272):
        layers.append((sheets.circle(p(ex), p(306), p(11)), EYE))
        layers.append((sheets.circle(p(ex + 2), p(308), p(5)), BODY))
    return sheets.render((n, n), layers)


def main():
    out = os.path.join(HERE, "icons")
    os.makedirs(out, exist_ok=True)
    for n in (192, 512):
        sheets.write_png(os.path.join(out, "icon-%d.png" % n), n, n, icon(n))
        print("wrote", os.path.join(out, "icon-%d.png" % n))


if __name__ == "__main__":
    main()
