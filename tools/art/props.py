"""Course props: content/models/props.glb.

Run from the repository root (Debian packages blender and python3-numpy):

    blender -b --python tools/art/props.py

Parts (ours: metres, x right, y up, z forward), placed where the course templates expect them:
Hoop (pole, backboard, ring, net), Ball, Dinosaur, Toilet (finish bodies, each standing over the
road with its front at +z); HeliBody, HeliRotor (centred on its hub, turning about y), HeliTail
(centred on its hub, turning about x); the pedestrian's bones Hips, Torso, Head, ArmLeft, ArmRight,
LegLeft, LegRight (each hangs from its joint at the origin); Chevron and SpeedArrow (flat marks,
pointing +z, 2 m long, for ramp and speed-section surfaces).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

at, sz = kit.at, kit.sz


def hoop():
    pole = kit.colour(kit.cylinder(0.45, 12, loc=at(0, 6, 6), vertices=12, bevel=0.05), "metal")
    arm = kit.colour(kit.box(sz(0.5, 0.5, 1.2), loc=at(0, 10.5, 5.7)), "metal")
    board = kit.colour(kit.box(sz(7, 4.5, 0.3), loc=at(0, 10.5, 5.2), bevel=0.08), "board")
    square = kit.colour(kit.box(sz(2.4, 1.8, 0.34), loc=at(0, 9.8, 5.2)), "red")
    inner = kit.colour(kit.box(sz(2.0, 1.4, 0.38), loc=at(0, 9.8, 5.2)), "board")
    ring = kit.cylinder(2.2, 0.22, loc=at(0, 9, 2.5), vertices=20)
    hole = kit.cylinder(1.95, 0.5, loc=at(0, 9, 2.5), vertices=20)
    ring = kit.colour(kit.subtract(ring, hole), "orange")
    net = kit.cone(2.1, 1.3, 2.2, loc=at(0, 7.8, 2.5), vertices=12)
    inside = kit.cone(2.0, 1.2, 2.4, loc=at(0, 7.8, 2.5), vertices=12)
    net = kit.colour(kit.subtract(net, inside), "net")
    return kit.part("Hoop", [pole, arm, board, square, inner, ring, net])


def ball():
    b = kit.colour(kit.sphere(1.2, subdivisions=2), "orange", smooth=True)
    seam = kit.cylinder(1.22, 0.08, vertices=24)
    seam2 = kit.cylinder(1.22, 0.08, rot=(90, 0, 0), vertices=24)
    return kit.part("Ball", [b, kit.colour(seam, "black"), kit.colour(seam2, "black")])


def dinosaur():
    body = kit.colour(kit.jitter(kit.sphere(3.2, loc=at(0, 5, 2), scale=(1.5, 0.9, 1.0), subdivisions=2), 0.15, 41), "dino")
    belly = kit.colour(kit.sphere(2.6, loc=at(0.4, 4.4, 2.9), scale=(1.4, 0.6, 0.8), subdivisions=2), "dino_belly")
    neck = kit.colour(kit.cylinder(1.0, 4.5, loc=at(4.4, 8, 2), rot=(0, -35, 0), vertices=10), "dino")
    head = kit.colour(kit.box(sz(3.0, 1.5, 1.8), loc=at(6.4, 10.6, 2), bevel=0.35, segments=3), "dino")
    jaw = kit.colour(kit.box(sz(2.4, 0.5, 1.5), loc=at(6.6, 9.7, 2), bevel=0.2), "dino_belly")
    teeth = kit.box(sz(0.15, 0.3, 0.15), loc=at(5.6, 10.0, 2.75))
    kit.linear_array(teeth, 6, (-0.4, 0, 0))
    teeth = kit.colour(teeth, "teeth")
    eyes = [kit.colour(kit.sphere(0.22, loc=at(6.6, 11.2, z), subdivisions=1), "eye") for z in (1.15, 2.85)]
    tail = kit.colour(kit.cone(1.6, 0.2, 7, loc=at(-7.2, 4.5, 2), rot=(0, -80, 0), vertices=10), "dino")
    spikes = kit.cone(0.5, 0.0, 0.9, loc=at(-1.5, 8.0, 2), vertices=4)
    kit.linear_array(spikes, 5, (-1.3, 0, -0.25))
    spikes = kit.colour(spikes, "dino_belly")
    legs = [kit.colour(kit.cylinder(0.75, 3.4, loc=at(x, 1.7, z), vertices=10), "dino")
            for x in (2.5, -2.5) for z in (1, 3)]
    feet = [kit.colour(kit.box(sz(1.8, 0.4, 1.2), loc=at(x + 0.3, 0.2, z), bevel=0.1), "dino_belly")
            for x in (2.5, -2.5) for z in (1, 3)]
    return kit.part("Dinosaur", [body, belly, neck, head, jaw, teeth, tail, spikes] + eyes + legs + feet)


def toilet():
    bowl = kit.cylinder(3, 3.6, loc=at(0, 2, 2.5), vertices=20)
    bowl.scale = (1, 1.25, 1)
    bowl = kit.colour(kit.taper(bowl, 1.0, 1.0), "porcelain")
    base = kit.colour(kit.cylinder(2.2, 0.6, loc=at(0, 0.3, 2.5), vertices=16), "porcelain")
    seat = kit.cylinder(3.1, 0.35, loc=at(0, 4.0, 2.5), vertices=20)
    hole = kit.cylinder(2.2, 1.0, loc=at(0, 4.0, 2.5), vertices=20)
    seat = kit.colour(kit.subtract(seat, hole), "wood")
    water = kit.colour(kit.cylinder(2.2, 0.1, loc=at(0, 3.7, 2.5), vertices=20), "window")
    tank = kit.colour(kit.box(sz(5, 5, 1.8), loc=at(0, 5.5, 5.8), bevel=0.3, segments=3), "porcelain")
    lid = kit.colour(kit.box(sz(5.3, 0.3, 2.1), loc=at(0, 8.1, 5.8), bevel=0.1), "porcelain")
    handle = kit.colour(kit.box(sz(1, 0.25, 0.25), loc=at(2, 7.4, 4.8), bevel=0.05), "chrome")
    return kit.part("Toilet", [bowl, base, seat, water, tank, lid, handle])


def helicopter():
    cabin = kit.colour(kit.sphere(1.6, loc=at(0, 0, 0.3), scale=(0.85, 0.8, 1.4), subdivisions=2), "heli")
    glass = kit.colour(kit.sphere(1.3, loc=at(0, 0.25, 1.2), scale=(0.8, 0.7, 0.9), subdivisions=2), "glass")
    boom = kit.colour(kit.cone(0.5, 0.2, 4.5, loc=at(0, 0.3, -3.6), rot=(90, 0, 0), vertices=8), "heli")
    fin = kit.colour(kit.box(sz(0.12, 1.4, 0.8), loc=at(0, 1.0, -5.6), bevel=0.03), "heli")
    mast = kit.colour(kit.cylinder(0.16, 0.5, loc=at(0, 1.3, 0), vertices=8), "metal")
    skids = [kit.colour(kit.box(sz(0.12, 0.12, 3.6), loc=at(x, -1.5, 0), bevel=0.04), "metal") for x in (-0.9, 0.9)]
    struts = [kit.colour(kit.box(sz(0.08, 0.9, 0.08), loc=at(x * 0.9, -1.05, z)), "metal") for x in (-1, 1) for z in (-0.8, 0.9)]
    kit.part("HeliBody", [cabin, glass, boom, fin, mast] + skids + struts)
    blade = kit.box(sz(0.35, 0.06, 5.2), loc=at(0, 0, 2.6))
    kit.radial_array(blade, 2, "Z")
    hub = kit.colour(kit.cylinder(0.3, 0.25, vertices=8), "metal")
    kit.part("HeliRotor", [kit.colour(blade, "trim"), hub])
    tblade = kit.box(sz(0.05, 0.9, 0.15), loc=at(0, 0.45, 0))
    kit.radial_array(tblade, 2, "Y")
    kit.part("HeliTail", [kit.colour(tblade, "trim")])


def pedestrian():
    kit.part("Hips", [kit.colour(kit.box(sz(0.36, 0.22, 0.22), loc=at(0, 0, 0), bevel=0.04), "trousers")])
    kit.part("Torso", [kit.colour(kit.box(sz(0.42, 0.55, 0.24), loc=at(0, 0.28, 0), bevel=0.06), "shirt")])
    head = kit.colour(kit.sphere(0.14, loc=at(0, 0.14, 0), subdivisions=2), "skin", smooth=True)
    hair = kit.colour(kit.sphere(0.15, loc=at(0, 0.2, -0.02), scale=(1, 1, 0.6), subdivisions=1), "hair")
    kit.part("Head", [head, hair])
    for name, x in (("ArmLeft", -1), ("ArmRight", 1)):
        arm = kit.colour(kit.box(sz(0.1, 0.55, 0.11), loc=at(0, -0.27, 0), bevel=0.03), "shirt")
        hand = kit.colour(kit.sphere(0.06, loc=at(0, -0.58, 0), subdivisions=1), "skin")
        kit.part(name, [arm, hand])
    for name in ("LegLeft", "LegRight"):
        leg = kit.colour(kit.box(sz(0.14, 0.78, 0.15), loc=at(0, -0.39, 0), bevel=0.03), "trousers")
        shoe = kit.colour(kit.box(sz(0.14, 0.08, 0.26), loc=at(0, -0.8, 0.05), bevel=0.02), "trim")
        kit.part(name, [leg, shoe])


def marks():
    a = kit.box(sz(0.5, 0.04, 1.6), loc=at(-0.5, 0.02, 0), rot=(0, 0, -35))
    b = kit.box(sz(0.5, 0.04, 1.6), loc=at(0.5, 0.02, 0), rot=(0, 0, 35))
    kit.part("Chevron", [kit.colour(a, "sign_yellow"), kit.colour(b, "sign_yellow")])
    shaft = kit.box(sz(0.5, 0.04, 1.2), loc=at(0, 0.02, -0.4))
    head = kit.cylinder(0.8, 0.04, loc=at(0, 0.02, 0.55), vertices=3)
    head.rotation_euler = (0, 0, 3.14159 / 2)
    kit.part("SpeedArrow", [kit.colour(shaft, "white"), kit.colour(head, "white")])


def main():
    kit.reset()
    hoop()
    ball()
    dinosaur()
    toilet()
    helicopter()
    pedestrian()
    marks()
    kit.export(os.path.join("models", "props.glb"))


main()
