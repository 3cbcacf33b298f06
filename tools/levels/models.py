"""The art the courses are dressed in (data/models/course, props, skyline),
and how a model is fitted to a box of the course.

A piece's collider is a box of the course (tools/levels/course.py); its look
is one or more models scaled and placed so that their bounds fill that box,
so what a player sees and what they stand on agree. The bounds are read from
the .glb files themselves (their accessors' min/max through the node
transforms, X mirrored as the engine reads glTF), so an artist's new export
of a piece refits by itself when the tool runs again.
"""

import json
import math
import os
import struct

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "data")

# Animated pieces are skinned: their accessors hold the bind pose, which for
# these is not the box the piece is made to fill (lava's crust plates drift
# past its edge, the wind's streaks fly inside their volume). Their nominal
# boxes, as docs/assets.md gives them.
NOMINAL = {
    "course/lava_4x4": ((-2, -0.2, -2), (2, 0.0, 2)),
    "course/wind_zone": ((-2, 0, -4), (2, 3, 4)),
    "course/boost_pad": ((-1, 0, -1), (1, 0.15, 1)),
    "course/checkpoint_flag": ((-1.04, 0, -0.32), (0.3, 2.73, 0.32)),
    "course/checkpoint_arrow": ((-0.42, 0, -0.42), (0.42, 1.05, 0.42)),
    "props/enemy_bot": ((-0.88, 0, -0.55), (0.88, 2.06, 0.55)),
}

_cache = {}


