"""The pieces our courses are built from, written out as scene objects.

A `Level` collects root objects and the course pieces under named groups;
every piece is a small function here, so the three courses read as a list of
roofs, gaps, hazards and checkpoints and the scene file stays plain data.
Positions are world metres: x to the right, y up, z along the course.
Boxes are given by their low and high corners (`lo`, `hi`), so a gap between
two roofs is just the difference of their edges.
"""

import math

PLAYER_SPEED = 6.0  # the NormalMovement base speed limit every level's player runs at

# Running jump with the stick held, measured by tools/measure_jump.py at 6 m/s:
# 4.92 m on flat ground, 3.96 m onto a ledge 1 m higher, 3.24 m onto one 1.5 m
# higher, 5.52 m down 1 m. Required gaps stay at or below 80 % of these.
MAX_GAP_FLAT = 3.9
MAX_GAP_UP_1 = 3.15
MAX_GAP_UP_1_5 = 2.6
MAX_GAP_DOWN_1 = 4.4
MAX_STEP_UP = 1.3  # 80 % of the 1.68 m apex


def vec(v):
    return [round(float(x), 4) for x in v]


def box_center_size(lo, hi):
    center = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [abs(b - a) for a, b in zip(lo, hi)]
    return vec(center), vec(size)


def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = vec(position)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(material, mesh=None, shadows=True):
    c = {"type": "Renderer", "material": material}
    if mesh:
        c["mesh"] = mesh
    if not shadows:
        c["castShadows"] = False
    return c


