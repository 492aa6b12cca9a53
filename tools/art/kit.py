"""Shared helpers of the art scripts: the colour palette, shape builders and the glTF export.

Every model colours its faces by pointing their texture coordinates at one cell of the palette
texture (content/models/palette.png), so a whole model part draws with one material and a
colour variant is the material colour multiplying the white "paint" cells.

Not run on its own; the model scripts import it (see vehicles.py, scenery.py, props.py).
"""
import math
import os
import struct
import sys
import zlib

import bpy
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

# name -> linear-ish sRGB colour. Order is the cell order; append only, or every model must be
# regenerated.
PALETTE = [
    ("paint", (1.0, 1.0, 1.0)),
    ("paint_shade", (0.72, 0.72, 0.72)),
    ("glass", (0.16, 0.22, 0.32)),
    ("chrome", (0.85, 0.86, 0.88)),
    ("trim", (0.09, 0.09, 0.1)),
    ("rubber", (0.06, 0.06, 0.065)),
    ("rim", (0.72, 0.73, 0.76)),
    ("headlight", (1.0, 0.98, 0.86)),
    ("taillight", (0.85, 0.08, 0.06)),
    ("indicator", (1.0, 0.55, 0.05)),
    ("skin", (0.93, 0.72, 0.58)),
    ("shirt", (0.2, 0.45, 0.85)),
    ("trousers", (0.18, 0.2, 0.28)),
    ("hair", (0.25, 0.16, 0.1)),
    ("helmet", (0.95, 0.95, 0.95)),
    ("siren_blue", (0.1, 0.3, 1.0)),
    ("siren_red", (1.0, 0.1, 0.1)),
    ("bark", (0.36, 0.24, 0.15)),
    ("leaf", (0.22, 0.55, 0.2)),
    ("leaf_dark", (0.13, 0.4, 0.18)),
    ("rock", (0.5, 0.49, 0.47)),
    ("rock_dark", (0.36, 0.35, 0.34)),
    ("wall", (0.88, 0.82, 0.7)),
    ("roof", (0.65, 0.22, 0.16)),
    ("window", (0.5, 0.7, 0.85)),
    ("wood", (0.62, 0.44, 0.26)),
    ("cone", (1.0, 0.42, 0.05)),
    ("white", (0.97, 0.97, 0.97)),
    ("sign_blue", (0.1, 0.35, 0.75)),
    ("sign_yellow", (1.0, 0.8, 0.1)),
    ("metal", (0.45, 0.47, 0.5)),
    ("orange", (1.0, 0.5, 0.1)),
    ("dino", (0.35, 0.62, 0.25)),
    ("dino_belly", (0.85, 0.8, 0.45)),
    ("porcelain", (0.96, 0.96, 0.98)),
    ("net", (0.95, 0.95, 0.95)),
    ("board", (0.9, 0.9, 0.92)),
    ("heli", (0.92, 0.75, 0.1)),
    ("snow", (0.95, 0.97, 1.0)),
    ("sand", (0.85, 0.72, 0.48)),
    ("cactus", (0.3, 0.55, 0.3)),
    ("black", (0.02, 0.02, 0.02)),
    ("seat", (0.3, 0.12, 0.1)),
    ("tractor_green", (0.15, 0.5, 0.18)),
    ("yellow", (1.0, 0.85, 0.1)),
    ("red", (0.85, 0.12, 0.1)),
    ("eye", (0.05, 0.05, 0.05)),
    ("teeth", (1.0, 1.0, 0.95)),
]
CELLS = 8          # cells per side
CELL_PX = 8        # pixels per cell side
INDEX = {name: i for i, (name, _) in enumerate(PALETTE)}


def cell_uv(name):
    """Texture coordinate of the centre of a palette cell (glTF convention, v downward)."""
    i = INDEX[name]
    cx, cy = i % CELLS, i // CELLS
    return ((cx + 0.5) / CELLS, (cy + 0.5) / CELLS)


