#!/usr/bin/env python3
"""Writes the twenty level scenes (content/scenes/Level1.json ... Level20.json) and their table
(content/levels.md) from the compact table LEVELS below. The script is the source: edit the table,
run `python3 scripts/make_levels.py`, commit what it writes; a test checks that the committed files
are what it writes (`--check` prints the files that differ and exits with 1).

Geometry: the tree stands in the X-Y plane. The spider walks in the plane z = 0; the parts it
stands on are boxes of the layer "Tree" behind it (z from 0.25 to 0.9, so that they hold the
aiming plane z = 0.285 and the on-tree ray); rails on their long sides and caps on their free
ends, in the spider's plane, keep it on them. Each part is a segment: a start point, a direction
in degrees (0 = +x, 90 = +y) and a length. Flight paths run across the screen from off screen to
off screen. The camera frames the tree on a portrait screen.
"""
import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

# Templates the levels place (content/templates/<name>.json).
T_SPIDER = "spider"
T_WEBS = ["standart_web", "double_web", "triple_web"]
T_FLY = "fly"
T_ENEMY = "enemy"
T_BASE = "spider_base"
T_HUD = "hud"
T_HAND = "hand"
# The result screens of a level, by its table's `result`: the emoji screen answers both a win
# and a loss on its own; the panel style is a win panel and a lost panel. A level places one
# style only, so that each outcome brings up exactly one screen with one button.
T_RESULTS = {"smile": [("result_smile", "ResultSmile")],
             "panel": [("result_panel_win", "ResultWin"), ("result_panel_lost", "ResultLost")]}
# Fireworks on a win, whichever style: in front of the camera, so that they are in view.
T_FIREWORKS = "result_fireworks"

# The parts' look (as the tree templates draw them).
BARK = "color:#7A4E2D|Varied"
LEAF = "color:#4F9A3A|Varied"
LEAF_FRONT = "color:#7CC251|Varied"
LEAF_SHADOW = "color:#1A140E59|Shadow"
# The level's theme: one every five levels, as the day goes by (content/templates/theme_*.json).
THEMES = ["dawn", "day", "sunset", "night"]
# The bud where an ungrown part will grow (it stands for the part's obstacle).
BUD = "color:#5E9A3A"
BUD_TIP = "color:#B5DE74"
BUD_GLOW = "color:#FFF1A890|Shadow"  # a soft round blob, here a light one
BUD_PERIOD = 1.6
STEM = "color:#4E8F3A"
HEART = "color:#F6C445"
PETAL = "color:#E85D9A"
BURST_LEAF = "#7CC85AFF"  # leaves thrown by a part as it grows
BURST_PETAL = "#F28DBDFF"

WIDTH = 0.5  # world units across a branch: what the spider can stand on
RAILS = True  # walls in the spider's plane along the parts
RAIL_GAP = 0.35  # rails stand this far beyond the part's edge: a landing spider never touches them
PART_Z = (0.25, 0.9)  # the boxes behind the spider
# Where the spider can stand beside a part, out to the rails, is tree to the on-tree test and the
# joystick's rim probe (vertical rays): a trigger on "Tree" behind the aiming plane, so that aims
# still end on the part itself and nothing collides with it.
REACH_Z = (0.6, 0.9)
RAIL_Z = (-0.7, 0.2)  # rails and caps in the spider's plane
PATH_Z = 0.285  # flight paths run in the plane of the webs
SPREAD = 0.3  # half-width of a creature's track around its path (depth and across), world units
SCREEN_ASPECT = 1080 / 1920
FOV = 50.0
# The camera in play: the spider's virtual camera shows at least this many world units to either
# side of the view's centre (the tree's width on a portrait screen, its height's share on a
# landscape one), keeps the zones on show in view while the spider carries a victim (pulling back
# up to CARRY_PULL_BACK units), and stays over the tree. Each level opens on the whole tree (the
# main camera's authored picture) for OPENING seconds, then eases onto the spider over BLEND.
PLAY_HALF_WIDTH = 6.0
PLAY_HALF_HEIGHT = 6.0
CARRY_PULL_BACK = 14.0
OPENING = 2.5
BLEND = 1.4
# Every layer but TransparentFX (bit 1): the fireworks' layer, drawn by the camera above the UI.
WORLD_LAYERS = -3
FX_CAMERA = "Main Camera/FxCamera#Camera"
# A growth zone shows a ghost of its part: the part's shapes in pale translucent colours, pulsing.
GHOST_ALPHA = 0x80

# ------------------------------------------------------------------------------------------------
# The levels. Each part: (name, kind, parent, x, y, angle, length); kind "grown" (there at the
# start), "branch" (grows from a victim), "flower" (grows once every branch has). A part that is
# not grown names its parent: it grows from it, at (x, y). Paths: lists of points (x, y); they
# are stretched to start and end off screen. spawn: (flies, enemies) in the spawner's list;
# cooldown and speed of the spawner; spread: half-width of a creature's track around its path.

