# Builds the pieces a course is made of, the props, the skyline and the
# weapons, each a .glb under data/models/ (textures embedded, their PNG
# sources written to data/textures/).
#
#   blender -b --factory-startup --python tools/art/course.py -- DATA_DIR [NAME...] [--preview DIR]
#
# DATA_DIR is the repository's data/. Built in Blender's axes (Z up, the
# piece's front towards -Y, which glTF and the engine call +Z); bases at the
# origin unless a piece's note says otherwise.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import textures  # noqa: E402
from artlib import MeshBuilder, material  # noqa: E402

FPS = 20


class Kit:
    """The shared materials of one file, made on first use."""

    def __init__(self, tex_paths):
        self.tex = tex_paths
        self.made = {}

    def img(self, name):
        return artlib.load_image(self.tex[name])

    def get(self, name):
        if name not in self.made:
            self.made[name] = self._make(name)
        return self.made[name]

    def _make(self, n):
        t = self.img
        table = {
            "Concrete": lambda: material(n, "#9a9a96", 0.9, image=t("concrete")),
            "Facade": lambda: material(n, "#8c8a86", 0.85, image=t("facade"),
                                       emissive_image=t("facade_lit"), emissive_strength=1.2),
            "Brick": lambda: material(n, "#9a4a34", 0.9, image=t("brick")),
            "Wood": lambda: material(n, "#8a6038", 0.85, image=t("wood_crate")),
            "Hazard": lambda: material(n, "#e0b020", 0.6, image=t("hazard")),
            "Checker": lambda: material(n, "#ffffff", 0.6, image=t("checker")),
            "Lava": lambda: material(n, "#ff6020", 0.6, image=t("lava"), emissive_image=t("lava"),
                                     emissive_strength=2.5),
            "Crust": lambda: material(n, "#2e1610", 0.95, emissive="#ff4010", emissive_strength=0.15),
            "Bubble": lambda: material(n, "#ffb040", 0.4, emissive="#ffa030", emissive_strength=3.0),
            "Streak": lambda: material(n, "#ffffff", 0.5, image=t("streak"), image_alpha=True,
                                       emissive="#dff4ff", emissive_strength=0.6, double_sided=True),
            "BoostGlow": lambda: material(n, "#20a0d0", 0.4, image=t("boost"), emissive_image=t("boost"),
                                          emissive_strength=1.5),
            "Chevron": lambda: material(n, "#7ffcff", 0.3, emissive="#7ffcff", emissive_strength=3.0),
            "Metal": lambda: material(n, "#9aa3ad", 0.45, metallic=0.8),
            "Dark": lambda: material(n, "#2a2c30", 0.7),
            "Paint": lambda: material(n, "#e8b020", 0.5, metallic=0.3),
            "Steel": lambda: material(n, "#2f6aa8", 0.55, metallic=0.4),
            "Girder": lambda: material(n, "#c8462a", 0.6, metallic=0.3),
            "Flag": lambda: material(n, "#ffc21a", 0.8, double_sided=True),
            "FlagStripe": lambda: material(n, "#f4f4f0", 0.8, double_sided=True),
            "Arrow": lambda: material(n, "#3dff6a", 0.4, emissive="#3dff6a", emissive_strength=2.0),
            "Glow": lambda: material(n, "#d8ffe0", 0.4, emissive="#aaffc0", emissive_strength=2.5),
            "Trim": lambda: material(n, "#e3b43c", 0.35, metallic=0.8),
            "Roof": lambda: material(n, "#3b3d42", 0.9),
            "Bag": lambda: material(n, "#d9d2c0", 0.95),
            "BagPrint": lambda: material(n, "#7d7a72", 0.95),
            "WindowGlow": lambda: material(n, "#ffd68a", 0.3, emissive="#ffd68a", emissive_strength=2.0),
            "Beacon": lambda: material(n, "#ff2a20", 0.3, emissive="#ff2a20", emissive_strength=3.0),
            "PosterA": lambda: material(n, "#ffffff", 0.5, image=t("billboard_a"),
                                        emissive_image=t("billboard_a"), emissive_strength=0.7),
            "PosterB": lambda: material(n, "#ffffff", 0.5, image=t("billboard_b"),
                                        emissive_image=t("billboard_b"), emissive_strength=0.7),
            "Lamp": lambda: material(n, "#fffbe8", 0.3, emissive="#fff4d0", emissive_strength=3.0),
            "Tank": lambda: material(n, "#7a8a96", 0.6, metallic=0.5),
            "Crane": lambda: material(n, "#f2c12e", 0.55, metallic=0.3),
            "Launcher": lambda: material(n, "#4b5a3a", 0.6, metallic=0.2),
            "Warhead": lambda: material(n, "#c8302a", 0.5),
            "Gun": lambda: material(n, "#33363c", 0.4, metallic=0.6),
            "LaserGlow": lambda: material(n, "#ff3030", 0.3, emissive="#ff2020", emissive_strength=3.0),
            "Flame": lambda: material(n, "#ffb040", 0.3, emissive="#ffa020", emissive_strength=3.0),
            "Door": lambda: material(n, "#6e7782", 0.5, metallic=0.5, image=t("roller_door")),
            "Sign": lambda: material(n, "#ff3070", 0.4, emissive="#ff2a6a", emissive_strength=2.0),
            "Orange": lambda: material(n, "#ff6a00", 0.5),
        }
        return table[n]()


# ---------------------------------------------------------------- course pieces

def rooftop(k, w, d, depth=12.0):
    """A building's top: the roof at height 0, the building going down `depth`
    metres with windows on every side (lit ones glow)."""
    mb = MeshBuilder("Rooftop")
    mb.box((0, 0, -0.15), (w, d, 0.3), k.get("Concrete"), uv_scale=4.0)
    mb.box((0, 0, -0.3 - depth / 2), (w - 0.2, d - 0.2, depth), k.get("Facade"), uv_scale=6.0)
    return [mb.build()]


