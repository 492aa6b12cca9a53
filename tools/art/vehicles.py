"""Vehicle models, one file per body kind: content/models/vehicles/<kind>.glb.

Run from the repository root (Debian packages blender and python3-numpy):

    blender -b --python tools/art/vehicles.py -- sports_car     # one body kind
    blender -b --python tools/art/vehicles.py -- all            # every kind, and the palette

Each file has the parts Body (painted faces: the material colour tints them), Trim (glass, lights,
bumpers, grille, interior), Driver (seated at the wheel) and Wheel (tyre and rim, centred on its
axle, which runs along x). Coordinates below are ours: metres, x right, y up, z forward, the
origin on the ground between the axles; the kit turns them into Blender's axes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402


at, sz = kit.at, kit.sz


# Proportions per body kind. wheel: radius, width; axle: front z, rear z, half track, axle height is
# the wheel radius; body: bottom, top (shoulder), length, width, nose drop; cabin: from z, to z,
# roof height, taper; extras name the kind's own pieces.
KINDS = {
    "sports_car": dict(wheel=(0.35, 0.28), axle=(1.35, -1.35, 0.85), body=(0.3, 0.95, 4.3, 1.86, 0.25),
                       cabin=(0.55, -1.2, 1.32, 0.75), extras=["spoiler"]),
    "police_car": dict(wheel=(0.36, 0.26), axle=(1.4, -1.35, 0.84), body=(0.32, 1.05, 4.6, 1.84, 0.12),
                       cabin=(0.75, -1.25, 1.6, 0.85), extras=["lightbar", "stripe"]),
    "race_car": dict(wheel=(0.36, 0.36), axle=(1.55, -1.45, 0.9), body=(0.12, 0.6, 4.5, 1.5, 0.3),
                     cabin=(0.2, -0.5, 0.95, 0.6), extras=["wing", "open_wheels", "nosecone"]),
    "pickup": dict(wheel=(0.42, 0.3), axle=(1.6, -1.55, 0.9), body=(0.45, 1.25, 5.0, 1.95, 0.1),
                   cabin=(0.9, -0.45, 1.95, 0.88), extras=["bed"]),
    "monster_truck": dict(wheel=(0.6, 0.5), axle=(1.45, -1.45, 1.05), body=(1.05, 1.9, 4.2, 2.05, 0.15),
                          cabin=(0.55, -0.8, 2.6, 0.85), extras=["rollbar", "exhausts", "springs"]),
    "buggy": dict(wheel=(0.42, 0.34), axle=(1.15, -1.1, 0.875), body=(0.45, 0.8, 3.3, 1.5, 0.2),
                  cabin=(0.6, -0.75, 1.95, 0.9), extras=["cage", "engine", "open_wheels"]),
    "bus": dict(wheel=(0.5, 0.32), axle=(3.2, -2.6, 1.0), body=(0.45, 3.0, 10.0, 2.5, 0.0),
                cabin=None, extras=["bus_windows"]),
    "tractor": dict(wheel=(0.5, 0.35), axle=(1.1, -0.9, 0.85), body=(0.7, 1.45, 3.2, 1.0, 0.15),
                    cabin=(-0.3, -1.3, 2.6, 1.0), extras=["big_rear", "exhausts_front", "open_wheels"]),
}


def wheel(radius, width):
    tyre = kit.colour(kit.cylinder(radius, width, rot=(0, 90, 0), vertices=20, bevel=radius * 0.18), "rubber", smooth=True)
    inner = kit.colour(kit.cylinder(radius * 0.62, width * 1.04, rot=(0, 90, 0), vertices=16), "rim")
    hub = kit.colour(kit.cylinder(radius * 0.18, width * 1.1, rot=(0, 90, 0), vertices=10), "chrome")
    spoke = kit.box((width * 0.9, radius * 0.1, radius * 0.5), loc=(0, 0, radius * 0.3))
    kit.radial_array(spoke, 5, "X")
    kit.colour(spoke, "chrome")
    # A ring of tread blocks, so the wheel shows that it turns.
    tread = kit.box((width * 0.8, radius * 0.12, radius * 0.06), loc=(0, 0, radius * 1.0))
    kit.radial_array(tread, 14, "X")
    kit.colour(tread, "trim")
    return kit.part("Wheel", [tyre, inner, hub, spoke, tread])


def arches(body, p):
    r, w = p["wheel"]
    fz, rz, track = p["axle"]
    for z in (fz, rz):
        cut = kit.cylinder(r * 1.18, p["body"][3] * 1.2, loc=at(0, r, z), rot=(0, 90, 0), vertices=20)
        kit.subtract(body, cut)


def driver(seat_z, seat_y):
    """The driver sits with the seat at height `seat_y`; the helmet tops out 0.93 m above it."""
    torso = kit.colour(kit.box(sz(0.42, 0.55, 0.28), loc=at(-0.0, seat_y + 0.3, seat_z), bevel=0.06), "shirt")
    head = kit.colour(kit.sphere(0.15, loc=at(0, seat_y + 0.72, seat_z + 0.02), subdivisions=2), "skin", smooth=True)
    helmet = kit.colour(kit.sphere(0.17, loc=at(0, seat_y + 0.78, seat_z - 0.02), scale=(1, 1, 0.75)), "helmet", smooth=True)
    arms = []
    for x in (-0.24, 0.24):
        a = kit.box(sz(0.1, 0.1, 0.45), loc=at(x, seat_y + 0.42, seat_z + 0.22), rot=(-20, 0, 0), bevel=0.03)
        arms.append(kit.colour(a, "shirt"))
    wheel_ring = kit.colour(kit.cylinder(0.17, 0.03, loc=at(0, seat_y + 0.45, seat_z + 0.45), rot=(60, 0, 0), vertices=14), "trim")
    return kit.part("Driver", [torso, head, helmet, wheel_ring] + arms)


def bpy_remove(obj):
    import bpy
    bpy.data.objects.remove(obj, do_unlink=True)


def build(kind):
    kit.reset()
    p = KINDS[kind]
    r, ww = p["wheel"]
    fz, rz, track = p["axle"]
    bottom, top, length, width, nose = p["body"]
    extras = p["extras"]
    paint, trim = [], []

    # Body: a bevelled, slightly subdivided block, nose and tail lowered, arches cut for the wheels.
    h = top - bottom
    body = kit.box(sz(width, h, length), loc=at(0, bottom + h / 2, 0), bevel=min(0.12, h * 0.2), segments=3)
    kit.colour(body, "paint")  # applies the bevel before the cuts
    for v in body.data.vertices:
        ez = -v.co.y
        if v.co.z > bottom + h * 0.5 and abs(ez) > length * 0.3:
            v.co.z -= nose * (abs(ez) - length * 0.3) / (length * 0.2)
    if "open_wheels" not in extras:
        arches(body, p)
    paint.append(kit.colour(body, "paint"))

    if p["cabin"]:
        cz0, cz1, roof, tp = p["cabin"]
        ch = roof - top
        cab = kit.box(sz(width * 0.86, ch, cz0 - cz1), loc=at(0, top + ch / 2 - 0.02, (cz0 + cz1) / 2), bevel=0.08, segments=2)
        kit.taper(cab, top_scale_x=0.88, top_scale_y=tp, shift_y=(cz0 - cz1) * 0.08)
        paint.append(kit.colour(cab, "paint"))
        if "cage" not in extras:
            # Window band: the cabin a little larger, cut to a band across the middle of its height.
            glass = kit.copy(cab, 1.03)
            band = kit.box(sz(width * 2, ch * 0.55, length), loc=at(0, top + ch * 0.52, 0))
            trim.append(kit.colour(kit.intersect(glass, band), "glass"))
        else:
            paint.pop()
            bpy_remove(cab)

    # Lights, bumpers, grille.
    front, back = length / 2, -length / 2
    ly = bottom + h * 0.55 - (nose * 0.6)
    for x in (-width * 0.33, width * 0.33):
        trim.append(kit.colour(kit.box(sz(width * 0.2, 0.12, 0.06), loc=at(x, ly, front - 0.01), bevel=0.02), "headlight"))
        trim.append(kit.colour(kit.box(sz(width * 0.18, 0.1, 0.06), loc=at(x, ly, back + 0.01), bevel=0.02), "taillight"))
    for z, s in ((front + 0.04, 1), (back - 0.04, -1)):
        trim.append(kit.colour(kit.box(sz(width * 1.02, 0.16, 0.16), loc=at(0, bottom + 0.08, z), bevel=0.05), "trim"))
    grille = kit.box(sz(0.04, 0.1, 0.03), loc=at(-width * 0.18, ly - 0.02, front + 0.01))
    kit.linear_array(grille, 7, (-width * 0.06, 0, 0))
    trim.append(kit.colour(grille, "chrome"))
    # Undertray so the car does not look hollow from low cameras.
    trim.append(kit.colour(kit.box(sz(width * 0.8, 0.05, length * 0.8), loc=at(0, bottom + 0.02, 0)), "trim"))

    if "spoiler" in extras:
        trim.append(kit.colour(kit.box(sz(width * 0.9, 0.05, 0.35), loc=at(0, top + 0.25, back + 0.3), bevel=0.02), "trim"))
        for x in (-0.5, 0.5):
            trim.append(kit.colour(kit.box(sz(0.06, 0.25, 0.1), loc=at(x, top + 0.12, back + 0.3)), "trim"))
    if "stripe" in extras:
        s = kit.box(sz(width * 1.005, 0.14, length * 0.6), loc=at(0, bottom + h * 0.55, -0.2))
        trim.append(kit.colour(s, "white"))
    if "lightbar" in extras:
        roof = p["cabin"][2]
        trim.append(kit.colour(kit.box(sz(0.5, 0.1, 0.25), loc=at(-0.26, roof + 0.03, -0.25), bevel=0.03), "siren_blue"))
        trim.append(kit.colour(kit.box(sz(0.5, 0.1, 0.25), loc=at(0.26, roof + 0.03, -0.25), bevel=0.03), "siren_red"))
    if "wing" in extras:
        trim.append(kit.colour(kit.box(sz(width * 1.1, 0.06, 0.5), loc=at(0, top + 0.45, back + 0.2), bevel=0.02), "paint_shade"))
        for x in (-0.4, 0.4):
            trim.append(kit.colour(kit.box(sz(0.05, 0.45, 0.3), loc=at(x, top + 0.22, back + 0.25)), "trim"))
        trim.append(kit.colour(kit.box(sz(width * 1.2, 0.05, 0.4), loc=at(0, bottom + 0.05, front + 0.2)), "trim"))
    if "nosecone" in extras:
        nc = kit.cone(0.35, 0.12, 1.0, loc=at(0, bottom + 0.3, front + 0.3), rot=(90, 0, 0), vertices=10)
        paint.append(kit.colour(nc, "paint"))
    if "bed" in extras:
        cz1 = p["cabin"][1]
        bed_len = cz1 - back - 0.1
        inner = kit.box(sz(width * 0.86, 0.6, bed_len), loc=at(0, top + 0.05, back + bed_len / 2 + 0.05))
        trim.append(kit.colour(inner, "trim"))
    if "rollbar" in extras:
        bar = kit.box(sz(width * 0.9, 0.1, 0.1), loc=at(0, p["cabin"][2] + 0.15, back + 0.6), bevel=0.03)
        trim.append(kit.colour(bar, "chrome"))
        for x in (-width * 0.42, width * 0.42):
            trim.append(kit.colour(kit.box(sz(0.1, 0.8, 0.1), loc=at(x, p["cabin"][2] - 0.25, back + 0.6)), "chrome"))
    if "exhausts" in extras:
        for x in (-width * 0.47, width * 0.47):
            trim.append(kit.colour(kit.cylinder(0.08, 0.9, loc=at(x, top + 0.35, -0.9), vertices=10), "chrome"))
    if "springs" in extras:
        for z in (fz, rz):
            for x in (-track * 0.7, track * 0.7):
                trim.append(kit.colour(kit.cylinder(0.09, bottom - r * 0.6, loc=at(x, (bottom + r) / 2 + 0.1, z), vertices=8), "siren_red"))
    if "cage" in extras:
        cz0, cz1, roof, _ = p["cabin"]
        for x in (-width * 0.45, width * 0.45):
            for z, tilt in ((cz0, -18), (cz1, 0)):
                trim.append(kit.colour(kit.box(sz(0.07, roof - top, 0.07), loc=at(x, (roof + top) / 2, z), rot=(tilt, 0, 0)), "trim"))
        trim.append(kit.colour(kit.box(sz(width * 0.95, 0.07, cz0 - cz1), loc=at(0, roof, (cz0 + cz1) / 2)), "trim"))
        trim.append(kit.colour(kit.box(sz(0.6, 0.45, 0.5), loc=at(0, top + 0.2, -0.2), bevel=0.05), "seat"))
    if "engine" in extras:
        trim.append(kit.colour(kit.box(sz(0.9, 0.5, 0.7), loc=at(0, top + 0.15, back + 0.45), bevel=0.05), "metal"))
    if "bus_windows" in extras:
        win = kit.box(sz(width * 1.01, 0.9, 0.9), loc=at(0, top - 0.75, front - 1.6))
        kit.linear_array(win, 7, (0, 1.2, 0))
        trim.append(kit.colour(win, "glass"))
        trim.append(kit.colour(kit.box(sz(width * 0.9, 1.1, 0.06), loc=at(0, top - 0.8, front + 0.01)), "glass"))
        trim.append(kit.colour(kit.box(sz(0.06, 2.0, 0.9), loc=at(width * 0.505, bottom + 1.2, front - 0.8)), "glass"))
    if "exhausts_front" in extras:
        trim.append(kit.colour(kit.cylinder(0.06, 1.0, loc=at(0.3, top + 0.45, front - 0.6), vertices=8), "trim"))

    if p["cabin"] and "bus_windows" not in extras:
        cz0, cz1, roof, _ = p["cabin"]
        seat_z = cz1 + (cz0 - cz1) * 0.45
        driver(seat_z, roof - 0.95)
    else:
        driver(front - 1.2, top - 1.6)

    kit.part("Body", paint)
    kit.part("Trim", trim)
    wheel(r, ww)
    kit.export(os.path.join("models", "vehicles", kind + ".glb"))


def main():
    names = kit.args() or ["all"]
    if names == ["all"]:
        names = list(KINDS)
        kit.write_palette()
    for n in names:
        if n not in KINDS:
            sys.exit("unknown body kind " + n + "; one of: " + ", ".join(KINDS))
        build(n)


main()