def tree(rungs, grow_boughs, twigs=(), flowers=("top",), flower_behind=None):
    """A trunk with horizontal boughs to both sides at `rungs` heights (bottom first). The boughs
    of the lowest and the highest rung are there at the start; `grow_boughs` names the boughs of
    the middle rungs that grow (e.g. "2L"); `twigs` names boughs whose outer end grows a twig
    upward; `flowers`: "top" (on the trunk's top), "L"/"R" (beyond the top boughs' ends), or a
    bough name ("2L": the flower grows from that bough's end, behind it)."""
    top = rungs[-1]
    parts = [("Trunk", "grown", None, 0.0, rungs[0] - 1.0, 90.0, top - rungs[0] + 2.0)]
    half = 3.5
    for i, y in enumerate(rungs, start=1):
        for side, angle in (("L", 180.0), ("R", 0.0)):
            name = f"{i}{side}"
            if i in (1, len(rungs)):
                parts.append((f"Bough{name}", "grown", "Trunk", 0.0, y, angle, half))
            elif name in grow_boughs:
                parts.append((f"Bough{name}", "branch", "Trunk", 0.0, y, angle, half))
    for t in twigs:
        i, side = int(t[0]), t[1]
        x = -half if side == "L" else half
        parts.append((f"Twig{t}", "branch", f"Bough{t}", x, rungs[i - 1], 90.0, 1.8))
    for k, f in enumerate(flowers, start=1):
        if f == "top":
            parts.append((f"Flower{k}", "flower", "Trunk", 0.0, top + 1.0, 90.0, 1.4))
        elif f in ("L", "R"):
            x = -half if f == "L" else half
            parts.append((f"Flower{k}", "flower", f"Bough{len(rungs)}{f}", x, top,
                          180.0 if f == "L" else 0.0, 1.4))
        else:
            i, side = int(f[0]), f[1]
            x = -half if side == "L" else half
            parts.append((f"Flower{k}", "flower", f"Bough{f}", x, rungs[i - 1],
                          180.0 if side == "L" else 0.0, 1.4))
    return parts


def bands(rungs, count, tilts=(0.0, 0.6, -0.6, 0.3, -0.3, 0.0)):
    """`count` flight paths across the gaps between rungs, alternating directions."""
    out = []
    for k in range(count):
        g = k % (len(rungs) - 1)
        mid = (rungs[g] + rungs[g + 1]) / 2
        t = tilts[k % len(tilts)]
        if k % 2 == 0:
            out.append([(-9, mid - t), (9, mid + t)])
        else:
            out.append([(9, mid + t), (0, mid + 0.4 * t), (-9, mid - t)])
    return out


THREE = [1.0, 6.0, 11.0]
FOUR = [1.0, 5.5, 10.0, 14.5]

LEVELS = [
    # 1: the whole loop with the hand: two posts, a fly crosses between them.
    dict(teaches="the whole loop, with the hand: swipe to a branch, a fly sticks, swipe to it, carry it to the flower",
         tutorial="TutorialManager2",
         parts=[("PostL", "grown", None, -3.0, 1.0, 90.0, 8.0),
                ("PostR", "grown", None, 3.0, 1.0, 90.0, 8.0),
                ("Flower1", "flower", "PostL", -3.0, 9.0, 90.0, 1.4)],
         start=(-3.0, 5.0), paths=[[(-1.0, -4), (-1.0, 16)], [(1.0, -4), (1.0, 16)]],
         spawn=(1, 0), cooldown=3.0, speed=1.5, spread=SPREAD, result="smile"),
    # 2: walking, then a swipe (won at the first jump).
    dict(teaches="walking, then a swipe (won at the first jump)", tutorial="TutorialManager",
         parts=[("Ground", "grown", None, -3.5, 1.0, 0.0, 7.0),
                ("Bough", "grown", None, -3.5, 7.0, 0.0, 7.0)],
         start=(-2.5, 1.0), walk_to=(2.0, 1.0),
         paths=[[(-9, 4.0), (9, 4.0)], [(-9, 3.0), (9, 5.0)]],
         spawn=(1, 0), cooldown=3.0, speed=2.0, spread=SPREAD, result="panel"),
]

