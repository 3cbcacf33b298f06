"""Level 2, Construction site (build index 3): learn to fight back.

Day over a building site, along +z: pillars over the lava of the foundation
pit, a ladder up the scaffolding, a low beam passed only shrunk, girders, a
walkway guarded by a melee thief and a pusher, a balcony where the rocket
launcher switches on over a yard of "Enemy" targets, and the finish on top
of a stack of crates.
"""

import kit
from course import Course, MAX_GAP_FLAT, MAX_GAP_UP_1, MAX_STEP_UP, opponents
from rooftops import gap

NAME = "ConstructionSite"
START = (0.0, 0.0, 0.0)
NEXT_SCENE = "PoliceChase"  # where the win panel's Next leads
STREET = -16.0

# The whole course on the stick and the jump button, a leg a checkpoint (see rooftops.LEGS).
LEGS = [
    [(2.0, 0.0, [])],
    [(6.5, 0.0, [1.11, 2.06, 3.01, 3.96, 4.91])],  # over the pillars of the lava pit
    [(6.0, 0.0, [])],                               # up the ladder, shrunk under the beam
    [(8.6, 0.0, [0.79, 3.12, 5.12]), (1.6, 1.0, [])],  # girders, the walkway, into the yard
    [(6.2, 0.0, [2.58, 3.6, 4.77])],                                    # up the crates to the finish
]


