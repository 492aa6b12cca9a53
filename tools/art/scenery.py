"""Scenery and landscape models: content/models/scenery.glb.

Run from the repository root (Debian packages blender and python3-numpy):

    blender -b --python tools/art/scenery.py

Parts, each standing on its origin on the ground (ours: metres, x right, y up, z forward):
Tree, Pine, PineSnow, Bush, Rock, Cactus, House, Tower, Fence (a 4 m run along z), Sign, Cone,
Hill (a 60 m mound painted white, tinted by its material per theme), Mountain (a 240 m snow-capped
peak for the backdrop) and Dune.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

at, sz = kit.at, kit.sz


def tree():
    trunk = kit.colour(kit.cylinder(0.22, 2.2, loc=at(0, 1.1, 0), vertices=7), "bark")
    crowns = []
    for i, (x, y, z, r, c) in enumerate(((0, 3.0, 0, 1.5, "leaf"), (0.6, 3.8, 0.3, 1.0, "leaf_dark"), (-0.5, 3.6, -0.4, 1.1, "leaf"))):
        s = kit.jitter(kit.sphere(r, loc=at(x, y, z), subdivisions=1), r * 0.12, 10 + i)
        crowns.append(kit.colour(s, c))
    return kit.part("Tree", [trunk] + crowns)


def pine(name, snow):
    trunk = kit.colour(kit.cylinder(0.2, 1.6, loc=at(0, 0.8, 0), vertices=6), "bark")
    parts = [trunk]
    for i, (y, r, h) in enumerate(((1.6, 1.7, 2.4), (3.0, 1.3, 2.0), (4.2, 0.85, 1.8))):
        parts.append(kit.colour(kit.cone(r, 0.0, h, loc=at(0, y + h / 2, 0), vertices=8), "leaf_dark"))
        if snow:
            parts.append(kit.colour(kit.cone(r * 0.55, 0.0, h * 0.5, loc=at(0, y + h * 0.78, 0), vertices=8), "snow"))
    return kit.part(name, parts)


def bush():
    a = kit.colour(kit.jitter(kit.sphere(0.8, loc=at(0, 0.5, 0), scale=(1.3, 1, 0.8), subdivisions=1), 0.1, 3), "leaf")
    b = kit.colour(kit.jitter(kit.sphere(0.6, loc=at(0.7, 0.4, 0.2), subdivisions=1), 0.08, 4), "leaf_dark")
    return kit.part("Bush", [a, b])


def rock():
    a = kit.colour(kit.jitter(kit.sphere(1.0, loc=at(0, 0.5, 0), scale=(1.4, 1.1, 0.8), subdivisions=1), 0.25, 5), "rock")
    b = kit.colour(kit.jitter(kit.sphere(0.6, loc=at(1.0, 0.3, 0.4), subdivisions=1), 0.15, 6), "rock_dark")
    return kit.part("Rock", [a, b])


def cactus():
    body = kit.colour(kit.cylinder(0.35, 3.2, loc=at(0, 1.6, 0), vertices=8, bevel=0.1), "cactus")
    arm1 = kit.colour(kit.cylinder(0.22, 1.2, loc=at(0.75, 2.0, 0), vertices=8), "cactus")
    join1 = kit.colour(kit.cylinder(0.2, 0.6, loc=at(0.45, 1.5, 0), rot=(0, 90, 0), vertices=8), "cactus")
    arm2 = kit.colour(kit.cylinder(0.2, 0.9, loc=at(-0.7, 2.4, 0), vertices=8), "cactus")
    join2 = kit.colour(kit.cylinder(0.18, 0.5, loc=at(-0.4, 2.0, 0), rot=(0, 90, 0), vertices=8), "cactus")
    return kit.part("Cactus", [body, arm1, join1, arm2, join2])


def house():
    walls = kit.colour(kit.box(sz(6, 3.2, 5), loc=at(0, 1.6, 0), bevel=0.05), "wall")
    roof = kit.taper(kit.box(sz(6.8, 2.0, 5.6), loc=at(0, 3.2 + 1.0, 0)), top_scale_x=0.02)
    roof = kit.colour(roof, "roof")
    win = kit.box(sz(0.9, 0.9, 0.08), loc=at(-1.8, 1.8, 2.52))
    kit.linear_array(win, 3, (1.8, 0, 0))
    win = kit.colour(win, "window")
    door = kit.colour(kit.box(sz(1.0, 2.0, 0.1), loc=at(0, 1.0, 2.52)), "wood")
    chimney = kit.colour(kit.box(sz(0.6, 1.6, 0.6), loc=at(1.8, 4.6, -1.0)), "roof")
    return kit.part("House", [walls, roof, win, door, chimney])


def tower():
    body = kit.colour(kit.box(sz(10, 24, 10), loc=at(0, 12, 0), bevel=0.1), "wall")
    rows = []
    for floor in range(6):
        y = 3.0 + floor * 3.4
        for k in range(4):
            o = -3.0 + k * 2.0
            for x, z, sx, szz in ((o, 5.05, 1.4, 0.1), (o, -5.05, 1.4, 0.1), (5.05, o, 0.1, 1.4), (-5.05, o, 0.1, 1.4)):
                rows.append(kit.colour(kit.box(sz(sx, 1.6, szz), loc=at(x, y, z)), "window"))
    top = kit.colour(kit.box(sz(10.4, 0.6, 10.4), loc=at(0, 24.2, 0)), "metal")
    return kit.part("Tower", [body, top] + rows)


def fence():
    posts = kit.box(sz(0.15, 1.2, 0.15), loc=at(0, 0.6, -2))
    kit.linear_array(posts, 3, (0, -2.0, 0))
    posts = kit.colour(posts, "wood")
    rails = [kit.colour(kit.box(sz(0.08, 0.15, 4.0), loc=at(0, y, 0)), "white") for y in (0.45, 0.95)]
    return kit.part("Fence", [posts] + rails)


def sign():
    posts = [kit.colour(kit.cylinder(0.08, 3.0, loc=at(x, 1.5, 0), vertices=6), "metal") for x in (-1.2, 1.2)]
    board = kit.colour(kit.box(sz(3.2, 1.6, 0.12), loc=at(0, 3.0, 0), bevel=0.04), "sign_blue")
    arrow = kit.colour(kit.box(sz(1.6, 0.3, 0.14), loc=at(-0.2, 3.0, 0)), "white")
    head = kit.colour(kit.cylinder(0.5, 0.14, loc=at(0.75, 3.0, 0), rot=(90, 0, 0), vertices=3), "white")
    return kit.part("Sign", posts + [board, arrow, head])


def cone():
    base = kit.colour(kit.box(sz(0.5, 0.06, 0.5), loc=at(0, 0.03, 0), bevel=0.02), "trim")
    body = kit.colour(kit.cone(0.2, 0.04, 0.7, loc=at(0, 0.41, 0), vertices=12), "cone")
    band = kit.colour(kit.cone(0.135, 0.1, 0.12, loc=at(0, 0.46, 0), vertices=12), "white")
    band.scale = (1.05, 1.05, 1)
    return kit.part("Cone", [base, body, band])


def hill():
    h = kit.sphere(30, loc=at(0, -4, 0), scale=(1, 1, 0.45), subdivisions=3)
    kit.jitter(h, 1.6, 21)
    return kit.part("Hill", [kit.colour(h, "paint")])


def dune():
    h = kit.sphere(25, loc=at(0, -3, 0), scale=(1.6, 0.9, 0.3), subdivisions=3)
    kit.jitter(h, 0.8, 22)
    return kit.part("Dune", [kit.colour(h, "sand")])


def mountain():
    body = kit.jitter(kit.cone(120, 8, 150, loc=at(0, 75, 0), vertices=9), 6, 31)
    body = kit.colour(body, "rock_dark")
    cap = kit.jitter(kit.cone(40, 2, 52, loc=at(0, 128, 0), vertices=9), 2, 32)
    cap = kit.colour(cap, "snow")
    return kit.part("Mountain", [body, cap])


def main():
    kit.reset()
    tree()
    pine("Pine", False)
    pine("PineSnow", True)
    bush()
    rock()
    cactus()
    house()
    tower()
    fence()
    sign()
    cone()
    hill()
    dune()
    mountain()
    # Keep the parts apart in the file; each is exported in its own frame.
    kit.export(os.path.join("models", "scenery.glb"))


main()