# (teaches, rungs, growing boughs, twigs, flowers, paths, flies : enemies, spawn cooldown, speed, base)
TABLE = {
    3: ("the first free level: catch and place", THREE, ["2L"], [], ["top"], 3, (1, 0), 3.0, 2.5, False),
    4: ("enemies appear", THREE, ["2L", "2R"], [], ["top"], 3, (4, 1), 3.0, 2.6, False),
    5: ("short holding time", THREE, ["2L", "2R"], ["3L"], ["top"], 4, (3, 1), 3.0, 2.6, False),
    6: ("flowers behind branches", THREE, ["2L"], [], ["2L", "top"], 3, (3, 1), 3.0, 2.7, False),
    7: ("zones far apart", THREE, ["2L", "2R"], [], ["L", "R"], 4, (2, 1), 3.0, 2.7, False),
    8: ("the spider base and the web ladder", THREE, ["2L", "2R"], [], ["top", "2R"], 5, (2, 1), 3.5, 2.8, True),
    9: ("the spider base and the web ladder", THREE, ["2L", "2R"], ["3L"], ["top", "L"], 5, (2, 1), 3.0, 2.8, True),
    10: ("the spider base and the web ladder", THREE, ["2L", "2R"], ["3L", "3R"], ["2L", "2R", "top"], 5, (3, 2), 3.0, 2.9, True),
    11: ("bigger trees", FOUR, ["2L", "3L"], [], ["top", "L"], 5, (3, 2), 2.5, 2.9, True),
    12: ("bigger trees", FOUR, ["2L", "2R", "3L", "3R"], [], ["top", "3L"], 5, (3, 2), 3.0, 3.0, True),
    13: ("bigger trees", FOUR, ["2L", "2R", "3L", "3R"], ["4L"], ["top", "R"], 6, (3, 2), 3.0, 3.0, True),
    14: ("bigger trees", FOUR, ["2L", "2R", "3L", "3R"], ["4L"], ["top", "2L"], 6, (3, 2), 3.0, 3.1, True),
    15: ("bigger trees", FOUR, ["2L", "2R", "3L", "3R"], ["4L", "4R"], ["top", "L", "R"], 6, (3, 2), 2.7, 3.1, True),
    16: ("the hardest", FOUR, ["2L", "3L", "3R"], [], ["top", "2L", "3R"], 6, (1, 1), 2.5, 3.2, True),
    17: ("the hardest", FOUR, ["2L", "3L", "3R"], ["4L"], ["top", "L", "3R"], 6, (1, 1), 2.5, 3.2, True),
    18: ("the hardest", FOUR, ["2L", "2R", "3L", "3R"], ["2L", "4L"], ["top", "2R", "3L"], 6, (1, 1), 2.5, 2.9, True),
    19: ("the hardest", FOUR, ["2L", "2R", "3L", "3R"], ["2L", "4L"], ["L", "R", "3L"], 6, (1, 1), 2.5, 2.9, True),
    20: ("the hardest", FOUR, ["2L", "2R", "3L", "3R"], ["2L", "2R"], ["top", "L", "R"], 6, (1, 1), 3.0, 2.9, True),
}

# The curve the table is tuned to (content/levels.md says it; scripts/balance.sh measures it).
CURVE = """
## The curve to meet

Measured by `scripts/balance.sh` (`docs/balance.md`, `docs/balance.png`): every level played by the
autoplayer from a fresh save, five seeds for each skill.

- The casual player's median time to win rises from about 20 s of game time at level 1 to about
  3 minutes at level 20; on the whole it follows the even rise 20 s × 9^((n − 1) / 19), the dashed
  line of the picture.
- No level takes more than 1.7 times the level before it (casual medians). Level 2 is the
  tutorial's one swipe and lasts as long as the hand's script: it stands outside the rise, and
  level 3 is held against level 1.
- Each theme of five levels ends on a peak (levels 5, 10 and 15) and the level after it is
  lighter (6, 11 and 16).
- At most one restart in the casual player's median on every level.
- The good player wins every level on every seed without a restart; the perfect player wins all
  twenty from a fresh save.
- A level is made lighter or harder by what it asks (parts to grow, zones far apart, enemies, how
  often creatures come), not by more flies per enemy: levels 11–15 send three flies to two
  enemies, levels 16–20 one to one.
"""


def level_table():
    rows = []
    for n in sorted(TABLE):
        teaches, rungs, boughs, twigs, flowers, npaths, spawn, cooldown, speed, base = TABLE[n]
        rows.append(dict(teaches=teaches, parts=tree(rungs, boughs, twigs, flowers),
                         start=(-2.0, rungs[0]), paths=bands(rungs, npaths), spawn=spawn,
                         cooldown=cooldown, speed=speed, spread=SPREAD, base=base,
                         result="panel" if n % 2 == 0 else "smile"))
    return rows


LEVELS += level_table()

# Holding times of the webs by level (the web service sets them; repeated for the table).
def holding_time(n):
    if n <= 1:
        return 1000
    return {2: 10, 3: 6, 4: 6, 5: 3, 6: 5, 7: 4}.get(n, 3 if n <= 30 else 2)


# ------------------------------------------------------------------------------------------------
# Building the JSON

def obj(name, components=None, children=None, layer=None, active=None, **extra):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def tf(pos=None, euler=None, scale=None):
    f = {}
    if pos is not None:
        f["localPosition"] = [round(v, 4) for v in pos]
    if euler is not None:
        f["localRotation"] = {"euler": [round(v, 4) for v in euler]}
    if scale is not None:
        f["localScale"] = [round(v, 4) for v in scale]
    return comp("Transform", **f)


def cube(name, pos, scale, colour, layer=None, collider=False):
    comps = [tf(pos, None, scale), comp("MeshFilter", mesh="primitive:Cube"),
             comp("MeshRenderer", materials=[colour])]
    if collider:
        comps.append(comp("BoxCollider"))
    return obj(name, comps, layer=layer)