def _node_matrix(n):
    if "matrix" in n:
        m = n["matrix"]
        return [[m[c * 4 + r] for c in range(4)] for r in range(4)]
    t = n.get("translation", [0, 0, 0])
    x, y, z, w = n.get("rotation", [0, 0, 0, 1])
    s = n.get("scale", [1, 1, 1])
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [[r[i][j] * s[j] for j in range(3)] + [t[i]] for i in range(3)] + [[0, 0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def bounds(name):
    """(lo, hi) of models/`name`.glb in the engine's axes (+X to the model's right)."""
    if name in NOMINAL:
        return NOMINAL[name]
    if name in _cache:
        return _cache[name]
    path = os.path.join(DATA, "models", name + ".glb")
    try:
        with open(path, "rb") as f:
            blob = f.read()
        if blob[:4] != b"glTF" or blob[16:20] != b"JSON":
            raise ValueError("not a binary glTF with its JSON chunk first")
        (length,) = struct.unpack("<I", blob[12:16])
        doc = json.loads(blob[20:20 + length])
    except (OSError, ValueError, struct.error) as e:
        raise SystemExit(f"make_levels: models/{name}.glb: {e}")
    lo, hi = [math.inf] * 3, [-math.inf] * 3

    def walk(i, parent):
        node = doc["nodes"][i]
        m = _mul(parent, _node_matrix(node))
        if "mesh" in node:
            for prim in doc["meshes"][node["mesh"]]["primitives"]:
                acc = doc["accessors"][prim["attributes"]["POSITION"]]
                for cx in (acc["min"][0], acc["max"][0]):
                    for cy in (acc["min"][1], acc["max"][1]):
                        for cz in (acc["min"][2], acc["max"][2]):
                            p = [cx, cy, cz]
                            if "skin" not in node:  # a skinned mesh's vertices are in the skeleton's space
                                p = [sum(m[r][k] * p[k] for k in range(3)) + m[r][3] for r in range(3)]
                            for k in range(3):
                                lo[k], hi[k] = min(lo[k], p[k]), max(hi[k], p[k])
        for c in node.get("children", []):
            walk(c, m)

    identity = [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)]
    try:
        for root in doc["scenes"][doc.get("scene", 0)]["nodes"]:
            walk(root, identity)
    except (KeyError, IndexError, TypeError) as e:
        raise SystemExit(f"make_levels: models/{name}.glb: its nodes or meshes cannot be read ({e!r})")
    if lo[0] == math.inf:
        raise SystemExit(f"make_levels: models/{name}.glb: it has no mesh to fit")
    # The engine reads glTF with X mirrored (a model's right hand on +X).
    lo[0], hi[0] = -hi[0], -lo[0]
    _cache[name] = (tuple(round(v, 4) for v in lo), tuple(round(v, 4) for v in hi))
    return _cache[name]


def _turned(lo, hi, yaw):
    """The bounds of a model turned `yaw` degrees about up (a multiple of 90)."""
    q = int(round(yaw / 90.0)) % 4
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    if q == 0:
        return (x0, y0, z0), (x1, y1, z1)
    if q == 1:  # +Z turns to +X, +X to -Z
        return (z0, y0, -x1), (z1, y1, -x0)
    if q == 2:
        return (-x1, y0, -z1), (-x0, y1, -z0)
    return (-z1, y0, x0), (-z0, y1, x1)


def fit(name, lo, hi, yaw=0, keep_y=False, **renderer_fields):
    """A child object (position relative to its parent, which is unscaled and unturned)
    drawing models/`name`.glb so that its bounds fill the box `lo`..`hi`, turned `yaw`
    degrees (a multiple of 90) about up. `keep_y`: the model keeps its own height and its
    top goes to the box's top (a scaffold's frame hanging below its deck)."""
    mlo, mhi = _turned(*bounds(name), yaw)
    scale_w = []
    for k in range(3):
        extent = mhi[k] - mlo[k]
        scale_w.append((hi[k] - lo[k]) / extent if extent > 1e-6 else 1.0)
    if keep_y:
        scale_w[1] = 1.0
    pos = [lo[k] - mlo[k] * scale_w[k] for k in range(3)]
    if keep_y:
        pos[1] = hi[1] - mhi[1]
    # The object's scale is in the model's own axes, applied before it turns.
    q = int(round(yaw / 90.0)) % 4
    scale = [scale_w[2], scale_w[1], scale_w[0]] if q % 2 else scale_w
    comp = {"type": "Renderer", "model": f"models/{name}.glb"}
    comp.update(renderer_fields)
    o = {"name": name.rsplit("/", 1)[-1], "position": [round(v, 4) for v in pos]}
    if q:
        o["rotation"] = [0, q * 90, 0]
    if any(abs(s - 1) > 1e-6 for s in scale):
        o["scale"] = [round(s, 4) for s in scale]
    o["components"] = [comp]
    return o


def tiles(lo, hi, size_x, size_z):
    """The box split into a grid of tiles near `size_x` × `size_z` in plan: [(lo, hi)]."""
    nx = max(1, int(round((hi[0] - lo[0]) / size_x)))
    nz = max(1, int(round((hi[2] - lo[2]) / size_z)))
    out = []
    for i in range(nx):
        for j in range(nz):
            x0 = lo[0] + (hi[0] - lo[0]) * i / nx
            x1 = lo[0] + (hi[0] - lo[0]) * (i + 1) / nx
            z0 = lo[2] + (hi[2] - lo[2]) * j / nz
            z1 = lo[2] + (hi[2] - lo[2]) * (j + 1) / nz
            out.append(((x0, lo[1], z0), (x1, hi[1], z1)))
    return out


ROOFTOPS = [("course/rooftop_4x4", 4, 4), ("course/rooftop_8x8", 8, 8), ("course/rooftop_6x12", 6, 12),
            ("course/rooftop_12x12", 12, 12)]


def rooftop_for(w, d):
    """The rooftop model (and its turn) whose plan is nearest `w` × `d` in shape and size."""
    best = None
    for name, mw, md in ROOFTOPS:
        for yaw, (a, b) in ((0, (mw, md)), (90, (md, mw))):
            cost = abs(math.log(w / a)) + abs(math.log(d / b))
            if best is None or cost < best[0] - 1e-9:
                best = (cost, name, yaw)
    return best[1], best[2]
