#!/usr/bin/env python3
"""Draws the game's sprite sheets: ui.png and emoji.png, each with its layout file beside it
(ui.json, emoji.json). Shapes are signed distance functions, edges anti-aliased by their
distance, so every sprite is sharp at its own size and smooth when scaled. Plain Python (no
imaging library): run `python3 content/sprites/make_sheets.py` after changing a shape and commit
what it writes.

Layout file: {"image": "ui.png", "sprites": [{"name", "rect": [x, y, w, h] (pixels, y down from
the top row), "border": [left, bottom, right, top] (pixels kept unscaled by sliced drawing)}]}.
A sprite's index is its place in the list (rich text's <sprite=N> counts in its sheet). The
emoji sheet's order is what the result screens pick from: 0 smile, 1 grin, 2 sad, 3 heart,
4 star, 5 coin, 6 cool, 7 party, 8 love, 9 wink, 10 cry, 11 starstruck, 12 surprised,
13 neutral, 14 joy, 15 upset (10 and 15 are the lost level's)."""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(pixels[y * width * 4:(y + 1) * width * 4])

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- distance functions: negative inside, in pixels -------------------------------------------
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        out = math.hypot(max(qx, 0), max(qy, 0))
        return out + min(max(qx, qy), 0) - radius
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * h, py - vy * h) - r
    return d


def ring(cx, cy, r, thickness):
    c = circle(cx, cy, r)
    return lambda x, y: abs(c(x, y)) - thickness / 2


def star(cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    verts = []
    for i in range(points * 2):
        a = rot + i * math.pi / points
        r = r_out if i % 2 == 0 else r_in
        verts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(verts)


def polygon(verts):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(verts)
        for i in range(n):
            ax, ay = verts[i]
            bx, by = verts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*ds):
    return lambda x, y: min(d(x, y) for d in ds)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def grow(d, by):
    return lambda x, y: d(x, y) - by


# --- a sprite is a list of layers (distance, colour or colour function), drawn in order -------
def render(size, layers):
    w, h = size
    out = bytearray(w * h * 4)
    for py in range(h):
        for px in range(w):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0
            for dist, colour in layers:
                cover = max(0.0, min(1.0, 0.5 - dist(x, y)))
                if cover <= 0:
                    continue
                cr, cg, cb, ca = colour(x, y) if callable(colour) else colour
                sa = ca * cover
                na = sa + a * (1 - sa)
                if na > 0:
                    r = (cr * sa + r * a * (1 - sa)) / na
                    g = (cg * sa + g * a * (1 - sa)) / na
                    b = (cb * sa + b * a * (1 - sa)) / na
                a = na
            i = (py * w + px) * 4
            out[i:i + 4] = bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
    return out


WHITE = (1, 1, 1, 1)
INK = (0.16, 0.12, 0.10, 1)
GOLD = (1.0, 0.80, 0.18, 1)
GOLD_DARK = (0.80, 0.52, 0.08, 1)
FACE = (1.0, 0.84, 0.26, 1)


def radial_glow(cx, cy, r):
    return lambda x, y: (1, 1, 1, max(0.0, 1 - math.hypot(x - cx, y - cy) / r) ** 1.6)