def wall(name, pos, size):
    """An invisible collider in the spider's plane (layer Default)."""
    return obj(name, [tf(pos), comp("BoxCollider", size=[round(v, 4) for v in size])])


def shaped(o, mesh):
    """The object with its MeshFilter drawing `mesh` instead."""
    for c in o["components"]:
        if c["type"] == "MeshFilter":
            c["fields"]["mesh"] = mesh
    return o


def leaf_clusters(length):
    """Clumps of leaves along a part, above and below it in turn, each with its soft shadow on
    the bark behind."""
    n = max(2, round(length / 1.5))
    out = []
    for i in range(n):
        x = length * (0.22 + 0.68 * i / (n - 1))
        up = 1 if i % 2 == 0 else -1
        size = 1.25 - 0.15 * (i % 3)
        angle = (18 if i % 2 else -14) + (0 if up > 0 else 180)
        out.append(obj(f"Leaves{i}", [tf([x, up * 0.6, 0.62], [0, 0, angle], [size, size, 0.5]),
                                      comp("MeshFilter", mesh="primitive:LeafCluster"),
                                      comp("MeshRenderer", materials=[LEAF, LEAF_FRONT])], layer="Tree"))
        out.append(obj(f"LeafShadow{i}", [tf([x - 0.12, up * 0.45 - 0.14, 0.235], None, [size * 1.1, size * 0.8, 1]),
                                          comp("MeshFilter", mesh="primitive:Quad"),
                                          comp("MeshRenderer", materials=[LEAF_SHADOW])], layer="Tree"))
    return out


def ghost_material(material):
    """The pale, translucent colour of a ghost of a shape drawn with `material`."""
    if material.startswith("color:#") and len(material) >= 13:
        rgb = [int(material[7 + 2 * i:9 + 2 * i], 16) for i in range(3)]
        pale = [round(c + (255 - c) * 0.45) for c in rgb]
    else:
        pale = [200, 240, 190]
    return "color:#" + "".join(f"{c:02X}" for c in pale) + f"{GHOST_ALPHA:02X}|Transparent"


def ghostly(o):
    """Whether a shape has a place in a ghost: not the rails, not the soft shadows."""
    return o.get("name") != "Rails" and "Shadow" not in o.get("name", "")


def ghost_of(o):
    """A copy of a shape object tree that draws and collides with nothing but the eye."""
    g = {k: v for k, v in o.items() if k not in ("components", "children", "layer", "active")}
    comps = []
    for c in o.get("components", []):
        if c["type"].endswith("Collider"):
            continue
        c = json.loads(json.dumps(c))
        if c["type"] == "MeshRenderer":
            c.setdefault("fields", {})["materials"] = [ghost_material(m) for m in c["fields"].get("materials", [])]
        comps.append(c)
    if comps:
        g["components"] = comps
    kids = [ghost_of(k) for k in o.get("children", []) if ghostly(k)]
    if kids:
        g["children"] = kids
    g["layer"] = "Ignore Raycast"
    return g


