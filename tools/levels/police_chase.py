"""Level 3, Police chase (build index 4): everything at once.

Night over the business district, along +z: a plaza swept by laser
attackers, crowds of thieves from several spawners, a long boost jump
between towers, a wind tunnel blowing against the run, a ladder, and the
rocket fight at the thieves' hideout before the finish. Timed ad breaks land
mid-run (the level's in-level ad timer). Nine checkpoints, so the progress
milestones at 25, 50 and 75 % fall on the third, fifth and seventh.
"""

import kit
from course import Course, MAX_GAP_FLAT, MAX_GAP_UP_1, opponents
from rooftops import gap

NAME = "PoliceChase"
START = (0.0, 0.0, 0.0)
NEXT_SCENE = "MainMenu"  # where the win panel's Next leads
STREET = -18.0

# The whole course on the stick and the jump button, a leg a checkpoint (see rooftops.LEGS).
LEGS = [
    [(1.5, 0.0, [])],
    [(4.5, 0.0, [2.44])],
    [(7.6, 0.0, [5.52])],  # held by a laser on the plaza, then up to the crowd roof
    [(4.2, 0.0, [1.27])],  # the boost jump between towers
    [(6.8, 0.0, [1.98, 3.58])],  # the wind tunnel
    [(2.4, 0.0, [0.98])],        # over the lava vent, past the melee thief and the pusher
    [(5.0, 0.0, [])],            # up the ladder
    [(2.0, 0.0, [1.13])],  # onto the hideout's roof
    # The thieves' bosses stand in the lane: stop where the reticle sees each one, let the
    # launcher fire until it falls, go on.
    [(1.53, 0.0, []), (4.5, None, []), (0.6, 0.0, []), (4.5, None, []), (2.5, 0.0, [])],
]