def write_palette():
    size = CELLS * CELL_PX
    img = np.zeros((size, size, 4), dtype=np.uint8)
    img[:, :, 3] = 255
    for i, (_, c) in enumerate(PALETTE):
        cx, cy = i % CELLS, i // CELLS
        img[cy * CELL_PX:(cy + 1) * CELL_PX, cx * CELL_PX:(cx + 1) * CELL_PX, :3] = [round(v * 255) for v in c]
    raw = b"".join(b"\x00" + img[y].tobytes() for y in range(size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path = os.path.join(CONTENT, "models", "palette.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def at(x, y, z):
    """Our coordinates (x right, y up, z forward) as a Blender location: the export turns Blender's
    z-up axes into the file's y-up ones and the loader mirrors x, so forward is Blender's -y."""
    return (-x, -z, y)


def sz(x, y, z):
    """Our extents (across, up, along) as Blender's."""
    return (x, z, y)


def jitter(obj, amount, seed):
    """Moves every vertex by up to `amount` metres, the same way for the same seed (rocks, hills)."""
    rng = np.random.default_rng(seed)
    for v in obj.data.vertices:
        v.co.x += rng.uniform(-amount, amount)
        v.co.y += rng.uniform(-amount, amount)
        v.co.z += rng.uniform(-amount, amount)
    return obj


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def _select_only(obj):
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj


def colour(obj, name, smooth=False):
    """Applies every modifier of `obj` and points all its faces at palette cell `name`."""
    _select_only(obj)
    for m in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)
    mesh = obj.data
    if not mesh.uv_layers:
        mesh.uv_layers.new(name="UV")
    u, v = cell_uv(name)
    uv = mesh.uv_layers.active.data
    coords = np.tile(np.array([u, 1.0 - v], dtype=np.float32), len(uv))
    uv.foreach_set("uv", coords)
    for p in mesh.polygons:
        p.use_smooth = smooth
    if smooth:
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(40)
    return obj


def box(size, loc=(0, 0, 0), rot=(0, 0, 0), bevel=0.0, segments=2):
    """A box of `size` (x, y, z in Blender axes: x right, y back, z up) centred at `loc`."""
    bpy.ops.mesh.primitive_cube_add(size=1, location=loc, rotation=[math.radians(a) for a in rot])
    o = bpy.context.active_object
    o.scale = size
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    if bevel > 0:
        m = o.modifiers.new("bevel", "BEVEL")
        m.width = bevel
        m.segments = segments
        m.limit_method = "ANGLE"
    return o


def cylinder(radius, depth, loc=(0, 0, 0), rot=(0, 0, 0), vertices=16, bevel=0.0):
    bpy.ops.mesh.primitive_cylinder_add(radius=radius, depth=depth, vertices=vertices, location=loc,
                                        rotation=[math.radians(a) for a in rot])
    o = bpy.context.active_object
    if bevel > 0:
        m = o.modifiers.new("bevel", "BEVEL")
        m.width = bevel
        m.segments = 2
        m.limit_method = "ANGLE"
    return o


def cone(r1, r2, depth, loc=(0, 0, 0), rot=(0, 0, 0), vertices=12):
    bpy.ops.mesh.primitive_cone_add(radius1=r1, radius2=r2, depth=depth, vertices=vertices, location=loc,
                                    rotation=[math.radians(a) for a in rot])
    return bpy.context.active_object


def sphere(radius, loc=(0, 0, 0), scale=(1, 1, 1), subdivisions=2):
    bpy.ops.mesh.primitive_ico_sphere_add(radius=radius, subdivisions=subdivisions, location=loc)
    o = bpy.context.active_object
    o.scale = scale
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    return o


def taper(obj, top_scale_x=1.0, top_scale_y=1.0, shift_y=0.0):
    """Narrows the upper half of a mesh (cabins, roofs): vertices above the centre are scaled."""
    zs = [v.co.z for v in obj.data.vertices]
    mid = (max(zs) + min(zs)) / 2
    for v in obj.data.vertices:
        if v.co.z > mid:
            v.co.x *= top_scale_x
            v.co.y = v.co.y * top_scale_y + shift_y
    return obj


def subtract(target, cutter):
    """Boolean difference; the cutter is removed."""
    m = target.modifiers.new("cut", "BOOLEAN")
    m.operation = "DIFFERENCE"
    m.object = cutter
    m.solver = "EXACT"
    _select_only(target)
    bpy.ops.object.modifier_apply(modifier=m.name)
    bpy.data.objects.remove(cutter, do_unlink=True)
    return target


def intersect(target, cutter):
    """Boolean intersection; the cutter is removed."""
    m = target.modifiers.new("keep", "BOOLEAN")
    m.operation = "INTERSECT"
    m.object = cutter
    m.solver = "EXACT"
    _select_only(target)
    bpy.ops.object.modifier_apply(modifier=m.name)
    bpy.data.objects.remove(cutter, do_unlink=True)
    return target


def copy(obj, scale=1.0):
    """A copy of `obj` scaled about its own bounding-box centre."""
    _select_only(obj)
    bpy.ops.object.duplicate()
    c = bpy.context.active_object
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    vs = c.data.vertices
    mid = [sum(v.co[i] for v in vs) / len(vs) for i in range(3)]
    for v in vs:
        for i in range(3):
            v.co[i] = mid[i] + (v.co[i] - mid[i]) * scale
    return c


def radial_array(obj, count, axis="X"):
    """Repeats `obj` `count` times around the origin about `axis` with an array modifier."""
    _select_only(obj)
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    bpy.ops.object.empty_add(location=(0, 0, 0))
    pivot = bpy.context.active_object
    angle = 2 * math.pi / count
    pivot.rotation_euler = {"X": (angle, 0, 0), "Y": (0, angle, 0), "Z": (0, 0, angle)}[axis]
    m = obj.modifiers.new("ring", "ARRAY")
    m.count = count
    m.use_relative_offset = False
    m.use_object_offset = True
    m.offset_object = pivot
    _select_only(obj)
    bpy.ops.object.modifier_apply(modifier=m.name)
    bpy.data.objects.remove(pivot, do_unlink=True)
    return obj


def linear_array(obj, count, offset):
    m = obj.modifiers.new("row", "ARRAY")
    m.count = count
    m.use_relative_offset = False
    m.use_constant_offset = True
    m.constant_offset_displace = offset
    return obj


def part(name, objects):
    """Joins coloured objects into one named part (one node of the exported file)."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    if len(objects) > 1:
        bpy.ops.object.join()
    o = bpy.context.active_object
    o.name = name
    o.data.name = name
    return o


def export(relative):
    """Writes every object of the scene as a glTF binary file under content/."""
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_yup=True,
                              export_texcoords=True, export_normals=True, export_materials="NONE",
                              export_colors=False, export_cameras=False, export_lights=False)
    print("wrote", path)


def args():
    """Arguments after `--` on the Blender command line."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