def part_object(path, part, level_parts, joints):
    """One tree part, along its local +x from its origin, as the tree templates build it, with the
    rails that keep the spider on it once it has grown."""
    name, kind, parent, x, y, angle, length = part
    grown = kind == "grown"
    flower = kind == "flower"
    zc = (PART_Z[0] + PART_Z[1]) / 2
    zd = PART_Z[1] - PART_Z[0]
    # The box reaches half a width beyond both ends, so parts that meet overlap.
    box_len = length + WIDTH
    mesh_children = []
    if flower:
        mesh_children = [
            cube("Stem", [length / 2, 0, zc], [box_len, WIDTH * 0.6, zd], STEM, "Tree", True),
            obj("Heart", [tf([length + 0.1, 0, 0], None, [0.5, 0.5, 0.5]),
                          comp("MeshFilter", mesh="primitive:Sphere"),
                          comp("MeshRenderer", materials=[HEART])], layer="Tree"),
        ] + [obj(f"Petal{i}", [tf([length + 0.1 + 0.4 * math.cos(i * math.pi / 2),
                                    0.4 * math.sin(i * math.pi / 2), 0], None, [0.5, 0.5, 0.18]),
                                comp("MeshFilter", mesh="primitive:Sphere"),
                                comp("MeshRenderer", materials=[PETAL])], layer="Tree") for i in range(4)]
    else:
        mesh_children = [
            shaped(cube("Bark", [length / 2, 0, zc], [box_len, WIDTH, zd], BARK, "Tree", True), "primitive:Bough"),
        ] + leaf_clusters(length)
    # Rails along both long sides, with gaps where another part meets this one from that side;
    # caps on the ends where nothing meets it.
    rz = (RAIL_Z[0] + RAIL_Z[1]) / 2
    rd = RAIL_Z[1] - RAIL_Z[0]
    w = WIDTH if not flower else WIDTH * 0.6
    rails = []
    reaches = {}  # per side: (whether its rail starts at the part's start, at its end)
    for side, label in ((-1, "A"), (1, "B")):
        gaps = [(t - WIDTH / 2 - 0.35, t + WIDTH / 2 + 0.35) for t, sd in joints if sd in (side, 0)]
        lo, hi = -WIDTH / 2, length + WIDTH / 2
        pieces, cur = [], lo
        for g0, g1 in sorted(gaps):
            if g0 > cur:
                pieces.append((cur, min(g0, hi)))
            cur = max(cur, g1)
        if cur < hi:
            pieces.append((cur, hi))
        reaches[side] = (bool(pieces) and pieces[0][0] <= lo, bool(pieces) and pieces[-1][1] >= hi)
        for k, (p0, p1) in enumerate(pieces):
            if p1 - p0 > 0.05:
                rails.append(wall(f"Rail{label}{k}", [(p0 + p1) / 2, side * (w / 2 + RAIL_GAP), rz],
                                  [p1 - p0, 0.1, rd]))
    # A cap reaches out to the rails on the sides where they run to its end, closing the corners:
    # a gap there let the spider slip out between cap and rail, to where it could not walk back.
    def cap(name, x, end):
        lo_y = -(w / 2 + RAIL_GAP + 0.05) if reaches[-1][end] else -(w / 2 + 0.1)
        hi_y = w / 2 + RAIL_GAP + 0.05 if reaches[1][end] else w / 2 + 0.1
        return wall(name, [x, round((lo_y + hi_y) / 2, 4), rz], [0.1, hi_y - lo_y, rd])
    if not any(abs(t) < 0.3 and sd == 0 for t, sd in joints):
        rails.append(cap("CapA", -WIDTH / 2 - 0.05, 0))
    if not any(abs(t - length) < 0.3 and sd == 0 for t, sd in joints):
        rails.append(cap("CapB", length + WIDTH / 2 + 0.05, 1))
    if RAILS:
        mesh_children.append(obj("Rails", children=rails))
        reach = w + 2 * (RAIL_GAP - 0.05)  # between the rails' inner faces
        mesh_children.append(obj("Reach", [comp("BoxCollider", isTrigger=True,
                                                center=[round(length / 2, 4), 0, (REACH_Z[0] + REACH_Z[1]) / 2],
                                                size=[round(box_len, 4), round(reach, 4),
                                                      round(REACH_Z[1] - REACH_Z[0], 4)])],
                                 layer="Tree"))
    growth = []
    if not grown:
        mesh_children, growth = growing_look(path, mesh_children, length, flower)

    children_names = [p[0] for p in level_parts if p[2] == name]
    root_comps = [tf([x, y, 0], [0, 0, angle]),
                  comp("TreePart", IsFlower=flower, _treeMesh=f"{path}/Mesh",
                       _triggerCollider=f"{path}/Zone",
                       _childrenParts=[f"Tree/{c}" for c in children_names],
                       _blockingCollider=None if grown else f"{path}/Obstacle")]
    root_comps += growth[:1]
    kids = [obj("Mesh", children=mesh_children, layer="Tree", active=grown)] + growth[1:]
    if not grown:
        # The ungrown part's obstacle stands where it would begin, across the spider's way. It is
        # seen as a bud on its parent, glowing faintly, so that where the tree will grow shows all
        # the time (the zone's ghost only while a victim is carried); it goes with the obstacle.
        # The bud shows once the part it grows from is there (BudHint).
        hint = comp("BudHint", parent=f"Tree/{parent}", look=f"{path}/Obstacle/Look") if parent \
            else comp("BudHint", look=f"{path}/Obstacle/Look")
        kids.append(obj("Obstacle", [tf([0.5, 0, 0]), comp("BoxCollider", size=[0.2, WIDTH + 0.8, 1.0]), hint],
                        [obj("Look", children=bud_look(flower), layer="Ignore Raycast")], active=True))
    zone_len = length + WIDTH
    ghost = obj("Ghost", [comp("ZonePulse", amplitude=0.08, period=1.1)],
                [ghost_of(k) for k in mesh_children if ghostly(k)], layer="Ignore Raycast")
    kids.append(obj("Zone", [comp("BoxCollider", isTrigger=True, center=[round(length / 2, 4), 0, 0],
                                  size=[round(zone_len, 4), 1.6, 1.6]),
                             comp("TriggerZoneScript", isSpiderBaseTrigger=False)],
                    [ghost], layer="Ignore Raycast", active=False))
    return obj(name, root_comps, kids)


def bud_look(flower):
    """The bud an ungrown part shows at its foot: pointing along the part, breathing slowly in a
    soft warm glow; a flower's bud shows its petals' colour at the tip."""
    z = PART_Z[0] + 0.2
    return [
        obj("Glow", [tf([0.15, 0, PART_Z[0] + 0.45], None, [1.3, 1.3, 1]),
                     comp("MeshFilter", mesh="primitive:Quad"),
                     comp("MeshRenderer", materials=[BUD_GLOW]),
                     comp("ZonePulse", amplitude=0.14, period=BUD_PERIOD)], layer="Ignore Raycast"),
        obj("Bud", [tf([-0.25, 0, z], None, [0.6, 0.55, 0.55]),
                    comp("MeshFilter", mesh="primitive:Bud"),
                    comp("MeshRenderer", materials=[BUD, PETAL if flower else BUD_TIP]),
                    comp("ZonePulse", amplitude=0.06, period=BUD_PERIOD)], layer="Ignore Raycast"),
    ]


