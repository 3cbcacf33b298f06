"""Level 1, Rooftops (build index 2): learn to move.

Low roofs at dusk, along +z: small gaps, a ladder to a higher roof, a lava
vent, a boost pad across a wide alley, a windy bridge, and the finish on a
water tower. Roof tops and edges are the numbers to check against the jump
table in course.py (every gap is written edge to edge).
"""

import kit
from course import Course, MAX_GAP_DOWN_1, MAX_GAP_FLAT, MAX_GAP_UP_1, MAX_GAP_UP_1_5, MAX_STEP_UP, opponents

NAME = "Rooftops"
START = (0.0, 0.0, 0.0)
NEXT_SCENE = "ConstructionSite"  # where the win panel's Next leads


# The whole course as a player runs it with the stick and the jump button
# only, one leg from checkpoint to checkpoint (taking one releases the stick,
# as on a phone): (seconds of hold, stick x, jumps at these seconds into the
# hold). Holds in a leg follow each other with no frame between.
LEGS = [
    [(2.5, 0.0, [])],
    [(6.5, 0.0, [1.41, 3.74])],
    [(4.5, 0.0, [3.27])],
    [(4.2, 0.0, [1.15]), (3.0, -0.12, []), (1.5, 0.0, [])],
    [(5.0, 0.0, [1.08, 3.4])],
]


def gap(a, b, limit):
    assert b - a <= limit, f"gap {a}..{b} is wider than {limit} m"
    return b