def platform(k, w, d, thick=0.4):
    """A free-standing slab, top at 0: concrete on top, hazard stripes round the edge."""
    mb = MeshBuilder("Platform")
    mb.box((0, 0, -thick / 2), (w, d, thick), k.get("Concrete"), uv_scale=4.0,
           side_mat=k.get("Hazard"))
    return [mb.build()]


def bridge(k, length=10.0, width=1.6):
    """A footbridge between two roofs along Z, its deck's top at 0: planks on
    two steel stringers, a railing down each side (1 m high)."""
    mb = MeshBuilder("Bridge")
    mb.box((0, 0, -0.05), (width, length, 0.1), k.get("Wood"), uv_scale=2.0)
    for x in (-width / 2 + 0.1, width / 2 - 0.1):
        mb.box((x, 0, -0.22), (0.12, length, 0.24), k.get("Girder"))
    for side in (-1, 1):
        x = side * (width / 2 - 0.04)
        n = int(round(length / 1.25))
        for i in range(n + 1):
            y = -length / 2 + i * length / n
            mb.limb((x, y, 0), (x, y, 1.0), 0.025, 0.025, k.get("Paint"), segments=6)
        mb.limb((x, -length / 2, 1.0), (x, length / 2, 1.0), 0.03, 0.03, k.get("Paint"), segments=6)
        mb.limb((x, -length / 2, 0.5), (x, length / 2, 0.5), 0.02, 0.02, k.get("Paint"), segments=6)
    return [mb.build()]


def scaffold(k, w=4.0, d=2.0, h=2.0):
    """A scaffold deck: planks on top at 0, a tube frame down to -h."""
    mb = MeshBuilder("Scaffold")
    mb.box((0, 0, -0.04), (w, d, 0.08), k.get("Wood"), uv_scale=2.0)
    metal = k.get("Paint")
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        for y in (-d / 2 + 0.1, d / 2 - 0.1):
            mb.limb((x, y, -h), (x, y, -0.08), 0.035, 0.035, metal, segments=6)
    for z in (-h + 0.2, -0.2):
        for y in (-d / 2 + 0.1, d / 2 - 0.1):
            mb.limb((-w / 2 + 0.1, y, z), (w / 2 - 0.1, y, z), 0.03, 0.03, metal, segments=6)
        for x in (-w / 2 + 0.1, w / 2 - 0.1):
            mb.limb((x, -d / 2 + 0.1, z), (x, d / 2 - 0.1, z), 0.03, 0.03, metal, segments=6)
    for y in (-d / 2 + 0.1, d / 2 - 0.1):
        mb.limb((-w / 2 + 0.1, y, -h + 0.2), (w / 2 - 0.1, y, -0.2), 0.025, 0.025, metal, segments=6)
    return [mb.build()]


def wall(k, w=4.0, h=3.0, t=0.3):
    """A brick wall across X, its base on the ground, capped with concrete."""
    mb = MeshBuilder("Wall")
    mb.box((0, 0, (h - 0.1) / 2), (w, t, h - 0.1), k.get("Brick"), uv_scale=2.0)
    mb.box((0, 0, h - 0.05), (w + 0.06, t + 0.06, 0.1), k.get("Concrete"), uv_scale=4.0)
    return [mb.build()]


def ladder(k, h):
    """Two rails 0.5 m apart and a rung every 0.3 m, `h` metres to the top
    rung (the rails go 0.6 m higher to hold on to). Climbed from the side
    behind it (-Z in the engine) by a character facing its front."""
    mb = MeshBuilder("Ladder")
    metal = k.get("Metal")
    for x in (-0.25, 0.25):
        mb.limb((x, 0, 0), (x, 0, h + 0.6), 0.028, 0.028, metal, segments=6)
    n = int(h / 0.3 + 1e-6)
    for i in range(1, n + 1):
        z = i * h / n
        mb.limb((-0.25, 0, z), (0.25, 0, z), 0.018, 0.018, metal, segments=5)
    return [mb.build()]


def crate_wood(k):
    mb = MeshBuilder("Crate")
    mb.box((0, 0, 0.5), (1, 1, 1), k.get("Wood"), uv_scale="face")
    return [mb.build()]


def crate_metal(k):
    mb = MeshBuilder("Crate")
    mb.box((0, 0, 0.5), (1, 1, 1), k.get("Steel"), bevel=0.03)
    for i in range(4):
        x = -0.3 + i * 0.2
        for y in (-0.505, 0.505):
            mb.box((x, y, 0.5), (0.05, 0.02, 0.9), k.get("Steel"))
    for y in (-0.505, 0.505):
        mb.box((0, y, 0.2), (0.3, 0.01, 0.12), k.get("Hazard"), uv_scale=0.5)
    return [mb.build()]


def railing(k, length=4.0):
    """A 1 m guard rail along X, a post every metre."""
    mb = MeshBuilder("Railing")
    paint = k.get("Paint")
    n = int(round(length))
    for i in range(n + 1):
        x = -length / 2 + i * length / n
        mb.limb((x, 0, 0), (x, 0, 1.0), 0.03, 0.03, paint, segments=6)
    mb.limb((-length / 2, 0, 1.0), (length / 2, 0, 1.0), 0.035, 0.035, paint, segments=6)
    mb.limb((-length / 2, 0, 0.5), (length / 2, 0, 0.5), 0.025, 0.025, paint, segments=6)
    return [mb.build()]