def growing_look(path, children, length, flower):
    """A part that grows in play: what it stands on keeps its collider and is there at once, its
    look (a copy without the collider) grows out along it (PartGrowth, on the part) and a burst of
    leaves, or petals, flies off its end. Returns the mesh's children and [PartGrowth, Burst]; the
    burst stands beside the mesh, on from the start, so that nothing is made when the part grows."""
    out = []
    for c in children:
        kinds = [k["type"] for k in c.get("components", [])]
        if "BoxCollider" in kinds and "MeshRenderer" in kinds:
            keep = [k for k in c["components"] if k["type"] in ("Transform", "BoxCollider")]
            look = [k for k in c["components"] if k["type"] != "BoxCollider"]
            out.append(obj(c["name"], keep, layer=c.get("layer")))
            out.append(obj(c["name"] + "Look", look, layer=c.get("layer")))
        else:
            out.append(c)
    # A flower throws its petals from its bloom, onward; a branch its leaves from their cluster,
    # up across the branch (the particle system throws along its forward axis).
    colour = BURST_PETAL if flower else BURST_LEAF
    at, aim = ([length, 0, 0], [0, 90, 0]) if flower else ([length * 0.6, 0.3, 0], [-90, 0, 0])
    burst = obj("Burst", [tf(at, aim),
                          comp("ParticleSystem", duration=1.0, looping=False, playOnAwake=False,
                               startLifetime=2.0, startSpeed=4.5, startSize=0.24, startColor=colour,
                               rateOverTime=0, burstCount=0, maxParticles=64, shapeAngle=80,
                               gravityModifier=0.8)])
    # The last part of a level blooms in a quarter of a second and throws its petals wide and
    # down, so that they fall through the view below the result screen as it comes in.
    growth = comp("PartGrowth", duration=0.5, lastDuration=0.25, burst=f"{path}/Burst#ParticleSystem",
                  burstCount=14, lastBurstCount=40)
    return out, [growth, burst]


def seg_points(part):
    _, _, _, x, y, angle, length = part
    a = math.radians(angle)
    return (x, y), (x + length * math.cos(a), y + length * math.sin(a))


def near_segment(p, part, tol):
    a, b = seg_points(part)
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / l2))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(p[0] - qx, p[1] - qy) <= tol


def joints_of(part, parts):
    """Where other parts meet this one: (distance along it, side), the side -1 or 1 for a part
    that leaves it sideways (toward its local -y or +y), 0 for one that goes on along its axis."""
    (ax, ay), _ = seg_points(part)
    ang = math.radians(part[5])
    ux, uy = math.cos(ang), math.sin(ang)
    out = []
    for o in parts:
        if o is part:
            continue
        oa, ob = seg_points(o)
        for touch, away in ((oa, ob), (ob, oa)):
            if not near_segment(touch, part, WIDTH):
                continue
            t = (touch[0] - ax) * ux + (touch[1] - ay) * uy
            dx, dy = away[0] - touch[0], away[1] - touch[1]
            across = ux * dy - uy * dx
            along = ux * dx + uy * dy
            side = 0 if abs(across) < 0.3 * abs(along) else (1 if across > 0 else -1)
            out.append((t, side))
    # This part's own ends that lie on another part: open (no cap, the rails stop short).
    for t, end in ((0.0, (ax, ay)), (part[6], seg_points(part)[1])):
        if any(o is not part and near_segment(end, o, WIDTH) for o in parts):
            out.append((t, 0))
    return out


def bounds(parts, paths_inner=()):
    xs, ys = [], []
    for p in parts:
        a, b = seg_points(p)
        xs += [a[0], b[0]]
        ys += [a[1], b[1]]
    return min(xs) - 1, max(xs) + 1, min(ys) - 1.5, max(ys) + 1.5


def camera_for(parts):
    x0, x1, y0, y1 = bounds(parts)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    t = math.tan(math.radians(FOV / 2))
    d = max((y1 - y0) / 2 / t, (x1 - x0) / 2 / (t * SCREEN_ASPECT))
    return (cx, cy, -d), (t * d * SCREEN_ASPECT, t * d)


def play_camera(parts):
    """The spider's rig in play: its framing, and the box its x and y stay in so that the view
    keeps over the tree (on a portrait screen: the tree's width in view wherever the spider is)."""
    x0, x1, y0, y1 = bounds(parts)
    cx = (x0 + x1) / 2
    t = math.tan(math.radians(FOV / 2))
    # The view's half height on a portrait screen at the distance that shows PLAY_HALF_WIDTH.
    half_h = PLAY_HALF_WIDTH / SCREEN_ASPECT
    slack = max(0.0, PLAY_HALF_WIDTH - (x1 - x0) / 2) * 0.5
    lo_y, hi_y = y0 + half_h * 0.6, y1 - half_h * 0.6
    if lo_y > hi_y:
        lo_y = hi_y = (y0 + y1) / 2
    return {"followOffset": [0, 0, -12], "damping": 0.3, "lookAtDamping": 0.1,
            "minHalfWidth": PLAY_HALF_WIDTH, "minHalfHeight": PLAY_HALF_HEIGHT,
            "framingMargin": 1.2, "maxPullBack": CARRY_PULL_BACK, "framingDamping": 0.4,
            "confine": True, "confineMin": [round(cx - slack, 3), round(lo_y, 3)],
            "confineMax": [round(cx + slack, 3), round(hi_y, 3)], "blendSeconds": BLEND}