def build():
    c = Course(NAME)
    kit.light_and_sky(c, (55, 20, 0), (0.55, 0.6, 0.85), 0.75)
    # Night: near black overhead with stars, the city's warm glow low on the horizon, a dark blue haze.
    kit.atmosphere(c, sky_top=(0.01, 0.02, 0.07), sky_horizon=(0.26, 0.15, 0.22), sky_bottom=(0.04, 0.04, 0.07),
                   fog_color=(0.06, 0.08, 0.15), fog_start=40, fog_end=220, fog_max=0.75, sky_curve=0.35,
                   sun_glow=(0.6, 0.65, 0.9, 0.15), sun_size=8, stars=0.8)
    kit.camera(c, START, (0.04, 0.05, 0.12, 1))
    kit.player(c, START)
    kit.canvas(c, "3. POLICE CHASE")
    kit.sound(c, "sounds/music_level.wav")
    plaza = "materials/course/plaza.json"
    dark = "materials/course/roof_dark.json"
    glass = "materials/course/glass.json"

    c.roof(-8, 8, -8, 20, 0, material=dark, street=STREET, name="StartTower")
    c.checkpoint(0, 0, 6)
    # The plaza: laser attackers on either side sweep it once the player steps in.
    c.roof(-10, 10, gap(20, 23, MAX_GAP_FLAT), 40, 0, material=plaza, street=STREET, name="Plaza")
    c.checkpoint(0, 0, 27)
    c.roof(-8, 8, gap(40, 42.5, MAX_GAP_UP_1), 60, 1, material=dark, street=STREET, name="CrowdRoof")
    c.checkpoint(0, 1, 51)
    # The long boost jump between towers: 7 m down 1 m, only on the pad's 10 m/s.
    c.boost_pad(0, 1, 56.5, 10, width=4, length=2.5)
    c.roof(-8, 8, 60 + 7.0, 82, 0, material=glass, street=STREET, name="GlassTower")
    c.boost_pad(0, 0, 72, 6, width=16, length=10, name="BoostEnd")
    c.checkpoint(0, 0, 79)

    # The wind tunnel: a headwind along -z, two short gaps inside it.
    tunnel = [(82, 90), (92, 98), (100, 108)]
    for i, (z0, z1) in enumerate(tunnel):
        c.roof(-2, 2, z0, z1, 0, material=dark, street=STREET, name=f"Tunnel{i}")
    for x in (-2.6, 2.6):
        c.prop((x - 0.4, -2, 82), (x + 0.4, 4.5, 108), glass, group="Obstacles")
    c.prop((-3, 4.5, 82), (3, 5.0, 108), glass, group="Obstacles")
    c.wind((-2, 0, 83), (2, 4.5, 107), 180, 18)
    c.roof(-8, 8, 108, 118, 0, material=plaza, street=STREET, name="Concourse")
    c.roof(-8, 8, 118, 120.5, -0.8, material=plaza, street=STREET, name="VentPit")
    c.roof(-8, 8, 120.5, 130, 0, material=plaza, street=STREET, name="ConcourseEnd")
    c.checkpoint(0, 0, 112)
    c.lava(-8, 8, 118, 120.5, 0)
    c.checkpoint(0, 0, 124)

    # Up the ladder to the hideout's roof, where the rocket fight is.
    c.ladder(0, 130, 0, 4, width=1.6)
    c.roof(-8, 8, 130, 146, 4, material=dark, street=STREET, name="HideoutApproach")
    c.scale_zone((-8, 4, 134), (8, 6, 135.5), 0.6, 0.9)
    c.block("Obstacles", (-8, 5.0, 137), (8, 5.6, 138), "materials/course/glass.json", name="LowSign")
    c.dressed("Obstacles", (-8, 5.6, 137.2), (8, 9, 137.8),
              [("course/wall_4x3", (x, 5.6, 137.2), (x + 4, 9, 137.8), 0, {}) for x in (-8, -4, 0, 4)], name="SignWall")
    c.checkpoint(0, 4, 140)
    c.scale_zone((-8, 4, 141.5), (8, 6, 143), 0.8, 1.8, name="ScaleBack")
    c.roof(-10, 10, gap(146, 148.5, MAX_GAP_FLAT), 180, 4, material=plaza, street=STREET, name="HideoutRoof")
    c.checkpoint(0, 4, 152)
    # The thieves' hideout: the warehouse, its roller door and lit sign towards the run.
    c.dress("props/hideout", (-9, 4, 164), (-4, 9, 172), yaw=90, group="Obstacles", name="HideoutShed")
    c.checkpoint(0, 4, 176, finish=True)

    # Billboards and street lamps: the district at night.
    for i, (x, top, z0) in enumerate(((7.2, 0, 12), (-7.2, 1, 46), (7.2, 0, 112), (-8.6, 4, 156))):
        c.model_at("props/billboard_a" if i % 2 == 0 else "props/billboard_b", x, top, z0,
                   yaw=270 if x > 0 else 90, solid=False, group="Signs")
    for x, top, z0 in ((-7.4, 0, 10), (7.4, 0, 16), (-9.2, 0, 25), (9.2, 0, 35), (-7.4, 1, 56), (-7.4, 0, 76),
                       (7.4, 0, 110), (-7.4, 0, 128), (9.2, 4, 150), (9.2, 4, 170)):
        c.model_at("props/street_lamp", x, top, z0, yaw=90 if x < 0 else 270, solid=False, group="Signs")
    for x, top, z0 in ((-6.5, 1, 58), (-6.5, 0, 70), (6.5, 0, 126)):
        c.dress("props/ac_unit", (x - 0.8, top, z0 - 0.6), (x + 0.8, top + 1.1, z0 + 0.6))
    c.model_at("props/roof_access", 6.2, 0, 15.5, yaw=270)
    c.model_at("props/antenna", -6.8, 4, 132, yaw=90, solid=False)

    # Crowds: three paths across the flat roofs, fed by two spawners.
    p1 = kit.waypoint_path(c, "PathPlaza", [(-9, 0, 34, "Walk"), (9, 0, 36, "Walk")])
    p2 = kit.waypoint_path(c, "PathCrowd", [(7, 1, 44, "Walk"), (-7, 1, 50, "Walk"), (7, 1, 55, "Walk")])
    p3 = kit.waypoint_path(c, "PathConcourse", [(-7, 0, 114, "Walk"), (7, 0, 118, "Walk"), (-7, 0, 122, "Walk")])
    kit.spawner(c, "CrowdNorth", [p1, p2], 4)
    kit.spawner(c, "CrowdSouth", [p3], 5)

    # Laser attackers over the plaza (their sight covers it), a melee thief and a pusher on the
    # concourse, and the rocket fight on the hideout's roof.
    opponents(c, [("laser_attacker", "LaserLeft", (-8.5, 0, 39), 150),
                  ("laser_attacker", "LaserRight", (8.5, 0, 39), 210),
                  ("melee_thief", "MeleeThief", (-3.4, 0, 122), 90),
                  ("pusher", "Pusher", (3.4, 0, 116), -90),
                  ("rocket_launcher_volume", "LauncherOn", (0, 4, 150), 0),
                  ("enemy_target", "BossA", (0, 4, 164), 180),
                  ("enemy_target", "BossB", (0, 4, 169), 180),
                  ("enemy_target", "Lookout", (5, 4, 160), 180),
                  ("rocket_launcher_off_volume", "LauncherOff", (0, 4, 173.5), 0)])
    kit.ad_billboard(c, 11, 0, 64)
    kit.skin_pickup(c, -5, 0, 116, 4)
    kit.player_kit(c)
    kit.level_systems(c, START, 1, "police_chase")
    c.fall_out_zone((-60, -30), (60, 200), kill_y=-12, floor_y=STREET)
    c.city(-20, 190, 14, STREET, low=-14, high=(2, 9), seed=9)
    c.skyline(0, 85, 160, 24, street=STREET, seed=9)
    return c