def lava(k, size=4.0):
    """A lava pool, its surface at 0: a glowing textured surface that heaves,
    dark crust plates that drift across it and bubbles that rise and pop
    (clip "Flow", 4 s, looping)."""
    length = 4.0
    bones = [("Root", None, (0, 0, 0), (0, 0, 0.3)), ("Surface", "Root", (0, 0, -0.05), (0, 0, 0.2))]
    plates, bubbles = [], []
    for i in range(8):
        x = -size / 2 + 0.4 + (i % 4) * (size - 0.8) / 3 + 0.2 * textures._hash(i, 1, 3)
        y = -size / 2 + 0.6 + (i // 4) * (size - 1.2) + 0.5 * (textures._hash(i, 2, 3) - 0.5)
        plates.append(("Crust_%d" % i, (x - 0.6, y, 0.0), i * length / 8))
    for j in range(5):
        x = (textures._hash(j, 4, 9) - 0.5) * (size - 0.8)
        y = (textures._hash(j, 5, 9) - 0.5) * (size - 0.8)
        bubbles.append(("Bubble_%d" % j, (x, y, -0.05), j * length / 5))
    for name, p, _ in plates + bubbles:
        bones.append((name, "Root", p, (p[0], p[1], p[2] + 0.2)))
    arm = artlib.add_armature("Lava", bones)
    mb = MeshBuilder("Lava")
    mb.box((0, 0, -0.1), (size, size, 0.2), k.get("Lava"), bone="Surface", uv_scale=2.0)
    for i, (name, p, _) in enumerate(plates):
        sx = 0.45 + 0.25 * textures._hash(i, 6, 1)
        mb.box((p[0], p[1], 0.015), (sx, sx * 0.8, 0.04), k.get("Crust"), bone=name,
               rot=(0, 0, 40 * textures._hash(i, 7, 1)), bevel=0.01)
    for name, p, _ in bubbles:
        mb.ball(p, 0.12, k.get("Bubble"), bone=name, segments=(8, 5))
    obj = mb.build()
    artlib.skin_to(obj, arm)

    def plate_fn(phase):
        def f(t):
            life = ((t + phase) % length) / length
            grow = min(1.0, life / 0.12, (1 - life) / 0.12)
            return ((1.2 * life, 0, 0), (0, 0, 0), max(0.01, grow))
        return f

    def bubble_fn(phase):
        def f(t):
            life = ((t + phase) % length) / length
            if life > 0.3:
                return ((0, 0, -0.1), (0, 0, 0), 0.01)
            s = life / 0.3
            return ((0, 0, 0.08 * s), (0, 0, 0), max(0.01, 0.3 + 0.9 * s if s < 0.9 else (1 - s) * 12))
        return f

    channels = {"Surface": lambda t: ((0, 0, 0.02 * math.sin(2 * math.pi * t / length)), (0, 0, 0), 1.0)}
    for name, _, phase in plates:
        channels[name] = plate_fn(phase)
    for name, _, phase in bubbles:
        channels[name] = bubble_fn(phase)
    artlib.add_prop_clip(arm, "Flow", length, FPS, channels, samples=40)
    return [arm, obj]


def wind_zone(k, w=4.0, h=3.0, length=8.0):
    """Streaks of air blowing towards the front (+Z in the engine) through a
    w × h × length volume, its base at 0, centred (clip "Blow", 2 s, looping).
    Only the streaks are drawn: the volume itself is air."""
    period = 2.0
    bones = [("Root", None, (0, 0, 0), (0, 0, 0.3))]
    streaks = []
    for i in range(14):
        x = (textures._hash(i, 1, 77) - 0.5) * (w - 0.4)
        z = 0.3 + textures._hash(i, 2, 77) * (h - 0.6)
        streaks.append(("Streak_%d" % i, (x, 0, z), i * period / 14 + 0.3 * textures._hash(i, 3, 77)))
    for name, p, _ in streaks:
        bones.append((name, "Root", p, (p[0], p[1], p[2] + 0.2)))
    arm = artlib.add_armature("Wind", bones)
    mb = MeshBuilder("Wind")
    mat = k.get("Streak")
    sl, sw = 1.6, 0.09
    for name, (x, y, z), _ in streaks:
        # two crossed cards, so a streak shows from the side and from above
        mb.quad([(x, y + sl / 2, z - sw / 2), (x, y - sl / 2, z - sw / 2),
                 (x, y - sl / 2, z + sw / 2), (x, y + sl / 2, z + sw / 2)], mat, bone=name)
        mb.quad([(x - sw / 2, y + sl / 2, z), (x + sw / 2, y + sl / 2, z),
                 (x + sw / 2, y - sl / 2, z), (x - sw / 2, y - sl / 2, z)], mat, bone=name,
                uvs=[(0, 0), (0, 1), (1, 1), (1, 0)])
    obj = mb.build()
    artlib.skin_to(obj, arm)

    def streak_fn(phase):
        def f(t):
            life = ((t + phase) % period) / period
            fade = max(0.01, min(1.0, life / 0.15, (1 - life) / 0.15))
            return ((0, length / 2 - life * length, 0), (0, 0, 0), fade)
        return f

    artlib.add_prop_clip(arm, "Blow", period, FPS, {n: streak_fn(p) for n, _, p in streaks}, samples=40)
    return [arm, obj]


def boost_pad(k):
    """A 2 × 2 m pad, 0.08 m high: a glowing grid and three chevrons pointing
    to the front (+Z in the engine) that pulse one after another (clip
    "Pulse", 1.2 s, looping)."""
    period = 1.2
    bones = [("Root", None, (0, 0, 0), (0, 0, 0.3))]
    for i in range(3):
        bones.append(("Chevron_%d" % i, "Root", (0, 0.5 - i * 0.5, 0.09), (0, 0.5 - i * 0.5, 0.3)))
    arm = artlib.add_armature("BoostPad", bones)
    mb = MeshBuilder("BoostPad")
    mb.box((0, 0, 0.04), (2, 2, 0.08), k.get("BoostGlow"), bone="Root", uv_scale=2.0,
           side_mat=k.get("Hazard"))
    for i in range(3):
        y = 0.5 - i * 0.5
        for s in (-1, 1):
            # each arm of the ">" leans in towards the tip at -Y
            mb.box((0.2 * s, y + 0.13, 0.1), (0.14, 0.55, 0.04), k.get("Chevron"),
                   bone="Chevron_%d" % i, rot=(0, 0, -38 * s))
    obj = mb.build()
    artlib.skin_to(obj, arm)

    def pulse(i):
        def f(t):
            x = (t / period - i / 3.0) % 1.0
            lift = math.exp(-((x - 0.2) / 0.12) ** 2)
            return ((0, 0, 0.05 * lift), (0, 0, 0), 1.0 + 0.25 * lift)
        return f

    artlib.add_prop_clip(arm, "Pulse", period, FPS, {"Chevron_%d" % i: pulse(i) for i in range(3)},
                         samples=24)
    return [arm, obj]


def checkpoint_flag(k):
    """A flag on a 2.6 m pole with a weighted base; the cloth waves (clip
    "Wave", 1.6 s, looping). The cloth's material is "Flag"."""
    period = 1.6
    bones = [("Root", None, (0, 0, 0), (0, 0, 0.5))]
    cols = [0.04 + 0.25 * i for i in range(5)]
    for i in range(4):
        bones.append(("Flag_%d" % i, "Root" if i == 0 else "Flag_%d" % (i - 1),
                      (cols[i], 0, 2.3), (cols[i + 1], 0, 2.3)))
    arm = artlib.add_armature("CheckpointFlag", bones)
    mb = MeshBuilder("CheckpointFlag")
    mb.limb((0, 0, 0), (0, 0, 0.08), 0.32, 0.28, k.get("Dark"), bone="Root", segments=10)
    mb.limb((0, 0, 0), (0, 0, 2.62), 0.04, 0.035, k.get("Metal"), bone="Root", segments=8)
    mb.ball((0, 0, 2.66), 0.07, k.get("Trim"), bone="Root", segments=(8, 5))
    top, bottom = 2.58, 1.92
    for i in range(4):
        b = "Flag_%d" % i
        for z0, z1, mat in ((bottom, 2.1, "Flag"), (2.1, 2.18, "FlagStripe"), (2.18, top, "Flag")):
            mb.quad([(cols[i], 0, z0), (cols[i + 1], 0, z0), (cols[i + 1], 0, z1), (cols[i], 0, z1)],
                    k.get(mat), bone=b)
    obj = mb.build()
    # Each column of the cloth follows the bone ending there; the pole side stays put.
    gi = {g.name: g.index for g in obj.vertex_groups}
    for v in obj.data.vertices:
        if v.co.x > 0.1 and 1.9 < v.co.z < 2.6:
            col = min(range(5), key=lambda c: abs(cols[c] - v.co.x))
            for g in list(v.groups):
                obj.vertex_groups[g.group].remove([v.index])
            obj.vertex_groups[gi["Flag_%d" % max(0, col - 1)]].add([v.index], 1.0, "REPLACE")
    artlib.skin_to(obj, arm)

    def wave(i):
        def f(t):
            a = 2 * math.pi * (t / period) - i * 0.9
            return ((0, 0, 0), (0, 0, 14 * math.sin(a)), 1.0)
        return f

    artlib.add_prop_clip(arm, "Wave", period, FPS, {"Flag_%d" % i: wave(i) for i in range(4)}, samples=16)
    return [arm, obj]


def checkpoint_arrow(k):
    """A glowing arrow pointing down, its tip at the origin: placed over the
    next checkpoint. It bobs and turns (clip "Bob", 2 s, looping)."""
    period = 2.0
    arm = artlib.add_armature("CheckpointArrow", [("Root", None, (0, 0, 0), (0, 0, 0.3)),
                                                  ("Arrow", "Root", (0, 0, 0), (0, 0, 0.5))])
    mb = MeshBuilder("CheckpointArrow")
    mb.limb((0, 0, 0), (0, 0, 0.45), 0.01, 0.42, k.get("Arrow"), bone="Arrow", segments=4, smooth=False)
    mb.box((0, 0, 0.75), (0.3, 0.3, 0.6), k.get("Arrow"), bone="Arrow", rot=(0, 0, 45))
    obj = mb.build()
    artlib.skin_to(obj, arm)
    bob = lambda t: ((0, 0, 0.25 * (1 - math.cos(2 * math.pi * t / period)) / 2),  # noqa: E731
                     (0, 360 * t / period, 0), 1.0)
    artlib.add_prop_clip(arm, "Bob", period, FPS, {"Arrow": bob}, samples=16)
    return [arm, obj]


def finish_gate(k):
    """A gate 6 m wide between its posts and 4.5 m high, run through towards
    its front; a checkered banner, glowing strips and a checkered line on the
    ground."""
    mb = MeshBuilder("FinishGate")
    for x in (-3.2, 3.2):
        mb.box((x, 0, 2.25), (0.4, 0.4, 4.5), k.get("Hazard"), uv_scale=1.0)
        for y in (-0.21, 0.21):
            mb.box((x, y, 2.2), (0.12, 0.02, 4.0), k.get("Glow"))
    mb.box((0, 0, 4.0), (6.8, 0.16, 0.9), k.get("Checker"), uv_scale=0.9)
    mb.box((0, 0, 4.52), (6.8, 0.24, 0.12), k.get("Glow"))
    mb.box((0, 0, 0.01), (6.0, 0.5, 0.02), k.get("Checker"), uv_scale=0.5)
    return [mb.build()]


# ---------------------------------------------------------------- skyline

def building(mb, k, x, y, w, d, h, base, yaw, seed):
    rot = (0, 0, yaw)
    mb.box((x, y, base + h / 2), (w, d, h), k.get("Facade"), uv_scale=6.0, rot=rot)
    mb.box((x, y, base + h + 0.25), (w * 0.96, d * 0.96, 0.5), k.get("Roof"), rot=rot)
    if textures._hash(seed, 1, 5) > 0.5:  # a setback on top
        h2 = 4 + 10 * textures._hash(seed, 2, 5)
        mb.box((x, y, base + h + h2 / 2), (w * 0.6, d * 0.6, h2), k.get("Facade"), uv_scale=6.0, rot=rot)
        h += h2
    if textures._hash(seed, 3, 5) > 0.6:  # a mast with a red light
        mb.limb((x, y, base + h), (x, y, base + h + 8), 0.25, 0.1, k.get("Metal"), segments=5)
        mb.ball((x, y, base + h + 8.2), 0.5, k.get("Beacon"), segments=(6, 4))


def skyline_ring(k, radius=140.0, count=56, base=-40.0):
    """Buildings all round the course, `radius` metres from the origin, their
    feet far below the roofs the course runs on (at `base`), so the world's
    edge is never seen. Scale it in X and Z to fit a longer course."""
    mb = MeshBuilder("Skyline")
    for i in range(count):
        a = 2 * math.pi * i / count + 0.03 * textures._hash(i, 0, 1)
        r = radius + 25 * textures._hash(i, 1, 1)
        w = 14 + 14 * textures._hash(i, 2, 1)
        d = 14 + 10 * textures._hash(i, 3, 1)
        h = 30 + 70 * textures._hash(i, 4, 1) ** 1.5
        building(mb, k, r * math.cos(a), r * math.sin(a), w, d, h, base, math.degrees(a), i)
    return [mb.build()]


def skyline_block(k):
    """A 30 × 30 m city block of five buildings, 15 to 45 m tall, its feet at 0,
    to fill gaps near the course."""
    mb = MeshBuilder("SkylineBlock")
    spots = [(-8, -8, 12, 12), (8, -8, 12, 12), (-8, 8, 12, 12), (8, 8, 12, 12), (0, 0, 8, 8)]
    for i, (x, y, w, d) in enumerate(spots):
        h = 15 + 30 * textures._hash(i, 9, 2)
        building(mb, k, x, y, w, d, h, 0.0, 0, i + 100)
    return [mb.build()]


# ---------------------------------------------------------------- props

def ac_unit(k):
    mb = MeshBuilder("AcUnit")
    mb.box((0, 0, 0.4), (1.1, 0.75, 0.7), k.get("Metal"), bevel=0.02)
    mb.limb((0, 0, 0.75), (0, 0, 0.77), 0.3, 0.3, k.get("Dark"), segments=12)
    for x in (-0.3, -0.1, 0.1, 0.3):
        mb.box((x, -0.38, 0.4), (0.12, 0.02, 0.5), k.get("Dark"))
    for x in (-0.45, 0.45):
        mb.box((x, 0, 0.025), (0.1, 0.8, 0.05), k.get("Dark"))
    return [mb.build()]


def antenna(k):
    mb = MeshBuilder("Antenna")
    mb.box((0, 0, 0.05), (0.5, 0.5, 0.1), k.get("Concrete"), uv_scale=1.0)
    mb.limb((0, 0, 0), (0, 0, 3.6), 0.045, 0.03, k.get("Metal"), segments=6)
    for z, half in ((2.4, 0.45), (2.9, 0.35), (3.3, 0.25)):
        mb.limb((-half, 0, z), (half, 0, z), 0.02, 0.02, k.get("Metal"), segments=5)
    mb.limb((0, -0.05, 1.7), (0, -0.25, 1.8), 0.03, 0.38, k.get("Metal"), segments=10)
    mb.ball((0, 0, 3.65), 0.06, k.get("Beacon"), segments=(6, 4))
    return [mb.build()]


def girder(k, length=6.0):
    """A steel I-beam along X, 0.3 m high, lying on its base."""
    mb = MeshBuilder("Girder")
    g = k.get("Girder")
    mb.box((0, 0, 0.02), (length, 0.3, 0.04), g)
    mb.box((0, 0, 0.28), (length, 0.3, 0.04), g)
    mb.box((0, 0, 0.15), (length, 0.04, 0.22), g)
    return [mb.build()]


def cement_bags(k):
    mb = MeshBuilder("CementBags")
    mb.box((0, 0, 0.07), (1.2, 1.0, 0.14), k.get("Wood"), uv_scale=1.0)
    for layer in range(3):
        z = 0.14 + 0.08 + layer * 0.16
        for i in range(2):
            if layer % 2 == 0:
                c, size = (0, -0.24 + i * 0.48, z), (1.0, 0.44, 0.15)
            else:
                c, size = (-0.27 + i * 0.54, 0, z), (0.5, 0.9, 0.15)
            mb.box(c, size, k.get("Bag"), bevel=0.04)
            mb.box((c[0], c[1], z + 0.076), (size[0] * 0.4, size[1] * 0.4, 0.004), k.get("BagPrint"))
    return [mb.build()]


def window_lit(k):
    """A lit window, 1.2 × 1.5 m, to put on a wall facing out (its front)."""
    mb = MeshBuilder("WindowLit")
    mb.box((0, 0, 0.75), (1.2, 0.08, 1.5), k.get("Dark"))
    mb.box((0, -0.03, 0.75), (1.0, 0.04, 1.3), k.get("WindowGlow"))
    mb.box((0, -0.055, 0.75), (0.05, 0.02, 1.3), k.get("Dark"))
    mb.box((0, -0.055, 0.9), (1.0, 0.02, 0.05), k.get("Dark"))
    mb.box((0, -0.08, 0.04), (1.3, 0.14, 0.06), k.get("Concrete"), uv_scale=1.0)
    return [mb.build()]


def billboard(k, poster):
    """A 6 × 3 m lit poster on two legs, 4 m up, facing its front."""
    mb = MeshBuilder("Billboard")
    for x in (-2.0, 2.0):
        mb.limb((x, 0.1, 0), (x, 0.1, 4.2), 0.12, 0.1, k.get("Metal"), segments=6)
    mb.box((0, 0.05, 5.5), (6.4, 0.2, 3.4), k.get("Dark"))
    mb.box((0, -0.06, 5.5), (6.0, 0.02, 3.0), k.get(poster), uv_scale="face")
    mb.box((0, -0.3, 4.0), (6.0, 0.5, 0.06), k.get("Metal"))
    for x in (-2.0, 0.0, 2.0):
        mb.box((x, -0.5, 7.3), (0.3, 0.15, 0.12), k.get("Lamp"))
        mb.limb((x, 0.0, 7.2), (x, -0.45, 7.3), 0.02, 0.02, k.get("Metal"), segments=4)
    return [mb.build()]


def water_tower(k):
    """A rooftop water tank on legs; its flat top deck (7.2 m across, at 8.15 m)
    is where the first level's finish gate stands."""
    mb = MeshBuilder("WaterTower")
    for x in (-2.2, 2.2):
        for y in (-2.2, 2.2):
            mb.limb((x, y, 0), (x * 0.85, y * 0.85, 5.0), 0.12, 0.1, k.get("Metal"), segments=6)
    for (x0, y0), (x1, y1) in (((-2.2, -2.2), (2.2, -2.2)), ((2.2, -2.2), (2.2, 2.2)),
                               ((2.2, 2.2), (-2.2, 2.2)), ((-2.2, 2.2), (-2.2, -2.2))):
        mb.limb((x0 * 0.93, y0 * 0.93, 2.5), (x1 * 0.93, y1 * 0.93, 2.5), 0.05, 0.05, k.get("Metal"),
                segments=5)
    mb.limb((0, 0, 5.0), (0, 0, 8.0), 3.3, 3.3, k.get("Tank"), segments=16)
    for z in (5.6, 6.5, 7.4):
        mb.limb((0, 0, z), (0, 0, z + 0.08), 3.34, 3.34, k.get("Dark"), segments=16)
    mb.limb((0, 0, 8.0), (0, 0, 8.15), 3.6, 3.6, k.get("Concrete"), segments=16, uv_scale=2.0)
    mb.limb((2.9, -2.1, 0), (2.9, -2.1, 8.15), 0.03, 0.03, k.get("Metal"), segments=4)
    return [mb.build()]


def crane(k):
    """A tower crane: a 30 m mast, a 26 m jib to the front and a counterweight."""
    mb = MeshBuilder("Crane")
    c = k.get("Crane")
    mb.box((0, 0, 0.5), (4, 4, 1), k.get("Concrete"), uv_scale=2.0)
    for x in (-0.9, 0.9):
        for y in (-0.9, 0.9):
            mb.limb((x, y, 1), (x, y, 30), 0.09, 0.09, c, segments=5)
    for z in range(3, 30, 3):
        mb.box((0, 0, z), (1.9, 1.9, 0.12), c)
    mb.box((0, 0, 31), (2.4, 2.4, 2), c)
    mb.box((0, -1.5, 31), (1.6, 1.4, 1.8), k.get("Dark"))
    for x in (-0.5, 0.5):
        for z in (32.1, 33.1):
            mb.limb((x, 1, z), (x, -26, z), 0.06, 0.06, c, segments=5)
            mb.limb((x, 1, z), (x, 9, z), 0.06, 0.06, c, segments=5)
    for yy in range(-24, 9, 3):
        mb.box((0, yy, 32.6), (1.1, 0.1, 1.0), c)
    mb.box((0, 7.5, 31.8), (1.8, 2.5, 1.8), k.get("Concrete"), uv_scale=2.0)
    mb.limb((0, 0, 33.2), (0, 0, 37), 0.12, 0.08, c, segments=5)
    mb.limb((0, -18, 32), (0, -18, 14), 0.02, 0.02, k.get("Dark"), segments=4)
    mb.box((0, -18, 13.7), (0.4, 0.3, 0.5), k.get("Hazard"), uv_scale=0.5)
    return [mb.build()]


# ---------------------------------------------------------------- weapons

def rocket_launcher(k):
    """A shoulder launcher held by its grip at the origin, pointing to the
    front (+Z in the engine); the tube's mouth is 0.55 m ahead."""
    mb = MeshBuilder("RocketLauncher")
    mb.limb((0, 0.45, 0.1), (0, -0.55, 0.1), 0.085, 0.085, k.get("Launcher"), segments=10)
    mb.limb((0, -0.5, 0.1), (0, -0.57, 0.1), 0.1, 0.1, k.get("Dark"), segments=10)
    mb.limb((0, 0.4, 0.1), (0, 0.47, 0.1), 0.1, 0.1, k.get("Dark"), segments=10)
    mb.limb((0, -0.52, 0.1), (0, -0.64, 0.1), 0.06, 0.01, k.get("Warhead"), segments=8)
    mb.box((0, 0.0, -0.02), (0.045, 0.07, 0.16), k.get("Dark"), rot=(-12, 0, 0))
    mb.box((0, 0.18, -0.0), (0.045, 0.06, 0.12), k.get("Dark"))
    mb.box((0.0, -0.1, 0.21), (0.04, 0.14, 0.06), k.get("Dark"))
    return [mb.build()]


def laser_gun(k):
    """A laser pistol held by its grip at the origin; the beam leaves the
    glowing muzzle 0.27 m ahead and 0.06 m up."""
    mb = MeshBuilder("LaserGun")
    mb.box((0, -0.1, 0.06), (0.06, 0.28, 0.08), k.get("Gun"), bevel=0.01)
    mb.box((0, 0.0, -0.03), (0.05, 0.07, 0.13), k.get("Dark"), rot=(-15, 0, 0))
    mb.limb((0, -0.22, 0.06), (0, -0.26, 0.06), 0.03, 0.03, k.get("Gun"), segments=8)
    mb.ball((0, -0.268, 0.06), 0.022, k.get("LaserGlow"), segments=(8, 5))
    mb.box((0, -0.08, 0.11), (0.02, 0.12, 0.02), k.get("LaserGlow"))
    return [mb.build()]


def rocket(k):
    """The rocket in flight, 0.62 m long, centred on the origin, nose to the
    front (+Z in the engine), glowing at the tail."""
    mb = MeshBuilder("Rocket")
    mb.limb((0, 0.26, 0), (0, -0.18, 0), 0.055, 0.055, k.get("Tank"), segments=8)
    mb.limb((0, -0.18, 0), (0, -0.31, 0), 0.055, 0.008, k.get("Warhead"), segments=8)
    for a in (0, 90, 180, 270):
        mb.box((0, 0.22, 0), (0.2, 0.08, 0.01), k.get("Dark"), rot=(0, a, 0))
    mb.limb((0, 0.26, 0), (0, 0.31, 0), 0.04, 0.05, k.get("Flame"), segments=8)
    return [mb.build()]


# ---------------------------------------------------------------- opponents' set pieces

def enemy_bot(k):
    """The thieves' guard robot, the rockets' target: 1.3 × 2 × 1.3, red eye
    to the front; it hovers and looks about (clip "Idle", 2 s, looping)."""
    period = 2.0
    arm = artlib.add_armature("EnemyBot", [("Root", None, (0, 0, 0), (0, 0, 0.3)),
                                           ("Body", "Root", (0, 0, 0.35), (0, 0, 1.3)),
                                           ("Head", "Body", (0, 0, 1.45), (0, 0, 1.9))])
    mb = MeshBuilder("EnemyBot")
    red, dark, steel = k.get("Warhead"), k.get("Dark"), k.get("Gun")
    mb.limb((0, 0, 0.0), (0, 0, 0.12), 0.55, 0.45, dark, bone="Root", segments=10)
    mb.limb((0, 0, 0.12), (0, 0, 0.2), 0.3, 0.3, k.get("Chevron"), bone="Root", segments=10)
    mb.box((0, 0, 0.9), (1.1, 0.9, 1.0), steel, bone="Body", taper=(1.1, 1.1), bevel=0.06)
    mb.box((0, -0.46, 0.95), (0.6, 0.04, 0.5), red, bone="Body", bevel=0.02)
    for x in (-0.68, 0.68):
        mb.limb((x, 0, 1.2), (x * 1.05, -0.15, 0.6), 0.12, 0.1, dark, bone="Body", segments=6)
        mb.ball((x * 1.07, -0.2, 0.52), 0.16, red, bone="Body", segments=(8, 5))
    mb.box((0, 0, 1.6), (0.7, 0.6, 0.42), steel, bone="Head", bevel=0.05)
    mb.box((0, -0.3, 1.62), (0.5, 0.04, 0.12), k.get("LaserGlow"), bone="Head")
    mb.limb((0.2, 0, 1.8), (0.24, 0, 2.0), 0.015, 0.015, dark, bone="Head", segments=4)
    mb.ball((0.24, 0, 2.02), 0.035, k.get("Beacon"), bone="Head", segments=(6, 4))
    obj = mb.build()
    artlib.skin_to(obj, arm)
    channels = {
        "Body": lambda t: ((0, 0, 0.06 * math.sin(2 * math.pi * t / period)), (0, 0, 0), 1.0),
        "Head": lambda t: ((0, 0, 0), (0, 25 * math.sin(2 * math.pi * t / period), 0), 1.0),
    }
    artlib.add_prop_clip(arm, "Idle", period, FPS, channels, samples=16)
    return [arm, obj]


def hideout(k):
    """The thieves' hideout at the end of the police chase: a 16 × 8 × 12 m
    brick warehouse, a roller door 5 m wide in its front, a lit sign over it
    and a flat roof at 8 m that can be walked on."""
    mb = MeshBuilder("Hideout")
    mb.box((0, 0, 3.9), (16, 12, 7.8), k.get("Brick"), uv_scale=2.0)
    mb.box((0, 0, 7.9), (16.3, 12.3, 0.2), k.get("Concrete"), uv_scale=4.0)
    mb.box((0, -6.02, 2.3), (5.0, 0.06, 4.6), k.get("Door"), uv_scale=1.0)
    mb.box((0, -6.1, 4.75), (5.4, 0.2, 0.3), k.get("Dark"))
    mb.box((0, -6.15, 6.0), (6.5, 0.15, 1.3), k.get("Dark"))
    mb.box((0, -6.24, 6.0), (6.1, 0.04, 1.0), k.get("Sign"))
    for x in (-5.5, 5.5):
        mb.box((x, -6.03, 3.6), (1.6, 0.08, 1.1), k.get("WindowGlow"))
        mb.box((x, -6.06, 3.6), (1.7, 0.06, 0.08), k.get("Dark"))
    mb.box((-6.5, -6.03, 1.1), (1.1, 0.08, 2.2), k.get("Steel"))
    return [mb.build()]


def street_lamp(k):
    """A 5 m street lamp, its light 1.2 m out to the front."""
    mb = MeshBuilder("StreetLamp")
    mb.limb((0, 0, 0), (0, 0, 0.5), 0.12, 0.09, k.get("Dark"), segments=8)
    mb.limb((0, 0, 0.5), (0, 0, 5.0), 0.07, 0.05, k.get("Dark"), segments=8)
    mb.limb((0, 0, 5.0), (0, -1.2, 5.1), 0.045, 0.045, k.get("Dark"), segments=6)
    mb.box((0, -1.25, 5.02), (0.45, 0.3, 0.16), k.get("Dark"), taper=(0.7, 0.7))
    mb.box((0, -1.25, 4.93), (0.36, 0.22, 0.03), k.get("Lamp"))
    return [mb.build()]


def roof_access(k):
    """The stair housing on a roof: 3 × 2.8 × 3 m with a door in its front."""
    mb = MeshBuilder("RoofAccess")
    mb.box((0, 0, 1.35), (3, 3, 2.7), k.get("Concrete"), uv_scale=4.0)
    mb.box((0, 0, 2.75), (3.2, 3.2, 0.1), k.get("Roof"))
    mb.box((0, -1.52, 1.0), (1.0, 0.06, 2.0), k.get("Steel"))
    mb.box((0.35, -1.56, 1.0), (0.12, 0.03, 0.04), k.get("Metal"))
    mb.box((0, -1.62, 2.3), (0.3, 0.15, 0.15), k.get("Lamp"))
    return [mb.build()]


def roof_vent(k):
    """A mushroom vent, 0.9 m tall."""
    mb = MeshBuilder("RoofVent")
    mb.limb((0, 0, 0), (0, 0, 0.7), 0.16, 0.16, k.get("Metal"), segments=10)
    mb.limb((0, 0, 0.7), (0, 0, 0.78), 0.18, 0.34, k.get("Metal"), segments=10)
    mb.limb((0, 0, 0.78), (0, 0, 0.9), 0.34, 0.05, k.get("Metal"), segments=10)
    return [mb.build()]


def traffic_cone(k):
    mb = MeshBuilder("TrafficCone")
    mb.box((0, 0, 0.02), (0.4, 0.4, 0.04), k.get("Orange"))
    mb.limb((0, 0, 0.04), (0, 0, 0.7), 0.15, 0.03, k.get("Orange"), segments=10)
    mb.limb((0, 0, 0.3), (0, 0, 0.42), 0.11, 0.09, k.get("FlagStripe"), segments=10)
    return [mb.build()]


def barrier(k):
    """A 2 m road barrier with hazard stripes."""
    mb = MeshBuilder("Barrier")
    for x in (-0.9, 0.9):
        mb.box((x, 0, 0.5), (0.08, 0.4, 1.0), k.get("Dark"), taper=(1, 0.25))
    mb.box((0, 0, 0.85), (2.0, 0.06, 0.25), k.get("Hazard"), uv_scale=0.5)
    mb.box((0, 0, 0.45), (2.0, 0.06, 0.2), k.get("Hazard"), uv_scale=0.5)
    return [mb.build()]


# ---------------------------------------------------------------- the list

# name: (folder, builder, preview camera distance, preview target height)
PIECES = {
    "rooftop_4x4": ("course", lambda k: rooftop(k, 4, 4), 14, -2),
    "rooftop_8x8": ("course", lambda k: rooftop(k, 8, 8), 22, -3),
    "rooftop_6x12": ("course", lambda k: rooftop(k, 6, 12), 26, -3),
    "platform_2x2": ("course", lambda k: platform(k, 2, 2), 6, 0),
    "platform_4x4": ("course", lambda k: platform(k, 4, 4), 9, 0),
    "platform_1x4": ("course", lambda k: platform(k, 1, 4), 7, 0),
    "rooftop_12x12": ("course", lambda k: rooftop(k, 12, 12), 32, -4),
    "bridge_10": ("course", bridge, 14, 0),
    "scaffold_4x2": ("course", scaffold, 9, -1),
    "wall_4x3": ("course", wall, 9, 1.5),
    "ladder_3": ("course", lambda k: ladder(k, 3.0), 7, 1.7),
    "ladder_6": ("course", lambda k: ladder(k, 6.0), 11, 3.2),
    "crate_wood": ("course", crate_wood, 3.5, 0.5),
    "crate_metal": ("course", crate_metal, 3.5, 0.5),
    "railing_4": ("course", railing, 7, 0.5),
    "lava_4x4": ("course", lava, 8, 0),
    "wind_zone": ("course", wind_zone, 14, 1.5),
    "boost_pad": ("course", boost_pad, 4.5, 0),
    "checkpoint_flag": ("course", checkpoint_flag, 6, 1.4),
    "checkpoint_arrow": ("course", checkpoint_arrow, 4, 0.5),
    "finish_gate": ("course", finish_gate, 12, 2.3),
    "skyline_ring": ("skyline", skyline_ring, 420, 0),
    "skyline_block": ("skyline", skyline_block, 80, 15),
    "ac_unit": ("props", ac_unit, 3.5, 0.4),
    "antenna": ("props", antenna, 7, 1.8),
    "girder_6": ("props", girder, 8, 0.2),
    "cement_bags": ("props", cement_bags, 3.5, 0.4),
    "window_lit": ("props", window_lit, 4, 0.75),
    "billboard_a": ("props", lambda k: billboard(k, "PosterA"), 14, 4),
    "billboard_b": ("props", lambda k: billboard(k, "PosterB"), 14, 4),
    "water_tower": ("props", water_tower, 20, 4),
    "crane": ("props", crane, 75, 18),
    "rocket_launcher": ("weapons", rocket_launcher, 2.2, 0.05),
    "laser_gun": ("weapons", laser_gun, 1.0, 0.03),
    "rocket": ("weapons", rocket, 1.5, 0),
    "enemy_bot": ("props", enemy_bot, 6, 1),
    "hideout": ("props", hideout, 30, 4),
    "street_lamp": ("props", street_lamp, 9, 2.5),
    "roof_access": ("props", roof_access, 9, 1.4),
    "roof_vent": ("props", roof_vent, 3, 0.45),
    "traffic_cone": ("props", traffic_cone, 2.5, 0.35),
    "barrier": ("props", barrier, 4, 0.5),
}


def main():
    args = artlib.args_after_dashes()
    preview = None
    if "--preview" in args:
        i = args.index("--preview")
        preview = args[i + 1]
        del args[i:i + 2]
    data_dir, names = args[0], set(args[1:])
    tex_paths = textures.write_all(os.path.join(data_dir, "textures"))
    shots = []
    for name, (folder, build, dist, target) in PIECES.items():
        if names and name not in names:
            continue
        artlib.reset_scene(FPS)
        objs = build(Kit(tex_paths))
        artlib.export_glb(os.path.join(data_dir, "models", folder, name + ".glb"))
        if preview:
            path = os.path.join(preview, name + ".png")
            arm = next((o for o in objs if o.type == "ARMATURE"), None)
            pose = None
            if arm is not None:
                pose = (arm, arm.animation_data.nla_tracks[0].name, 0.3)
            artlib.render_preview(path, target=(0, 0, target), distance=dist, height=dist * 0.35,
                                  yaw=35, size=(240, 240), pose=pose)
            shots.append(path)
    if preview and shots:
        artlib.contact_sheet(shots, os.path.join(preview, "course.png"), cols=8)


if __name__ == "__main__":
    main()