def build():
    c = Course(NAME)
    kit.light_and_sky(c, (38, -35, 0), (1.0, 0.78, 0.6), 1.15)
    # Dusk: violet overhead, a warm orange band low over the city, a warm haze.
    kit.atmosphere(c, sky_top=(0.24, 0.26, 0.52), sky_horizon=(0.98, 0.62, 0.42), sky_bottom=(0.42, 0.3, 0.3),
                   fog_color=(0.9, 0.6, 0.47), fog_start=45, fog_end=230, fog_max=0.7, sky_curve=0.5,
                   sun_glow=(1, 0.7, 0.4, 0.6), sun_size=16)
    kit.camera(c, START, (0.93, 0.56, 0.42, 1))
    kit.player(c, START)
    kit.canvas(c, "1. ROOFTOPS")
    kit.sound(c, "sounds/music_level.wav")

    # Start roof and the first small gaps: learn to run and jump where a miss costs little.
    c.roof(-5, 5, -8, 18, 0, name="StartRoof")
    c.checkpoint(0, 0, 10)
    c.roof(-5, 5, gap(18, 19.5, MAX_GAP_FLAT), 32, 0)
    c.roof(-6, 6, gap(32, 34.5, MAX_GAP_FLAT), 50, 0)
    c.checkpoint(0, 0, 44)

    # A wall with a ladder up to a higher roof; a lava vent across it.
    c.ladder(0, 50, 0, 4, width=1.6)
    c.roof(-6, 6, 50, 56, 4, name="HighRoof")
    c.roof(-6, 6, 56, 58.5, 3.2, name="VentPit")
    c.lava(-6, 6, 56, 58.5, 4)
    c.roof(-6, 6, gap(56, 58.5, MAX_GAP_FLAT), 70, 4, name="PadRoof")
    c.checkpoint(0, 4, 61.5)

    # The wide alley: too far for a plain jump (5.5 m down 1 m), made on the boost pad
    # (10 m/s carries about 9 m); the landing roof hands the normal speed back.
    c.boost_pad(0, 4, 66, 10, width=4, length=2.5)
    c.roof(-6, 6, 70 + 6.0, 92, 3, name="AlleyRoof")
    assert 6.0 > MAX_GAP_DOWN_1, "the alley needs the boost"
    c.boost_pad(0, 3, 81, 6, width=12, length=10, name="BoostEnd")

    # A narrow bridge in a side wind (towards +x).
    c.slab(-1.2, 1.2, 92, 110, 3, name="Bridge", look="bridge")
    c.wind((-6, 3, 94), (6, 7, 108), 90, 35)
    c.roof(-6, 6, 110, 122, 3, name="BridgeEnd")
    c.checkpoint(0, 3, 116)

    # Up one roof, shrunk through a low duct, and onto the water tower.
    c.roof(-6, 6, gap(122, 124.5, MAX_GAP_UP_1), 136, 4, name="LastRoof")
    c.scale_zone((-6, 4, 126), (6, 6, 127.5), 0.6, 0.9)
    c.block("Obstacles", (-6, 5.0, 129), (6, 5.6, 130), "materials/course/ac_unit.json", name="LowDuct")
    c.dressed("Obstacles", (-6, 5.6, 129.2), (6, 9, 129.8),
              [("course/wall_4x3", (x, 5.6, 129.2), (x + 4, 9, 129.8), 0, {}) for x in (-6, -2, 2)], name="DuctWall")
    c.scale_zone((-6, 4, 132), (6, 6, 133.5), 0.8, 1.8, name="ScaleBack")
    # The water tower: its round tank's flat top is the deck, from the street up. Seven boxes
    # with their corners on the round top are what the officer stands on (the rim past them is
    # a few centimetres, far less than half the officer, so a foot there still stands on a box).
    tower_z0 = gap(136, 138, MAX_GAP_UP_1_5)
    deck = 4 + MAX_STEP_UP
    r, tz = 4.0, tower_z0 + 4.0
    c.dressed("Roofs", (-r, -14, tz - r), (r, deck, tz + r),
              [("props/water_tower", (-r, -14, tz - r), (r, deck, tz + r), 0, {})], name="WaterTower", solid=False)
    for i, (a, b) in enumerate(((3.9, 0.8), (3.7, 1.5), (3.3, 2.2), (2.8, 2.8), (2.2, 3.3), (1.5, 3.7), (0.8, 3.9))):
        c.block("Roofs", (-a, deck - 0.6, tz - b), (a, deck, tz + b), "materials/course/tower_deck.json",
                name=f"TowerDeck{i}", visible=False)
    c.checkpoint(0, deck, 141, finish=True)

    # Rooftop clutter: air-conditioning units and antennas off the running line.
    for x, z in ((-4, 2), (4, 26), (-4.5, 40), (4.5, 64), (-4.5, 86), (4.5, 130)):
        top = 0 if z < 50 else (4 if 56 < z < 70 or z > 124 else 3)
        c.dress("props/ac_unit", (x - 0.8, top, z - 0.6), (x + 0.8, top + 1.1, z + 0.6))
    for x, z in ((4.5, 8), (-5, 30), (-5.2, 118)):
        top = 0 if z < 50 else 3
        c.model_at("props/antenna", x, top, z, yaw=90 if x > 0 else 270, solid=False)
    # Vents and a stair housing: a roof a player has seen in a city.
    for x, z, top in ((-4.6, 12, 0), (4.8, 20, 0), (5.3, 45, 0), (4.9, 88, 3), (-4.9, 113, 3)):
        c.model_at("props/roof_vent", x, top, z, scale=1.3)
    c.model_at("props/roof_access", -3.6, 0, 15.2, yaw=90)
    c.model_at("props/roof_access", -4.2, 3, 89, yaw=90)

    # Walking thieves from one spawner: across the second roof, and along the third and up its wall.
    a = kit.waypoint_path(c, "PathAcross", [(-4, 0, 24, "Walk"), (4, 0, 24, "Walk"), (4, 0, 29, "Walk"),
                                            (-4, 0, 29, "Walk")])
    b = kit.waypoint_path(c, "PathWall", [(5, 0, 36, "Walk"), (-4.5, 0, 40, "Walk"), (-4.5, 0, 49.8, "Walk"),
                                          (-4.5, 4, 49.8, "Climb"), (-4.5, 4, 53, "Walk")])
    kit.spawner(c, "Thieves", [a, b], 5)

    # Thieves that do not hurt yet: a laser that holds the officer still at the start, a melee
    # thief and a pusher off the running line, and targets for the launcher by the water tower.
    opponents(c, [("laser_attacker", "LaserLookout", (5.5, 0, -4), -90),
                  ("pusher", "Pusher", (-4.5, 0, 26), 90),
                  ("melee_thief", "MeleeThief", (4.8, 0, 38), -90),
                  ("rocket_launcher_volume", "LauncherOn", (0, 3, 112), 0),
                  ("enemy_target", "TargetA", (-4.5, 4, 127), 180),
                  ("enemy_target", "TargetB", (4.5, 4, 127), 180),
                  ("rocket_launcher_off_volume", "LauncherOff", (0, 4, 134), 0)])
    kit.ad_billboard(c, 8, 3, 84)
    kit.skin_pickup(c, -4, 4, 66, 1)
    kit.player_kit(c)
    kit.level_systems(c, START, 3, "rooftops")
    c.fall_out_zone((-60, -30), (60, 170), kill_y=-8, floor_y=-14)
    c.city(-20, 160, 14, -14, low=-10, high=(2, 12), seed=5)
    c.skyline(0, 70, 150, 18)
    return c