class Level:
    """One level scene: root objects in order, course pieces in groups."""

    def __init__(self, name):
        self.name = name
        self.roots = []
        self.groups = {}  # group name -> list of child objects, kept in order of first use
        self.counters = {}

    def unique(self, base):
        n = self.counters.get(base, 0)
        self.counters[base] = n + 1
        return f"{base}{n}"

    def add(self, group, o):
        self.groups.setdefault(group, []).append(o)
        return f"Course/{group}/{o['name']}"

    def root(self, o):
        self.roots.append(o)
        return o["name"]

    # -- geometry ---------------------------------------------------------

    def block(self, group, lo, hi, material, name=None, solid=True, layer="Ground", shadows=True, mesh=None):
        center, size = box_center_size(lo, hi)
        comps = [renderer(material, mesh, shadows)]
        if solid:
            comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
        o = obj(name or self.unique(group[:-1] if group.endswith("s") else group), center, comps,
                layer=layer, scale=size)
        return self.add(group, o)

    def roof(self, x0, x1, z0, z1, top, material="materials/course/roof.json", street=-14.0, name=None):
        """A building from the street up to a flat roof at `top`, with a parapet-free edge."""
        return self.block("Roofs", (x0, street, z0), (x1, top, z1), material, name=name)

    def slab(self, x0, x1, z0, z1, top, thickness=0.4, material="materials/course/concrete.json", name=None):
        """A thin walkway or platform whose walking surface is at `top`."""
        return self.block("Roofs", (x0, top - thickness, z0), (x1, top, z1), material, name=name)

    def prop(self, lo, hi, material, mesh=None, solid=True, group="Decor"):
        """Clutter that says where the player is (one of the immersive batches: never on the running line)."""
        return self.block(group, lo, hi, material, solid=solid, layer="Default", mesh=mesh)

    def skyline(self, center_x, center_z, radius, count, street=-14.0, seed=3, materials=None):
        """The city around the course, so the edge of the world is never seen: the skyline ring
        (140 to 165 m out, stretched along the course) and a few plain towers in front of it."""
        stretch = max(1.0, radius / 140.0)
        self.add("Skyline", obj("SkylineRing", (center_x, 0, center_z),
                                [{"type": "Renderer", "model": "models/skyline/skyline_ring.glb", "castShadows": False}],
                                scale=[1.0, 1.0, stretch]))
        count = count // 3
        materials = materials or ["materials/course/tower_a.json", "materials/course/tower_b.json"]
        state = seed
        for i in range(count):
            state = (state * 1103515245 + 12345) % (1 << 31)
            a = 2 * math.pi * i / count
            w = 10 + (state % 9)
            h = 25 + (state // 7 % 40)
            x = center_x + math.cos(a) * radius
            z = center_z + math.sin(a) * radius
            self.block("Skyline", (x - w / 2, street, z - w / 2), (x + w / 2, street + h, z + w / 2),
                       materials[i % len(materials)], solid=False, layer="Default", shadows=False)

    def fall_out_zone(self, lo_xz, hi_xz, kill_y, floor_y):
        """Under the whole course: a trigger that kills at once and a floor below it that
        catches the body, so a player who misses a jump respawns and never falls for ever."""
        (x0, z0), (x1, z1) = lo_xz, hi_xz
        center, size = box_center_size((x0, kill_y - 1.5, z0), (x1, kill_y + 1.5, z1))
        self.add("Hazards", obj("FallOutZone", center, [
            {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}] + on_player_enter(player_dead()),
            scale=size))
        self.block("Hazards", (x0, floor_y - 1, z0), (x1, floor_y, z1), "materials/course/street.json",
                   name="Street", shadows=False)


def build_scene(level):
    objects = list(level.roots)
    course = obj("Course", children=[obj(g, children=kids) for g, kids in level.groups.items()])
    objects.append(course)
    return {"name": level.name, "objects": objects}


# -- the components other parts of the game provide ---------------------------
#
# A piece writes a component only once its type is part of the game: the
# names below are the level play, opponents and panels types the courses use
# as they land. Everything else a piece draws (its mesh, its trigger volume)
# is there from the start, so a course is playable as greybox first.
LANDED = {"TriggerSceneEvents", "WindForceZone", "PlayerBoostSwitch", "PlayerScaleTrigger", "Health",
          "TimeLogger", "ImmersiveManager", "LevelManager", "CheckPoint", "LavaDetector"}


def landed(type_name):
    return type_name in LANDED


def on_player_enter(calls):
    """A TriggerSceneEvents entry that fires `calls` when the player enters (nothing before it lands)."""
    if not landed("TriggerSceneEvents"):
        return []
    return [{"type": "TriggerSceneEvents", "playerTag": "Player", "onTriggerEnter": calls}]


def call(target, component, method, arg=None, dynamic=False):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    if dynamic:
        c["dynamic"] = True
    return c


def player_dead():
    return [call("LevelManager", "LevelManager", "PlayerDead")] if landed("LevelManager") else []


def trigger(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": vec(size), "center": vec(center)}


class Course(Level):
    """A level's course: the geometry of `Level` and the hazards, zones and checkpoints."""

    def __init__(self, name):
        super().__init__(name)
        self.checkpoints = []  # paths, in course order; the last is the finish

    def checkpoint(self, x, top, z, width=6.0, finish=False):
        """A flag over a trigger across the course; its arrow floats over it while it is the next goal."""
        name = "Finish" if finish else f"CheckPoint{len(self.checkpoints)}"
        path = f"Course/CheckPoints/{name}"
        comps = [trigger((width, 3, 1.5), (0, 1.5, 0))]
        if landed("CheckPoint"):
            comps.append({"type": "CheckPoint", "playerTag": "Player", "particle": f"{path}/Burst",
                          "arrow": f"{path}/Arrow"})
        flag = "materials/course/finish_flag.json" if finish else "materials/course/flag.json"
        half = width / 2
        gate = [obj("Gate", (0, 0, 0.6), [{"type": "Renderer", "model": "models/course/finish_gate.glb"}])] if finish else []
        kids = gate + [
            obj("PoleLeft", (-half, 1.5, 0), [renderer("materials/course/pole.json", "Cylinder")],
                scale=[0.12, 1.5, 0.12]),
            obj("PoleRight", (half, 1.5, 0), [renderer("materials/course/pole.json", "Cylinder")],
                scale=[0.12, 1.5, 0.12]),
            obj("Banner", (0, 2.7, 0), [renderer(flag)], scale=[width, 0.6, 0.08]),
            obj("Arrow", (0, 4.6, 0), [renderer("materials/course/arrow.json")], rotation=[45, 0, 45],
                scale=[0.7, 0.7, 0.7],
                children=[obj("Stem", (0, 0, 0), [renderer("materials/course/arrow.json")],
                              scale=[0.3, 0.3, 1.8])]),
            obj("Burst", (0, 1.5, 0), [{"type": "ParticleEffect", "sprite": "sprites/particles/spark.png", "blend": "Additive",
                                        "endScale": 0.5, "spin": 90, "playOnAwake": False, "duration": 0.6,
                                        "rateOverTime": 0, "burst": 40, "startLifetime": 1.2,
                                        "startSpeed": 5, "startSize": 0.25, "gravity": 6,
                                        "startColor": [1, 0.85, 0.2, 1], "endColor": [1, 0.4, 0.1, 0],
                                        "seed": len(self.checkpoints) + 1}]),
        ]
        self.checkpoints.append(path)
        self.add("CheckPoints", obj(name, (x, top, z), comps, children=kids))
        return path

    def lava(self, x0, x1, z0, z1, top, depth=0.5):
        """A glowing lava pool whose surface is `depth` below `top`: touching it kills."""
        name = self.unique("Lava")
        center, size = box_center_size((x0, top - depth - 0.3, z0), (x1, top - depth, z1))
        heat_center, heat_size = box_center_size((x0, top - depth, z0), (x1, top - depth + 0.6, z1))
        calls = player_dead()
        if landed("LevelManager"):
            calls.append(call("LevelManager", "LevelManager", "lavaParticle"))
        kids = [obj("Heat", vec([0, heat_center[1] - center[1], 0]), [trigger(heat_size)] + on_player_enter(calls),
                    tag="Lava"),
                obj("Surface", (0, 0.16, 0), [renderer("materials/course/lava.json", "Cube", shadows=False)],
                    scale=[size[0], 0.02, size[2]]),
                obj("Embers", (0, 0.2, 0), [{"type": "ParticleEffect", "sprite": "sprites/particles/soft.png", "blend": "Additive",
                                             "endScale": 0.3, "loop": True, "rateOverTime": 12,
                                             "startLifetime": 1.4, "startSpeed": 1.2, "startSize": 0.18,
                                             "gravity": -0.5, "startColor": [1, 0.55, 0.1, 1],
                                             "endColor": [1, 0.1, 0, 0], "seed": len(self.groups.get("Hazards", []))}])]
        self.add("Hazards", obj(name, center, [renderer("materials/course/lava_crust.json", "Cube", shadows=False),
                                                {"type": "BoxCollider", "size": size}], children=kids,
                                layer="Ground"))
        return f"Course/Hazards/{name}"

    def boost_pad(self, x, top, z, speed, width=3.0, length=2.0, name=None):
        """A glowing pad that sets the player's speed limit to `speed` (also used at 6 to end a boost)."""
        name = name or self.unique("BoostPad")
        path = f"Course/Zones/{name}"
        comps = [trigger((width, 1.2, length), (0, 0.6, 0))]
        if landed("PlayerBoostSwitch") and landed("TriggerSceneEvents"):
            comps.append({"type": "PlayerBoostSwitch", "speed": speed})
            comps.append({"type": "TriggerSceneEvents", "playerTag": "Player",
                          "onTriggerEnterWithObject": [call(path, "PlayerBoostSwitch", "SwitchBoost", dynamic=True)]})
        kids = []
        if speed > PLAYER_SPEED:
            kids.append(obj("Glow", (0, 0.03, 0), [renderer("materials/course/boost.json", shadows=False)],
                            scale=[width, 0.06, length]))
            kids.append(obj("Pad", (0, 0.07, 0), [{"type": "Renderer", "model": "models/course/boost_pad.glb",
                                                   "castShadows": False}]))
            kids.append(obj("Sparks", (0, 0.1, 0), [{"type": "ParticleEffect", "sprite": "sprites/particles/spark.png", "blend": "Additive",
                                                    "endScale": 0.4, "loop": True, "rateOverTime": 10,
                                                    "startLifetime": 0.6, "startSpeed": 2.5, "startSize": 0.12,
                                                    "startColor": [0.3, 0.9, 1, 1], "endColor": [0.3, 0.9, 1, 0],
                                                    "seed": 11}]))
        self.add("Zones", obj(name, (x, top, z), comps, children=kids))
        return path

    def wind(self, lo, hi, yaw, strength, name=None, streaks=6):
        """A volume whose wind pushes the player along the heading `yaw` (degrees about up, 90 = +x)."""
        name = name or self.unique("Wind")
        path = f"Course/Zones/{name}"
        center, size = box_center_size(lo, hi)
        comps = [trigger(size)]
        if landed("WindForceZone"):
            comps.append({"type": "WindForceZone", "playerTag": "Player", "direction": f"{path}/Direction",
                          "strength": strength, "forceMode": "VelocityChange"})
        kids = [obj("Direction", (0, 0, 0), rotation=[0, yaw, 0])]
        dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        for i in range(streaks):
            # Thin pale streaks lying along the wind, so it reads at a glance.
            fx = ((i * 37) % 10) / 10 - 0.5
            fy = ((i * 53) % 10) / 10 - 0.5
            fz = ((i * 71) % 10) / 10 - 0.5
            kids.append(obj(f"Streak{i}", (fx * size[0] * 0.8, fy * size[1] * 0.6, fz * size[2] * 0.8),
                            [renderer("materials/course/wind.json", shadows=False)],
                            rotation=[0, yaw, 0], scale=[0.04, 0.04, 1.6]))
        self.add("Zones", obj(name, center, comps, children=kids))
        return path

    def ladder(self, x, z0, bottom, top, facing_z=1, width=1.2, name=None):
        """A ladder up a wall at z0; its volume lifts a player who presses into it up to the roof."""
        name = name or self.unique("Ladder")
        path = f"Course/Zones/{name}"
        height = top - bottom
        depth = 0.9
        # The volume stands in front of the wall and reaches a little over the roof edge. The
        # lift beats gravity (20) and the wall's friction on a player pressing into it; out of
        # the volume the climb carries on about a metre, enough to land on the roof.
        zc = z0 - facing_z * depth / 2
        comps = [trigger((width, height + 0.2, depth), (0, 0.1, 0))]
        if landed("WindForceZone"):
            comps.append({"type": "WindForceZone", "playerTag": "Player", "direction": f"{path}/Up",
                          "strength": 30, "forceMode": "VelocityChange"})
        kids = [obj("Up", (0, 0, 0), rotation=[-90, 0, 0])]
        for side in (-1, 1):
            kids.append(obj("Rail" + ("L" if side < 0 else "R"), (side * width / 2, 0, depth / 2 - 0.1),
                            [renderer("materials/course/ladder.json")], scale=[0.08, height + 1.0, 0.08]))
        rungs = int(height / 0.4)
        for i in range(rungs):
            kids.append(obj(f"Rung{i}", (0, -height / 2 + 0.3 + i * 0.4, depth / 2 - 0.1),
                            [renderer("materials/course/ladder.json")], scale=[width, 0.06, 0.06]))
        self.add("Zones", obj(name, (x, bottom + height / 2, zc), comps, children=kids))
        return path

    def scale_zone(self, lo, hi, width, height, name=None, visible=True):
        """A volume that resizes the player's body to `width` x `height` (feet kept)."""
        name = name or self.unique("ScaleZone")
        center, size = box_center_size(lo, hi)
        comps = [trigger(size)]
        if landed("PlayerScaleTrigger"):
            comps.append({"type": "PlayerScaleTrigger", "playerTag": "Player", "scale": [width, height, 1]})
        kids = []
        if visible:
            kids.append(obj("Frame", (0, -size[1] / 2 + 0.02, 0), [renderer("materials/course/shrink.json", shadows=False)],
                            scale=[size[0], 0.04, size[2]]))
        self.add("Zones", obj(name, center, comps, children=kids))
        return f"Course/Zones/{name}"


# -- template copies -----------------------------------------------------------
#
# A template instance in a scene can only be placed, not given other field
# values; the level pieces the other parts of the game provide as templates
# (the level manager, the panels) need scene references set. `embed` copies a
# template's tree into the scene, turning its own relative references into
# scene paths, and sets the fields given.

import json as _json
import os as _os

DATA = _os.path.join(_os.path.dirname(_os.path.dirname(_os.path.dirname(_os.path.abspath(__file__)))), "data")
_NOT_PATHS = {"name", "type", "tag", "layer", "text", "method", "component", "material", "mesh", "model", "clip",
              "sprite", "controller", "playerTag", "targetTag", "triggerName", "analyticEvent"}


def _paths(o, prefix=""):
    out = set()
    for k in o.get("children", []):
        p = f"{prefix}{k['name']}"
        out.add(p)
        out |= _paths(k, p + "/")
    return out


def _rewrite(value, at, known):
    if isinstance(value, str):
        if value == ".":
            return at
        return f"{at}/{value}" if value in known else value
    if isinstance(value, list):
        return [_rewrite(v, at, known) for v in value]
    if isinstance(value, dict):
        out = {}
        for k, v in value.items():
            out[k] = v if k in _NOT_PATHS else _rewrite(v, at, known)
        return out
    return value


def _rewrite_object(o, at, known):
    for c in o.get("components", []):
        for k in list(c):
            if k not in _NOT_PATHS:
                c[k] = _rewrite(c[k], at, known)
    for k in o.get("children", []):
        _rewrite_object(k, at, known)


def embed(template, at, name=None, position=None, rotation=None, fields=None, active=None):
    """A copy of data/`template` to stand at scene path `at` (its last part is the name), with
    `fields` ({component type: {field: value}}) set on the root's components."""
    with open(_os.path.join(DATA, template), encoding="utf-8") as f:
        t = _json.load(f)
    t["name"] = name or at.rsplit("/", 1)[-1]
    _rewrite_object(t, at, _paths(t))
    for c in t.get("components", []):
        c.update((fields or {}).get(c["type"], {}))
    if position is not None:
        t["position"] = vec(position)
    if rotation is not None:
        t["rotation"] = vec(rotation)
    if active is not None:
        t["active"] = active
    return t


def instance(template, name, position, yaw=0.0):
    o = {"template": template, "name": name, "position": vec(position)}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def opponents(level, placed):
    """Thieves and targets from their templates: (template stem, name, position, yaw)."""
    for stem, name, pos, yaw in placed:
        level.add("Opponents", instance(f"templates/{stem}.json", name, pos, yaw))