def stretch(path, centre, half, margin=2.5):
    """Moves a path's first and last points off screen, along its own direction."""
    pts = [list(p) for p in path]
    cx, cy = centre
    hx, hy = half

    def off(p, q):
        # From q through p until p is beyond the screen's edge by `margin`.
        dx, dy = p[0] - q[0], p[1] - q[1]
        n = math.hypot(dx, dy)
        dx, dy = dx / n, dy / n
        while abs(p[0] - cx) < hx + margin and abs(p[1] - cy) < hy + margin:
            p = [p[0] + dx * 0.5, p[1] + dy * 0.5]
        return p

    pts[0] = off(pts[0], pts[1])
    pts[-1] = off(pts[-1], pts[-2])
    return [[round(v, 3) for v in p] + [PATH_Z] for p in pts]


def title_on_cover():
    """The game's name on the loading cover, fading with it."""
    return obj("Title", [comp("RectTransform", anchorMin=[0, 0.5], anchorMax=[1, 0.5], sizeDelta=[0, 200],
                              anchoredPosition=[0, 80]),
                         comp("Text", text="silkgrove", fontSize=130, color=[0.72, 0.9, 0.55, 1], raycastTarget=False),
                         comp("MatchAlpha", source="Services/LoadingCanvas/Cover#Image")], layer="UI")


def services():
    """The start scene's kept services, so that a level also plays on its own."""
    return obj("Services", [comp("SceneManager"), comp("DataMainManager"),
                            comp("LoadingScreen", image="Services/LoadingCanvas/Cover#Image")],
               [obj("LoadingCanvas",
                    [comp("RectTransform"),
                     comp("Canvas", sortingOrder=1000, scaleMode="ScaleWithScreenSize",
                          referenceResolution=[1080, 1920], matchWidthOrHeight=0.5)],
                    [obj("Cover", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                   comp("Image", color=[0.09, 0.11, 0.09, 0], raycastTarget=False)],
                         [title_on_cover()], layer="UI")], layer="UI")],
               keepAcrossScenes=True)