def build():
    c = Course(NAME)
    kit.light_and_sky(c, (50, 25, 0), (1.0, 0.97, 0.9), 1.2)
    # Day: a clear blue sky, paler to the horizon, a light dusty haze over the site.
    kit.atmosphere(c, sky_top=(0.24, 0.46, 0.85), sky_horizon=(0.78, 0.86, 0.95), sky_bottom=(0.5, 0.52, 0.55),
                   fog_color=(0.76, 0.83, 0.9), fog_start=70, fog_end=320, fog_max=0.6,
                   sun_glow=(1, 0.95, 0.85, 0.35), sun_size=10)
    kit.camera(c, START, (0.55, 0.72, 0.92, 1))
    kit.player(c, START)
    kit.canvas(c, "2. CONSTRUCTION SITE")
    kit.sound(c, "sounds/music_level.wav")
    site = "materials/course/site_ground.json"
    concrete = "materials/course/concrete.json"
    girder = "materials/course/girder.json"
    scaffold = "materials/course/scaffold.json"

    # Entrance, then pillars over the lava of the foundation pit.
    c.roof(-6, 6, -8, 14, 0, material=site, street=STREET, name="Entrance", look="ground")
    c.checkpoint(0, 0, 8)
    c.roof(-9, 9, 14, 39, -3.5, material=site, street=STREET, name="PitFloor", look="ground")
    c.lava(-9, 9, 14, 39, -3.0, depth=0.0)
    z = 14
    for i, top in enumerate((0, 0.5, 0, 1.0)):
        z0 = gap(z, z + 2.2, MAX_GAP_UP_1 if top > 0.5 else MAX_GAP_FLAT)
        c.roof(-1.5, 1.5, z0, z0 + 3.5, top, material=concrete, street=STREET, name=f"Pillar{i}", look="pillar")
        z = z0 + 3.5
    c.roof(-6, 6, gap(z, z + 2.2, MAX_GAP_FLAT), 52, 1.0, material=site, street=STREET, name="Landing", look="ground")
    c.checkpoint(0, 1.0, 43)
    c.wind((-6, 1.0, 45), (6, 4, 50), 90, 20)

    # The ladder up the scaffolding and a low beam: shrink to pass under it.
    c.ladder(0, 52, 1.0, 6, width=1.6)
    c.roof(-3, 3, 52, 54, 6, material=concrete, street=STREET, name="ScaffoldWall")
    c.slab(-3, 3, 54, 72, 6, thickness=0.3, name="Scaffold", look="scaffold")
    for x in (-3, 3):
        for zp in (53, 62, 71):
            c.prop((x - 0.08, STREET, zp - 0.08), (x + 0.08, 5.7, zp + 0.08), scaffold, solid=False)
    c.scale_zone((-3, 6, 55.5), (3, 8, 57.5), 0.6, 0.9)
    c.dress("props/girder_6", (-3, 7.0, 60), (3, 7.6, 61), group="Obstacles", name="LowBeam")
    c.dressed("Obstacles", (-3, 7.6, 60.2), (3, 11, 60.8),
              [("course/wall_4x3", (x, 7.6, 60.2), (x + 3, 11, 60.8), 0, {}) for x in (-3, 0)], name="BeamWall")
    c.scale_zone((-3, 6, 63.5), (3, 8, 65.5), 0.8, 1.8, name="ScaleBack")
    c.checkpoint(0, 6, 68)

    # Girders, then a walkway the melee thief and the pusher guard.
    c.slab(-0.6, 0.6, gap(72, 74.5, MAX_GAP_FLAT), 86, 6, thickness=0.5, name="Girder1", look="girder")
    c.slab(-0.6, 0.6, gap(86, 88, MAX_GAP_UP_1), 98, 7, thickness=0.5, name="Girder2", look="girder")
    c.slab(-3, 3, gap(98, 100, MAX_GAP_FLAT), 120, 7, thickness=0.4, name="Walkway", look="scaffold")
    c.boost_pad(0, 7, 101.5, 10, width=3, length=1.5)
    c.boost_pad(0, 7, 105, 6, width=6, length=2, name="BoostEnd")

    # The yard below the balcony: Enemy targets to the left, the way on to the right.
    c.roof(-12, 12, 120, 170, 1.0, material=site, street=STREET, name="Yard", look="ground")
    c.checkpoint(6, 1.0, 126)
    for i, (x, z1) in enumerate(((0, 134), (-4, 136), (3, 138))):
        c.dress("course/platform_2x2", (x - 1.5, 1.0, z1 - 1.5), (x + 1.5, 1.3, z1 + 1.5), group="Obstacles",
                name=f"TargetBase{i}")

    # Crates up to the finish, each a step up a jump makes with room to spare.
    c.crates(4, 8, 142, 147, 1.0, 1.0 + MAX_STEP_UP, street=STREET, name="Crate1")
    c.crates(4, 8, gap(147, 149, 2.6), 154, 1.0, 1.0 + 2 * MAX_STEP_UP, street=STREET, name="Crate2")
    c.crates(3, 9, gap(154, 156, 2.6), 166, 1.0, 1.0 + 3 * MAX_STEP_UP, street=STREET, name="Crate3")
    c.checkpoint(6, 1.0 + 3 * MAX_STEP_UP, 161, width=5, finish=True)

    # Site clutter: cement bags and stacked girders off the running line.
    for x, z0, top in ((-4.5, 2, 0), (4.5, 44, 1.0), (-4.5, 48, 1.0), (9, 124, 1.0), (-9, 150, 1.0)):
        c.dress("props/cement_bags", (x - 0.7, top, z0 - 0.5), (x + 0.7, top + 0.5, z0 + 0.5))
    c.dress("props/girder_6", (-5.5, 0, -6), (-4.5, 0.6, 6), yaw=90)
    for z0 in (4.5,):
        c.dress("props/girder_6", (4.3, 0, z0), (5.5, 0.45, z0 + 6), yaw=90)
    # Cones and barriers along the pit's edge and the yard's, where a site fences off a drop.
    for x in (-5.2, 5.2):
        c.model_at("props/traffic_cone", x, 0, 12.6, solid=False)
        c.model_at("props/barrier", x * 0.7, 0, 13.4, solid=False)
    for z0 in (124, 132, 140, 148, 156):
        c.model_at("props/traffic_cone", 11.3, 1.0, z0, solid=False)
    c.model_at("props/roof_access", -9.5, 1.0, 160, yaw=90)
    # A tower crane over the site, its jib over the scaffold and the girders.
    c.model_at("props/crane", -15, STREET, 66, solid=False, group="Skyline", castShadows=False)

    # Climbing thieves on the landing and up the scaffold.
    a = kit.waypoint_path(c, "PathLanding", [(-5, 1.0, 38, "Walk"), (5, 1.0, 44, "Walk"), (5, 1.0, 51.8, "Walk"),
                                             (5, 6, 51.8, "Climb"), (2.5, 6, 55, "Walk")])
    b = kit.waypoint_path(c, "PathYard", [(10, 1.0, 124, "Walk"), (10, 1.0, 140, "Walk"), (-10, 1.0, 146, "Walk"),
                                          (-10, 1.0, 126, "Walk")])
    kit.spawner(c, "Thieves", [a, b], 6)

    # A melee thief on the landing and a pusher on the walkway, beside the running line; the
    # launcher switches on at the walkway's end over the yard's targets, and off before the crates.
    opponents(c, [("laser_attacker", "LaserGuard", (-11, 1.0, 128), 90),
                  ("melee_thief", "MeleeThief", (3.2, 1.0, 47), -90),
                  ("pusher", "Pusher", (-2.5, 7, 106), 90),
                  ("rocket_launcher_volume", "LauncherOn", (0, 7, 112), 0),
                  ("enemy_target", "TargetA", (0, 1.3, 134), 180),
                  ("enemy_target", "TargetB", (-4, 1.3, 136), 180),
                  ("enemy_target", "TargetC", (3, 1.3, 138), 180),
                  ("rocket_launcher_off_volume", "LauncherOff", (6, 1.0, 140), 0)])
    kit.ad_billboard(c, -10, 1.0, 128, yaw=90)
    kit.skin_pickup(c, -4, 1.0, 47, 2)
    kit.player_kit(c)
    kit.level_systems(c, START, 4, "construction_site")
    c.fall_out_zone((-60, -30), (60, 190), kill_y=-10, floor_y=STREET)
    c.city(-20, 180, 19, STREET, low=-13, high=(3, 14), seed=7)
    c.skyline(0, 80, 150, 20)
    return c
