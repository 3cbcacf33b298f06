"""The pieces our courses are built from, written out as scene objects.

A `Level` collects root objects and the course pieces under named groups;
every piece is a small function here, so the three courses read as a list of
roofs, gaps, hazards and checkpoints and the scene file stays plain data.
Positions are world metres: x to the right, y up, z along the course.
Boxes are given by their low and high corners (`lo`, `hi`), so a gap between
two roofs is just the difference of their edges.
"""

import math

import models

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

    def block(self, group, lo, hi, material, name=None, solid=True, layer="Ground", shadows=True, mesh=None,
              visible=True):
        center, size = box_center_size(lo, hi)
        comps = [renderer(material, mesh, shadows)] if visible else []
        if solid:
            comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
        o = obj(name or self.unique(group[:-1] if group.endswith("s") else group), center, comps,
                layer=layer, scale=size)
        return self.add(group, o)

    def dressed(self, group, lo, hi, looks, name=None, layer="Ground", solid=True):
        """A box of the course drawn by models: the box is the collider, on an unscaled object at
        its centre, and `looks` (world-space boxes given to `models.fit`: (model, lo, hi, yaw,
        renderer fields)) fill it, so the collider and what is seen of it agree."""
        center, size = box_center_size(lo, hi)
        kids = []
        for i, look in enumerate(looks):
            if isinstance(look, dict):  # an object already placed relative to the centre
                kids.append(look)
                continue
            model, llo, lhi, yaw, fields = look
            rel_lo = [a - c for a, c in zip(llo, center)]
            rel_hi = [a - c for a, c in zip(lhi, center)]
            fields = dict(fields)
            keep_y = fields.pop("keep_y", False)
            child = models.fit(model, rel_lo, rel_hi, yaw, keep_y=keep_y, **fields)
            child["name"] = f"{child['name']}_{i}"
            kids.append(child)
        comps = [{"type": "BoxCollider", "size": size}] if solid else None
        o = obj(name or self.unique(group[:-1] if group.endswith("s") else group), center, comps,
                children=kids, layer=layer)
        return self.add(group, o)

    def roof(self, x0, x1, z0, z1, top, material="materials/course/roof.json", street=-14.0, name=None,
             look="building"):
        """A building from the street up to a flat roof at `top`.

        look: "building" (rooftop models: a cornice, facades with lit windows), "ground" (a plain
        block in `material`: the site's earth), "pillar" (a concrete column under a striped
        platform top), "crates" (crates stacked from `base`... see `crates`)."""
        lo, hi = (x0, street, z0), (x1, top, z1)
        if look == "ground":
            return self.block("Roofs", lo, hi, material, name=name)
        if look == "pillar":
            center, size = box_center_size(lo, hi)
            column = obj("Column", (0, -0.2, 0), [renderer(material)], scale=[size[0] * 0.92, size[1] - 0.4, size[2] * 0.92])
            return self.dressed("Roofs", lo, hi, [column, ("course/platform_2x2", (x0, top - 0.4, z0), (x1, top, z1), 0, {})],
                                name=name)
        looks = []
        for tlo, thi in models.tiles(lo, hi, 12.0, 12.0):
            model, yaw = models.rooftop_for(thi[0] - tlo[0], thi[2] - tlo[2])
            looks.append((model, tlo, thi, yaw, {}))
        return self.dressed("Roofs", lo, hi, looks, name=name)

    def crates(self, x0, x1, z0, z1, base, top, street=-14.0, name=None):
        """A stack of crates from `base` (the ground they stand on) up to `top`; the collider
        reaches down to the street (under the ground it is buried in the ground's own)."""
        layers = max(1, int(round((top - base) / 1.3)))
        looks = []
        for k in range(layers):
            y0 = base + (top - base) * k / layers
            y1 = base + (top - base) * (k + 1) / layers
            model = "course/crate_wood" if k % 2 == 0 else "course/crate_metal"
            for tlo, thi in models.tiles((x0, y0, z0), (x1, y1, z1), 2.0, 2.0):
                looks.append((model, tlo, thi, 0, {}))
        return self.dressed("Roofs", (x0, street, z0), (x1, top, z1), looks, name=name)

    def slab(self, x0, x1, z0, z1, top, thickness=0.4, material="materials/course/concrete.json", name=None,
             look="platform"):
        """A thin walkway or platform whose walking surface is at `top`.

        look: "platform" (striped concrete platforms), "bridge" (a plank footbridge with a railing
        down each side, the railings solid too), "girder" (an I-beam along z), "scaffold" (plank
        decks on a tube frame hanging below), "plain" (a block in `material`)."""
        lo, hi = (x0, top - thickness, z0), (x1, top, z1)
        if look == "plain":
            return self.block("Roofs", lo, hi, material, name=name)
        looks = []
        if look == "platform":
            for tlo, thi in models.tiles(lo, hi, 4.0, 4.0):
                looks.append(("course/platform_4x4", tlo, thi, 0, {}))
        elif look == "girder":
            for tlo, thi in models.tiles(lo, hi, x1 - x0, 6.0):
                looks.append(("props/girder_6", tlo, thi, 90, {}))
        elif look == "scaffold":
            for tlo, thi in models.tiles(lo, hi, x1 - x0, 2.0):
                looks.append(("course/scaffold_4x2", tlo, thi, 0, {"keep_y": True}))
        elif look == "bridge":
            # The model's deck is 0.34 m deep with its railings 1 m over it: fit the deck to the
            # slab and let the railings stand over it (their own colliders below).
            blo, bhi = models.bounds("course/bridge_10")
            sy = thickness / -blo[1]
            rail = bhi[1] * sy
            for tlo, thi in models.tiles(lo, hi, x1 - x0, 10.0):
                looks.append(("course/bridge_10", tlo, (thi[0], top + rail, thi[2]), 0, {}))
            for side, x, inward in (("RailLeft", x0, 0.12), ("RailRight", x1, -0.12)):
                self.block("Obstacles", (min(x, x + inward), top, z0), (max(x, x + inward), top + rail, z1),
                           "materials/course/pole.json", name=f"{name or 'Bridge'}{side}", visible=False)
        return self.dressed("Roofs", lo, hi, looks, name=name)

    def prop(self, lo, hi, material, mesh=None, solid=True, group="Decor"):
        """Clutter that says where the player is (one of the immersive batches: never on the running line)."""
        return self.block(group, lo, hi, material, solid=solid, layer="Default", mesh=mesh)

    def dress(self, model, lo, hi, yaw=0, solid=True, group="Decor", name=None, **fields):
        """A model filling the box `lo`..`hi` (turned `yaw`, a multiple of 90); `solid`: the box
        is its collider too. Clutter goes in "Decor" (an immersive batch: never on the running line)."""
        return self.dressed(group, lo, hi, [(model, lo, hi, yaw, fields)], name=name, layer="Default", solid=solid)

    def model_at(self, model, x, base, z, yaw=0, scale=1.0, solid=True, group="Decor", name=None, **fields):
        """A model at its own size times `scale`, its base at `base`, centred on x, z."""
        mlo, mhi = models._turned(*models.bounds(model), yaw)
        cx, cz = (mlo[0] + mhi[0]) / 2, (mlo[2] + mhi[2]) / 2
        lo = (x + (mlo[0] - cx) * scale, base, z + (mlo[2] - cz) * scale)
        hi = (x + (mhi[0] - cx) * scale, base + (mhi[1] - mlo[1]) * scale, z + (mhi[2] - cz) * scale)
        return self.dress(model, lo, hi, yaw, solid=solid, group=group, name=name, **fields)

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
            # Plain towers: at this distance, in the fog, a textured block costs a frame more than it shows.
            self.block("Skyline", (x - w / 2, street, z - w / 2), (x + w / 2, street + h, z + w / 2),
                       materials[i % len(materials)], solid=False, layer="Default", shadows=False)

    def city(self, z0, z1, inner, street, low, high, seed=5, depth=12.0, block=12.0, lane=3.0):
        """The blocks either side of the course, so the run is over a city and not over a void:
        plain blocks from `inner` metres out on each side, `block` long with a `lane` between,
        their tops either `low` (under the fall-out zone's kill line: a player never lands there
        alive) or, one block in four, between `high[0]` and `high[1]` (towers beside the run).
        Solid, like every roof, so a body that falls never passes through one."""
        state = seed
        for side in (-1, 1):
            z = z0
            i = 0
            while z < z1:
                state = (state * 1103515245 + 12345) % (1 << 31)
                length = block * (0.75 + (state % 5) / 8.0)
                tall = (state // 5) % 4 == 0
                top = high[0] + (state // 17) % int(high[1] - high[0] + 1) if tall else low
                x_near, x_far = side * inner, side * (inner + depth)
                lo, hi = (min(x_near, x_far), street, z), (max(x_near, x_far), top, min(z + length, z1))
                name = f"Block{'L' if side < 0 else 'R'}{i}"
                # Plain blocks: a textured facade this size beside the run costs about a third of a
                # frame on two cores of software GL (docs/benchmarks.md, "Levels").
                material = "materials/course/roof_dark.json" if not tall else \
                    ("materials/course/tower_a.json" if i % 2 else "materials/course/tower_b.json")
                self.block("City", lo, hi, material, name=name, shadows=False)
                z += length + lane
                i += 1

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
        half = width / 2
        # A flag on each side, their cloths waving in towards the run; the finish is the gate.
        if finish:
            gate = [models.fit("course/finish_gate", (-half - 0.4, 0, 0.35), (half + 0.4, 4.6 * width / 6, 0.85))]
            gate[0]["name"] = "Gate"
        else:
            gate = []
            for side, fx, yaw in (("FlagLeft", -half, 180), ("FlagRight", half, 0)):
                gate.append(obj(side, (fx, 0, 0), [{"type": "Renderer", "model": "models/course/checkpoint_flag.glb",
                                                   "clip": "Wave"}], rotation=[0, yaw, 0]))
        kids = gate + [
            obj("Arrow", (0, 3.4 if not finish else 5.2, 0), [{"type": "Renderer", "model": "models/course/checkpoint_arrow.glb",
                                                               "clip": "Bob", "castShadows": False}],
                scale=[1.6, 1.6, 1.6]),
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
                obj("Embers", (0, 0.2, 0), [{"type": "ParticleEffect", "sprite": "sprites/particles/soft.png", "blend": "Additive",
                                             "endScale": 0.3, "loop": True, "rateOverTime": 12,
                                             "startLifetime": 1.4, "startSpeed": 1.2, "startSize": 0.18,
                                             "gravity": -0.5, "startColor": [1, 0.55, 0.1, 1],
                                             "endColor": [1, 0.1, 0, 0], "seed": len(self.groups.get("Hazards", []))}])]
        # The glowing, heaving surface: lava tiles about 4 m across, their surface at the top.
        surface = center[1] + size[1] / 2
        for i, (tlo, thi) in enumerate(models.tiles((x0, surface - 0.2, z0), (x1, surface, z1), 4.0, 4.0)):
            rel_lo = [a - c for a, c in zip(tlo, center)]
            rel_hi = [a - c for a, c in zip(thi, center)]
            tile = models.fit("course/lava_4x4", rel_lo, rel_hi, clip="Flow", castShadows=False)
            tile["name"] = f"Surface{i}"
            kids.append(tile)
        self.add("Hazards", obj(name, center, [{"type": "BoxCollider", "size": size}], children=kids,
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
            pad = models.fit("course/boost_pad", (-width / 2, 0, -length / 2), (width / 2, 0.12, length / 2),
                             clip="Pulse", castShadows=False)
            pad["name"] = "Pad"
            kids.append(pad)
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
        # The streaks fly with the wind: wind-zone tiles about 8 m along it and 4 m across.
        q = int(round(yaw / 90.0)) % 4
        along_x = q % 2 == 1
        half = [v / 2 for v in size]
        lo_rel, hi_rel = (-half[0], -half[1], -half[2]), (half[0], half[1], half[2])
        step = (8.0, 4.0) if along_x else (4.0, 8.0)
        for i, (tlo, thi) in enumerate(models.tiles(lo_rel, hi_rel, step[0], step[1])):
            tile = models.fit("course/wind_zone", tlo, thi, yaw=90 * q, clip="Blow", castShadows=False)
            tile["name"] = f"Streaks{i}"
            kids.append(tile)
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
        # The ladder against the wall, its top rung at the roof and its rails on over it.
        model = "course/ladder_3" if height <= 4.5 else "course/ladder_6"
        rungs = 3.0 if model.endswith("_3") else 6.0
        mlo, mhi = models.bounds(model)
        sy = height / rungs
        zw = depth / 2 - 0.1
        look = models.fit(model, (-width / 2, -height / 2, zw - 0.03), (width / 2, -height / 2 + mhi[1] * sy, zw + 0.03),
                          yaw=0 if facing_z > 0 else 180)
        look["name"] = "Look"
        kids.append(look)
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