def shaded(top, bottom, y0, y1):
    def c(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
    return c


def face(size, mouth, eyes="dots", cheeks=False):
    s = size
    c = s / 2
    layers = [(circle(c, c, s * 0.46), INK),
              (circle(c, c, s * 0.42), shaded((1.0, 0.90, 0.40, 1), (1.0, 0.70, 0.15, 1), s * 0.1, s * 0.9))]
    if eyes == "dots":
        layers += [(box(c - s * 0.15, c - s * 0.10, s * 0.045, s * 0.075, s * 0.045), INK),
                   (box(c + s * 0.15, c - s * 0.10, s * 0.045, s * 0.075, s * 0.045), INK)]
    elif eyes == "happy":
        for ex in (c - s * 0.15, c + s * 0.15):
            arc = intersect(ring(ex, c - s * 0.06, s * 0.08, s * 0.035), lambda x, y: (c - s * 0.07) - y)
            layers.append((arc, INK))
    elif eyes == "hearts":
        for ex in (c - s * 0.16, c + s * 0.16):
            hs = s * 0.16
            d = union(circle(ex - hs * 0.25, c - s * 0.12, hs * 0.3), circle(ex + hs * 0.25, c - s * 0.12, hs * 0.3),
                      polygon([(ex - hs * 0.52, c - s * 0.09), (ex + hs * 0.52, c - s * 0.09), (ex, c + s * 0.02)]))
            layers.append((d, (0.92, 0.15, 0.25, 1)))
    elif eyes == "stars":
        for ex in (c - s * 0.16, c + s * 0.16):
            layers.append((star(ex, c - s * 0.09, s * 0.11, s * 0.05), (1.0, 0.55, 0.05, 1)))
    elif eyes == "wink":
        layers.append((box(c - s * 0.15, c - s * 0.10, s * 0.045, s * 0.075, s * 0.045), INK))
        arc = intersect(ring(c + s * 0.15, c - s * 0.06, s * 0.08, s * 0.035), lambda x, y: (c - s * 0.07) - y)
        layers.append((arc, INK))
    elif eyes == "closed":
        for ex in (c - s * 0.15, c + s * 0.15):
            layers.append((capsule(ex - s * 0.07, c - s * 0.1, ex + s * 0.07, c - s * 0.1, s * 0.03), INK))
    elif eyes == "shades":
        layers += [(union(box(c - s * 0.16, c - s * 0.10, s * 0.13, s * 0.08, s * 0.05),
                          box(c + s * 0.16, c - s * 0.10, s * 0.13, s * 0.08, s * 0.05),
                          box(c, c - s * 0.14, s * 0.30, s * 0.02)), INK)]
    if cheeks:
        layers += [(circle(c - s * 0.27, c + s * 0.06, s * 0.06), (1.0, 0.45, 0.35, 0.6)),
                   (circle(c + s * 0.27, c + s * 0.06, s * 0.06), (1.0, 0.45, 0.35, 0.6))]
    if mouth == "o":
        layers += [(ring(c, c + s * 0.2, s * 0.09, s * 0.05), INK), (circle(c, c + s * 0.2, s * 0.065), (0.55, 0.15, 0.12, 1))]
    elif mouth == "flat":
        layers.append((capsule(c - s * 0.15, c + s * 0.2, c + s * 0.15, c + s * 0.2, s * 0.03), INK))
    elif mouth == "tongue":
        arc = intersect(ring(c, c + s * 0.02, s * 0.22, s * 0.05), lambda x, y: (c + s * 0.08) - y)
        layers += [(arc, INK), (box(c + s * 0.06, c + s * 0.27, s * 0.07, s * 0.06, s * 0.06), (0.95, 0.35, 0.4, 1))]
    elif mouth == "cry":
        arc = intersect(ring(c, c + s * 0.42, s * 0.20, s * 0.05), lambda x, y: y - (c + s * 0.30))
        layers.append((arc, INK))
        for tx in (c - s * 0.2, c + s * 0.2):
            layers.append((capsule(tx, c - s * 0.02, tx, c + s * 0.2, s * 0.045), (0.35, 0.65, 1.0, 1)))
    elif mouth == "smile":
        arc = intersect(ring(c, c + s * 0.02, s * 0.22, s * 0.05), lambda x, y: (c + s * 0.08) - y)
        layers.append((arc, INK))
    elif mouth == "grin":
        m = intersect(circle(c, c + s * 0.06, s * 0.26), lambda x, y: (c + s * 0.06) - y)
        layers += [(m, INK), (intersect(m, circle(c, c + s * 0.34, s * 0.14)), (0.95, 0.35, 0.35, 1))]
    elif mouth == "sad":
        arc = intersect(ring(c, c + s * 0.42, s * 0.20, s * 0.05), lambda x, y: y - (c + s * 0.30))
        layers.append((arc, INK))
        layers.append((capsule(c + s * 0.22, c + s * 0.02, c + s * 0.24, c + s * 0.12, s * 0.035), (0.35, 0.65, 1.0, 1)))
    return layers


def heart(s):
    c = s / 2
    d = union(circle(c - s * 0.17, c - s * 0.10, s * 0.22), circle(c + s * 0.17, c - s * 0.10, s * 0.22),
              polygon([(c - s * 0.37, c - s * 0.02), (c + s * 0.37, c - s * 0.02), (c, c + s * 0.40)]))
    return [(grow(d, s * 0.03), INK), (d, shaded((1.0, 0.40, 0.45, 1), (0.85, 0.10, 0.20, 1), s * 0.1, s * 0.9)),
            (circle(c - s * 0.2, c - s * 0.16, s * 0.07), (1, 1, 1, 0.55))]


def gold_star(s):
    c = s / 2
    d = star(c, c + s * 0.04, s * 0.46, s * 0.20)
    return [(grow(d, s * 0.02), GOLD_DARK), (d, shaded((1.0, 0.93, 0.45, 1), (1.0, 0.66, 0.10, 1), s * 0.1, s * 0.9)),
            (star(c, c + s * 0.04, s * 0.22, s * 0.10), (1, 1, 1, 0.25))]


def coin(s):
    c = s / 2
    return [(circle(c, c, s * 0.46), GOLD_DARK),
            (circle(c, c - s * 0.02, s * 0.42), shaded((1.0, 0.92, 0.45, 1), (0.95, 0.66, 0.12, 1), s * 0.1, s * 0.9)),
            (ring(c, c - s * 0.02, s * 0.31, s * 0.04), (0.85, 0.55, 0.10, 1)),
            (star(c, c - s * 0.01, s * 0.20, s * 0.09), (0.98, 0.78, 0.20, 1))]


def hand(s):
    # A pointing hand seen from the back, index finger up, drawn white with a dark outline.
    c = s / 2
    finger = capsule(c - s * 0.06, s * 0.12, c - s * 0.06, s * 0.50, s * 0.085)
    palm = box(c + s * 0.04, s * 0.66, s * 0.21, s * 0.18, s * 0.10)
    knuckles = union(circle(c + s * 0.08, s * 0.50, s * 0.08), circle(c + s * 0.22, s * 0.53, s * 0.075))
    thumb = capsule(c - s * 0.16, s * 0.70, c - s * 0.30, s * 0.52, s * 0.075)
    wrist = box(c + s * 0.05, s * 0.88, s * 0.16, s * 0.08, s * 0.03)
    shape = union(finger, palm, knuckles, thumb, wrist)
    skin = shaded((1, 1, 1, 1), (0.86, 0.88, 0.92, 1), s * 0.1, s * 0.95)
    return [(grow(shape, s * 0.035), INK), (shape, skin),
            (capsule(c + s * 0.02, s * 0.60, c + s * 0.16, s * 0.60, s * 0.008), (0.55, 0.55, 0.6, 1)),
            (box(c + s * 0.05, s * 0.88, s * 0.16, s * 0.012), (0.3, 0.55, 0.95, 1))]


def icon_restart(s, colour=INK):
    # A circular arrow turning clockwise, its head at the top.
    c = s / 2
    arc = subtract(ring(c, c, s * 0.30, s * 0.09), polygon([(c, c), (c + s * 0.02, 0), (c + s * 0.5, 0), (c + s * 0.5, c * 0.35)]))
    head = polygon([(c - s * 0.02, c - s * 0.48), (c + s * 0.20, c - s * 0.30), (c - s * 0.02, c - s * 0.12)])
    return [(union(arc, head), colour)]


def icon_speaker(s, off=False, colour=INK):
    c = s / 2
    body = union(box(c - s * 0.24, c, s * 0.09, s * 0.12, s * 0.02),
                 polygon([(c - s * 0.18, c - s * 0.12), (c + s * 0.02, c - s * 0.30), (c + s * 0.02, c + s * 0.30),
                          (c - s * 0.18, c + s * 0.12)]))
    layers = [(body, colour)]
    if off:
        layers += [(capsule(c + s * 0.12, c - s * 0.14, c + s * 0.36, c + s * 0.14, s * 0.045), (0.85, 0.2, 0.2, 1)),
                   (capsule(c + s * 0.12, c + s * 0.14, c + s * 0.36, c - s * 0.14, s * 0.045), (0.85, 0.2, 0.2, 1))]
    else:
        right = lambda x, y: (c + s * 0.06) - x
        for r in (0.16, 0.30):
            layers.append((intersect(intersect(ring(c + s * 0.02, c, s * r, s * 0.04), right),
                                     lambda x, y, r=r: abs(y - c) - s * r * 0.8), colour))
    return layers


def icon_sprout(s):
    c = s / 2
    stem = capsule(c, s * 0.88, c, s * 0.40, s * 0.045)
    leaf_l = intersect(circle(c - s * 0.08, s * 0.50, s * 0.24), circle(c - s * 0.28, s * 0.32, s * 0.24))
    leaf_r = intersect(circle(c + s * 0.10, s * 0.42, s * 0.26), circle(c + s * 0.32, s * 0.22, s * 0.26))
    green = shaded((0.62, 0.90, 0.40, 1), (0.30, 0.62, 0.22, 1), s * 0.1, s * 0.9)
    shape = union(stem, leaf_l, leaf_r)
    return [(grow(shape, s * 0.03), (0.12, 0.25, 0.10, 1)), (shape, green),
            (capsule(c + s * 0.06, s * 0.40, c + s * 0.30, s * 0.22, s * 0.012), (0.85, 1, 0.75, 0.8))]


def icon_fly(s):
    c = s / 2
    wing_l = circle(c - s * 0.16, c - s * 0.14, s * 0.17)
    wing_r = circle(c + s * 0.16, c - s * 0.14, s * 0.17)
    body = union(box(c, c + s * 0.10, s * 0.13, s * 0.22, s * 0.13), circle(c, c - s * 0.16, s * 0.11))
    return [(grow(union(wing_l, wing_r), s * 0.02), (0.25, 0.3, 0.4, 1)), (union(wing_l, wing_r), (0.85, 0.92, 1.0, 0.9)),
            (body, (0.15, 0.13, 0.14, 1)), (circle(c - s * 0.05, c - s * 0.19, s * 0.035), (0.9, 0.2, 0.2, 1)),
            (circle(c + s * 0.05, c - s * 0.19, s * 0.035), (0.9, 0.2, 0.2, 1))]


def make_sheet(name, size, sprites):
    """sprites: list of (name, (w, h), layers, border). Packs them in rows."""
    w, h = size
    pixels = bytearray(w * h * 4)
    layout = []
    x = y = row = 0
    pad = 2
    for sname, (sw, sh), layers, border in sprites:
        if x + sw + pad > w:
            x, y, row = 0, y + row + pad, 0
        if y + sh > h:
            raise SystemExit(f"{name}: the sheet is too small for {sname}")
        img = render((sw, sh), layers)
        for r in range(sh):
            dst = ((y + r) * w + x) * 4
            pixels[dst:dst + sw * 4] = img[r * sw * 4:(r + 1) * sw * 4]
        layout.append({"name": sname, "rect": [x, y, sw, sh], "border": list(border)})
        x += sw + pad
        row = max(row, sh)
    write_png(os.path.join(HERE, name + ".png"), w, h, pixels)
    with open(os.path.join(HERE, name + ".json"), "w") as f:
        json.dump({"image": name + ".png", "sprites": layout}, f, indent=1)
        f.write("\n")


def main():
    S = 128
    c = S / 2
    ui = [
        ("white", (8, 8), [(box(4, 4, 6, 6), WHITE)], (0, 0, 0, 0)),
        ("circle", (S, S), [(circle(c, c, c - 2), WHITE)], (0, 0, 0, 0)),
        ("ring", (S, S), [(ring(c, c, c - 8, 9), WHITE)], (0, 0, 0, 0)),
        ("glow", (64, 64), [(circle(32, 32, 32), radial_glow(32, 32, 32))], (0, 0, 0, 0)),
        ("rounded", (96, 96), [(box(48, 48, 46, 46, 30), WHITE)], (36, 36, 36, 36)),
        ("panel", (96, 96), [(box(48, 48, 46, 46, 30), (0.0, 0.0, 0.0, 0.25)),
                             (box(48, 45, 46, 43, 30), WHITE)], (36, 36, 36, 36)),
        ("star", (S, S), gold_star(S), (0, 0, 0, 0)),
        ("star_empty", (S, S), [(grow(star(c, c + 5, 59, 26), 3), (0, 0, 0, 0.35)),
                                (star(c, c + 5, 59, 26), (1, 1, 1, 0.35))], (0, 0, 0, 0)),
        ("coin", (S, S), coin(S), (0, 0, 0, 0)),
        ("hand", (S, S), hand(S), (0, 0, 0, 0)),
        ("joystick_ring", (S, S), [(ring(c, c, c - 6, 8), (1, 1, 1, 0.9)), (circle(c, c, c - 12), (1, 1, 1, 0.12))],
         (0, 0, 0, 0)),
        ("joystick_knob", (64, 64), [(circle(32, 32, 30), (0, 0, 0, 0.25)), (circle(32, 31, 27), WHITE)], (0, 0, 0, 0)),
        # A round button's face: a soft drop shadow under a light disc with a brighter top.
        ("button_round", (S, S), [(circle(c, c + 4, c - 4), (0, 0, 0, 0.28)),
                                  (circle(c, c - 1, c - 8), shaded((1, 1, 1, 1), (0.86, 0.89, 0.93, 1), 10, S - 10)),
                                  (ring(c, c - 1, c - 9, 2), (1, 1, 1, 0.9))], (0, 0, 0, 0)),
        ("icon_restart", (96, 96), icon_restart(96), (0, 0, 0, 0)),
        ("icon_speaker", (96, 96), icon_speaker(96), (0, 0, 0, 0)),
        ("icon_speaker_off", (96, 96), icon_speaker(96, off=True), (0, 0, 0, 0)),
        ("icon_sprout", (96, 96), icon_sprout(96), (0, 0, 0, 0)),
        ("icon_fly", (96, 96), icon_fly(96), (0, 0, 0, 0)),
        ("icon_play", (96, 96), [(polygon([(30, 20), (78, 48), (30, 76)]), INK)], (0, 0, 0, 0)),
        # An edge marker's pointer: a ring with a wedge at its right, turned toward what it marks.
        ("marker_arrow", (S, S), [(union(ring(c, c, c - 22, 5), polygon([(S - 30, c - 20), (S - 2, c), (S - 30, c + 20)])),
                                   (1, 1, 1, 0.95))], (0, 0, 0, 0)),
    ]
    make_sheet("ui", (512, 768), ui)
    E = 96
    emoji = [
        ("smile", (E, E), face(E, "smile", "dots", cheeks=True), (0, 0, 0, 0)),
        ("grin", (E, E), face(E, "grin", "happy"), (0, 0, 0, 0)),
        ("sad", (E, E), face(E, "sad", "dots"), (0, 0, 0, 0)),
        ("heart", (E, E), heart(E), (0, 0, 0, 0)),
        ("star", (E, E), gold_star(E), (0, 0, 0, 0)),
        ("coin", (E, E), coin(E), (0, 0, 0, 0)),
        ("cool", (E, E), face(E, "smile", "shades"), (0, 0, 0, 0)),
        ("party", (E, E), face(E, "grin", "happy", cheeks=True), (0, 0, 0, 0)),
        ("love", (E, E), face(E, "smile", "hearts"), (0, 0, 0, 0)),
        ("wink", (E, E), face(E, "tongue", "wink"), (0, 0, 0, 0)),
        ("cry", (E, E), face(E, "cry", "closed"), (0, 0, 0, 0)),
        ("starstruck", (E, E), face(E, "grin", "stars"), (0, 0, 0, 0)),
        ("surprised", (E, E), face(E, "o", "dots"), (0, 0, 0, 0)),
        ("neutral", (E, E), face(E, "flat", "dots"), (0, 0, 0, 0)),
        ("joy", (E, E), face(E, "grin", "closed", cheeks=True), (0, 0, 0, 0)),
        ("upset", (E, E), face(E, "sad", "closed"), (0, 0, 0, 0)),
    ]
    make_sheet("emoji", (512, 512), emoji)


if __name__ == "__main__":
    main()