def level_scene(n, L):
    parts = L["parts"]
    cam, half = camera_for(parts)
    centre = (cam[0], cam[1])
    flies, enemies = L["spawn"]
    kinds = ["Fly"] * flies + ["Enemy"] * enemies
    objects = [services(),
               obj("Level", [comp("SceneStateManager", InitialStates=["Play"]), comp("TouchManager"),
                             comp("SwipeManager"), comp("GameManager", StateBegin="BeforePlay"),
                             comp("SpiderWebManager"), comp("VibroManager"), comp("TreeManager"),
                             comp("FlyingObjectManager", _flyingObjects=kinds,
                                  _spawnCooldownTime=L["cooldown"], _speed=round(L["speed"], 3),
                                  _maxStartPosDeviation=L["spread"])]),
               obj("Play", [comp("SceneState", updateParentState=False)]),
               obj("BeforePlay", [comp("ObjectContext"), comp("SceneState", updateParentState=True)]),
               obj("Main Camera", [tf([round(v, 3) for v in cam]),
                                   comp("Camera", fieldOfView=FOV, cullingMask=WORLD_LAYERS),
                                   comp("LevelCamera", openingSeconds=OPENING)],
                   # The fireworks' camera draws after the world: the HUD and the result screens
                   # are drawn through it, and the fireworks above them.
                   [obj("FxCamera", [tf([0, 0, 0]), comp("Camera", fieldOfView=FOV, depth=1,
                                                         cullingMask=["TransparentFX"])],
                        [{"template": T_FIREWORKS, "name": "Fireworks"}])], tag="MainCamera"),
               {"template": f"theme_{THEMES[min((n - 1) // 5, len(THEMES) - 1)]}", "name": "Theme"},
               obj("Elements", [comp("ElementManager")],
                   [{"template": T_FLY}, {"template": T_ENEMY}] + [{"template": t} for t in T_WEBS])]
    # The tree.
    tree_children = []
    for p in parts:
        tree_children.append(part_object(f"Tree/{p[0]}", p, parts, joints_of(p, parts)))
    objects.append(obj("Tree", children=tree_children))
    if L.get("base"):
        # The base sits behind the spider's plane beside the first bough's end.
        objects.append(obj("BasePlace", [tf([2.2, parts[1][4] - 0.4, 1.0])],
                           [{"template": T_BASE, "name": "SpiderBase"}]))
    # Flight paths.
    path_objects = []
    for i, pth in enumerate(L["paths"]):
        pts = stretch(pth, centre, half)
        path_objects.append(obj(f"Path{i + 1}", [comp("SplinePath", type="Linear" if len(pts) == 2 else
                                                       "CatmullRomCentripetal", points=pts)]))
    objects.append(obj("Paths", children=path_objects))
    # The spider.
    sx, sy = L["start"]
    objects.append(obj("SpiderPlace", [tf([sx, sy, 0])],
                       [{"template": T_SPIDER, "name": "Spider",
                         "overrides": {"Camera#VirtualCamera": play_camera(parts)}}]))
    through_fx = {"#Canvas": {"renderMode": "ScreenSpaceCamera", "worldCamera": FX_CAMERA, "planeDistance": 1}}
    objects += [{"template": T_HUD, "name": "HUD", "overrides": through_fx}, {"template": T_HAND, "name": "Hand"}]
    objects += [{"template": t, "name": name, "overrides": through_fx} for t, name in T_RESULTS[L["result"]]]
    tut = L.get("tutorial")
    if tut == "TutorialManager2":
        # Targets: the first swipe to the right post, the second back toward the fly, the walk to
        # the flower.
        objects.append(obj("Tutorial", [comp("TutorialManager2", _blockingCollider="Tutorial/Block#BoxCollider",
                                             _swipe_1_Pos="Tutorial/Swipe1", _swipe_2_Pos="Tutorial/Swipe2",
                                             _movePos="Tutorial/Move")],
                           [obj("Swipe1", [tf([3.0, 5.0, 0])]), obj("Swipe2", [tf([-3.0, 5.0, 0])]),
                            obj("Move", [tf([-3.0, 8.6, 0])]),
                            obj("Block", [tf([3.0, 9.6, 0]), comp("BoxCollider", size=[1.2, 0.2, 1.0])])]))
    elif tut == "TutorialManager":
        wx, wy = L["walk_to"]
        objects.append(obj("Tutorial", [comp("TutorialManager", _hand="Tutorial/Hand",
                                             _showMovementPoint="Tutorial/MovePoint",
                                             _showSwipePoint="Tutorial/SwipePoint")],
                           [obj("Hand", [tf([sx, sy, -0.6], None, [0.45, 0.45, 0.45]),
                                         comp("MeshFilter", mesh="primitive:Sphere"),
                                         comp("MeshRenderer", materials=["color:#FFD9A8"])],
                                # a pulsing halo, so the pointer reads on a phone's small screen
                                [obj("Glow", [tf([0, 0, 0.3], None, [4.5, 4.5, 1]),
                                              comp("MeshFilter", mesh="primitive:Quad"),
                                              comp("MeshRenderer", materials=["color:#FFE07AD0|Shadow"]),
                                              comp("ZonePulse", amplitude=0.18, period=0.9)],
                                     layer="Ignore Raycast")]),
                            obj("MovePoint", [tf([wx, wy, 0])]),
                            obj("SwipePoint", [tf([wx, wy + 2.0, 0])])]))
    return {"// about": f"Level {n}: written by scripts/make_levels.py (edit the table there, not this file).",
            "objects": objects}


def levels_md():
    lines = ["# Levels", "",
             "Written by `scripts/make_levels.py` from its table, with the scenes; do not edit by hand.",
             "Parts to grow count branches and flowers that are not there at the start.", "",
             "| level | teaches / adds | parts (grown at start + to grow) | flowers | spider base | flies : enemies | paths | web holds | result |",
             "|---|---|---|---|---|---|---|---|---|"]
    for n, L in enumerate(LEVELS, start=1):
        parts = L["parts"]
        grown = sum(1 for p in parts if p[1] == "grown")
        grow = len(parts) - grown
        flowers = sum(1 for p in parts if p[1] == "flower")
        f, e = L["spawn"]
        ratio = "flies only, spawned by the tutorial" if L.get("tutorial") == "TutorialManager2" else (
            "none (tutorial)" if L.get("tutorial") else (f"{f} : {e}" if e else "flies only"))
        lines.append(f"| {n} | {L['teaches']} | {grown} + {grow} | {flowers} | {'yes' if L.get('base') else '–'} | "
                     f"{ratio} | {len(L['paths'])} | {holding_time(n)} s | {L['result']} |")
    return "\n".join(lines) + "\n" + CURVE


def outputs():
    files = {}
    for n, L in enumerate(LEVELS, start=1):
        files[CONTENT / "scenes" / f"Level{n}.json"] = json.dumps(level_scene(n, L), indent=1) + "\n"
    files[CONTENT / "levels.md"] = levels_md()
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = ap.parse_args()
    files = outputs()
    if args.check:
        bad = [str(p.relative_to(ROOT)) for p, text in files.items()
               if not p.exists() or p.read_text(encoding="utf-8") != text]
        for b in bad:
            print(f"{b}: differs from what scripts/make_levels.py writes")
        return 1 if bad else 0
    for p, text in files.items():
        p.write_text(text, encoding="utf-8")
    print(f"wrote {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
