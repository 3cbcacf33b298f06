# The humanoid skeleton every character shares, and its keyframed clips.
#
# Bones (Blender axes, the character facing -Y, its left on +X), for a
# character of height factor h (1.0 = 1.85 m to the top of the head):
#   Root (at the feet, never animated) > Hips > Spine > Chest > Neck > Head
#   Chest > UpperArm_L > LowerArm_L > Hand_L        (and _R)
#   Hips  > UpperLeg_L > LowerLeg_L > Foot_L        (and _R)
# Hand_R is where the laser and the rocket launcher attach; its head is the
# wrist, and the palm is 0.08 m further along the bone.
#
# Pose angles, in degrees (every bone's local X is the world X axis):
#   arm(fwd, out, bend): fwd raises the arm forwards (90 = pointing ahead,
#     180 = straight up), out lifts it sideways, bend folds the elbow.
#   leg(fwd, knee, foot): fwd swings the thigh forwards, knee folds the shin
#     back, foot points the toes down.
#   spine / chest / head: (lean forward, turn to the left, tilt to the right).
import math

import artlib

LEG_UPPER = 0.41
LEG_LOWER = 0.42
ANKLE = 0.10


def skeleton(h=1.0, w=1.0):
    """h scales the height, w the width between the shoulders and the hips."""
    def s(p):
        return tuple(c * h for c in p)

    bones = [
        ("Root", None, (0, 0, 0), (0, 0, 0.25)),
        ("Hips", "Root", (0, 0, 0.95), (0, 0, 1.05)),
        ("Spine", "Hips", (0, 0, 1.05), (0, 0, 1.25)),
        ("Chest", "Spine", (0, 0, 1.25), (0, 0, 1.45)),
        ("Neck", "Chest", (0, 0, 1.45), (0, 0, 1.55)),
        ("Head", "Neck", (0, 0, 1.55), (0, 0, 1.85)),
    ]
    for side, x in (("L", 1), ("R", -1)):
        bones += [
            ("UpperArm_" + side, "Chest", (0.20 * x * w, 0, 1.42), (0.23 * x * w, 0, 1.15)),
            ("LowerArm_" + side, "UpperArm_" + side, (0.23 * x * w, 0, 1.15), (0.25 * x * w, 0, 0.92)),
            ("Hand_" + side, "LowerArm_" + side, (0.25 * x * w, 0, 0.92), (0.26 * x * w, 0, 0.82)),
            ("UpperLeg_" + side, "Hips", (0.10 * x * w, 0, 0.93), (0.10 * x * w, 0, 0.52)),
            ("LowerLeg_" + side, "UpperLeg_" + side, (0.10 * x * w, 0, 0.52), (0.10 * x * w, 0, 0.10)),
            ("Foot_" + side, "LowerLeg_" + side, (0.10 * x * w, 0, 0.10), (0.10 * x * w, -0.14, 0.02)),
        ]
    return [(n, p, s(a), s(b)) for n, p, a, b in bones]


# ---------------------------------------------------------------- pose helpers

class Pose(dict):
    def __init__(self, h=1.0):
        super().__init__()
        self.h = h
        self.plant = True   # drop the hips so the lower foot stays on the ground
        self["loc"] = (0, 0, 0)

    def arm(self, side, fwd=0, out=8, bend=10, twist=0, wrist=0):
        sign = -1 if side == "L" else 1
        self["UpperArm_" + side] = (-fwd, twist, sign * out)
        self["LowerArm_" + side] = (-bend, 0, 0)
        self["Hand_" + side] = (-wrist, 0, 0)
        return self

    def leg(self, side, fwd=0, knee=0, foot=0, out=0):
        sign = -1 if side == "L" else 1
        self["UpperLeg_" + side] = (-fwd, 0, sign * out)
        self["LowerLeg_" + side] = (knee, 0, 0)
        self["Foot_" + side] = (foot, 0, 0)
        return self

    def body(self, spine=(0, 0, 0), chest=(0, 0, 0), head=(0, 0, 0), neck=(0, 0, 0), hips=(0, 0, 0)):
        self["Spine"], self["Chest"], self["Head"], self["Neck"] = spine, chest, head, neck
        self["Hips"] = hips
        return self

    def at(self, up=None, fwd=0.0, right=0.0):
        """Sets the hips' offset; up=None keeps the feet planted."""
        if up is not None:
            self.plant = False
            self["loc"] = (right, fwd, up)
        else:
            self["loc"] = (right, fwd, self["loc"][2])
        return self

    def _leg_drop(self, side):
        fwd = -self.get("UpperLeg_" + side, (0, 0, 0))[0]
        knee = self.get("LowerLeg_" + side, (0, 0, 0))[0]
        a = math.radians(fwd)
        b = math.radians(fwd - knee)
        reach = LEG_UPPER * math.cos(a) + LEG_LOWER * math.cos(b)
        return (LEG_UPPER + LEG_LOWER - reach) * self.h

    def resolved(self):
        if self.plant:
            drop = min(self._leg_drop("L"), self._leg_drop("R"))
            r, f, _ = self["loc"]
            self["loc"] = (r, f, -drop)
        return dict(self)


def stand(h=1.0):
    p = Pose(h)
    p.arm("L").arm("R").leg("L").leg("R").body()
    return p


def mirror(p):
    """The same pose with left and right swapped (for the second half of a cycle)."""
    q = Pose(p.h)
    q.plant = p.plant
    for k, v in p.items():
        if k == "loc":
            q[k] = (-v[0], v[1], v[2])
        elif k.endswith("_L") or k.endswith("_R"):
            other = k[:-1] + ("R" if k.endswith("_L") else "L")
            q[other] = (v[0], -v[1], -v[2])
        else:
            q[k] = (v[0], -v[1], -v[2])
    return q


def cycle(a, b, length):
    """A looping stride: pose a, pose b (the passing pose), their mirrors, a."""
    ma, mb = mirror(a), mirror(b)
    return [(0, a), (length / 4, b), (length / 2, ma), (3 * length / 4, mb), (length, a)]


# ---------------------------------------------------------------- clips

def idle(h, length=2.0):
    a = stand(h)
    a.arm("L", out=9, bend=12).arm("R", out=9, bend=12)
    b = stand(h)
    b.arm("L", out=11, bend=16).arm("R", out=11, bend=16)
    b.body(spine=(-1, 0, 0), chest=(-2, 0, 0), head=(2, 0, 0))
    b.leg("L", fwd=3, knee=6).leg("R", fwd=3, knee=6)
    return [(0, a), (length / 2, b), (length, a)], True, length


def run(h, sprint=False):
    k = 1.35 if sprint else 1.0
    lean = 20 if sprint else 10
    a = Pose(h)  # left foot lands ahead
    a.leg("L", fwd=32 * k, knee=12, foot=-10).leg("R", fwd=-22 * k, knee=35 * k, foot=20)
    a.arm("L", fwd=-35 * k, out=12, bend=45).arm("R", fwd=42 * k, out=10, bend=80)
    a.body(spine=(lean, 8, 0), chest=(3, 6, 0), head=(-lean * 0.6, -10, 0))
    b = Pose(h)  # passing: right knee comes through high
    b.leg("L", fwd=0, knee=12, foot=0).leg("R", fwd=40 * k, knee=100 * k, foot=25)
    b.arm("L", fwd=5, out=12, bend=60).arm("R", fwd=5, out=10, bend=60)
    b.body(spine=(lean, 0, 0), chest=(3, 0, 0), head=(-lean * 0.6, 0, 0))
    b.at()
    length = 0.5 if sprint else 0.7
    keys = cycle(a, b, length)
    for t, p in keys:  # bounce: low at contact, high while passing
        p.resolved()
        r, f, up = p["loc"]
        lift = 0.05 if sprint else 0.035
        p["loc"] = (r, f, up + (lift if abs((t / length) * 4 % 2 - 1) < 0.01 else 0))
        p.plant = False
    return keys, True, length


def walk(h):
    a = Pose(h)
    a.leg("L", fwd=22, knee=5, foot=-8).leg("R", fwd=-15, knee=15, foot=12)
    a.arm("L", fwd=-18, out=9, bend=18).arm("R", fwd=20, out=9, bend=25)
    a.body(spine=(4, 6, 0), head=(-2, -5, 0))
    b = Pose(h)
    b.leg("L", fwd=0, knee=5).leg("R", fwd=20, knee=45, foot=10)
    b.arm("L", out=9, bend=18).arm("R", out=9, bend=18)
    b.body(spine=(4, 0, 0))
    keys = cycle(a, b, 0.8)
    for t, p in keys:
        p.resolved()
        if abs((t / 0.8) * 4 % 2 - 1) < 0.01:
            r, f, up = p["loc"]
            p["loc"] = (r, f, up + 0.02)
        p.plant = False
    return keys, True, 0.8


def jump(h, length=0.6):
    crouch = Pose(h)
    crouch.leg("L", fwd=45, knee=80, foot=-30).leg("R", fwd=45, knee=80, foot=-30)
    crouch.arm("L", fwd=-40, out=15, bend=20).arm("R", fwd=-40, out=15, bend=20)
    crouch.body(spine=(25, 0, 0), chest=(5, 0, 0), head=(-20, 0, 0))
    push = Pose(h)
    push.leg("L", fwd=5, knee=5, foot=35).leg("R", fwd=-5, knee=10, foot=35)
    push.arm("L", fwd=150, out=20, bend=15).arm("R", fwd=150, out=20, bend=15)
    push.body(spine=(-5, 0, 0), head=(-10, 0, 0)).at(up=0.06)
    tuck = Pose(h)
    tuck.leg("L", fwd=55, knee=85, foot=10).leg("R", fwd=20, knee=60, foot=15)
    tuck.arm("L", fwd=110, out=45, bend=30).arm("R", fwd=120, out=45, bend=30)
    tuck.body(spine=(10, 0, 0), head=(-5, 0, 0)).at(up=0.1)
    s = length / 0.6
    return [(0, crouch), (0.12 * s, push), (0.35 * s, tuck), (length, tuck)], False, length


def fall(h):
    a = Pose(h)
    a.leg("L", fwd=35, knee=50, foot=10).leg("R", fwd=5, knee=30, foot=20)
    a.arm("L", fwd=60, out=70, bend=25).arm("R", fwd=40, out=75, bend=20)
    a.body(spine=(-8, 0, 0), head=(-12, 0, 0)).at(up=0.0)
    b = Pose(h)
    b.leg("L", fwd=15, knee=35, foot=15).leg("R", fwd=30, knee=55, foot=10)
    b.arm("L", fwd=40, out=80, bend=20).arm("R", fwd=65, out=65, bend=30)
    b.body(spine=(-5, 0, 0), head=(-10, 0, 0)).at(up=0.0)
    return [(0, a), (0.4, b), (0.8, a)], True, 0.8


def land(h):
    hit = Pose(h)
    hit.leg("L", fwd=60, knee=100, foot=-40).leg("R", fwd=55, knee=100, foot=-40)
    hit.arm("L", fwd=40, out=35, bend=30).arm("R", fwd=40, out=35, bend=30)
    hit.body(spine=(30, 0, 0), head=(-25, 0, 0))
    mid = Pose(h)
    mid.leg("L", fwd=25, knee=45, foot=-20).leg("R", fwd=25, knee=45, foot=-20)
    mid.arm("L", fwd=10, out=15, bend=20).arm("R", fwd=10, out=15, bend=20)
    mid.body(spine=(12, 0, 0), head=(-8, 0, 0))
    return [(0, hit), (0.18, mid), (0.4, stand(h))], False, 0.4


def climb(h, length=1.0):
    a = Pose(h)  # right hand high, left knee high
    a.arm("R", fwd=165, out=12, bend=25).arm("L", fwd=115, out=12, bend=70)
    a.leg("L", fwd=70, knee=95, foot=-15).leg("R", fwd=25, knee=40, foot=-10)
    a.body(spine=(-4, 0, 0), head=(-15, 0, 0)).at(up=0.0, fwd=0.02)
    b = mirror(a)
    return [(0, a), (length / 2, b), (length, a)], True, length


def die(h):
    hit = stand(h)
    hit.arm("L", fwd=30, out=45, bend=40).arm("R", fwd=25, out=50, bend=40)
    hit.body(spine=(-15, 0, 0), chest=(-8, 0, 0), head=(-25, 0, 0))
    hit.leg("L", fwd=10, knee=25).leg("R", fwd=-5, knee=10)
    down = Pose(h)
    down.leg("L", fwd=35, knee=60).leg("R", fwd=20, knee=40)
    down.arm("L", fwd=80, out=60, bend=30).arm("R", fwd=70, out=65, bend=30)
    down.body(hips=(-45, 0, 0), spine=(-10, 0, 0), head=(-10, 0, 0)).at(up=-0.45 * h, fwd=0.1)
    flat = Pose(h)
    flat.leg("L", fwd=15, knee=25, foot=20).leg("R", fwd=5, knee=8, foot=30)
    flat.arm("L", fwd=100, out=75, bend=25).arm("R", fwd=95, out=80, bend=15)
    flat.body(hips=(-88, 0, 0), spine=(-3, 0, 0), head=(5, 20, 0)).at(up=-0.78 * h, fwd=0.25)
    settle = Pose(h)
    settle.update(flat)
    settle.plant = False
    settle["Head"] = (0, 25, 0)
    return [(0, stand(h)), (0.2, hit), (0.6, down), (0.95, flat), (1.2, settle)], False, 1.2


def victory(h):
    a = stand(h)
    a.arm("L", fwd=170, out=25, bend=20).arm("R", fwd=170, out=25, bend=20)
    a.body(spine=(-6, 0, 0), head=(-15, 0, 0))
    b = Pose(h)
    b.arm("L", fwd=160, out=35, bend=70).arm("R", fwd=175, out=20, bend=5)
    b.leg("L", fwd=20, knee=40).leg("R", fwd=20, knee=40)
    b.body(spine=(-10, 0, 0), head=(-20, 0, 0)).at(up=0.08)
    c = mirror(b)
    return [(0, a), (0.5, b), (1.0, a), (1.5, c), (2.0, a)], True, 2.0


def laser_aim(h):
    a = stand(h)
    a.arm("R", fwd=88, out=6, bend=0, wrist=0).arm("L", fwd=20, out=15, bend=40)
    a.leg("L", fwd=15, knee=10).leg("R", fwd=-10, knee=8)
    a.body(spine=(0, -10, 0), chest=(0, -8, 0), head=(0, 18, 0))
    b = stand(h)
    b.update(a)
    b["UpperArm_R"] = (-92, 0, 2)
    b["Chest"] = (0, -4, 0)
    return [(0, a), (0.5, b), (1.0, a)], True, 1.0


def melee(h):
    wind = stand(h)
    wind.arm("R", fwd=-35, out=25, bend=100).arm("L", fwd=45, out=15, bend=90)
    wind.leg("L", fwd=20, knee=15).leg("R", fwd=-15, knee=15)
    wind.body(spine=(8, -30, 0), chest=(0, -15, 0), head=(0, 35, 0))
    strike = stand(h)
    strike.arm("R", fwd=90, out=5, bend=5).arm("L", fwd=30, out=20, bend=100)
    strike.leg("L", fwd=25, knee=20).leg("R", fwd=-20, knee=15)
    strike.body(spine=(15, 30, 0), chest=(5, 15, 0), head=(-10, -35, 0))
    # the fist is out from 0.3 s to 0.5 s, inside the hit box's 0.25-0.55 s
    return [(0, stand(h)), (0.15, wind), (0.3, strike), (0.5, strike), (0.8, stand(h))], False, 0.8


def kick(h):
    chamber = stand(h)
    chamber.leg("L", fwd=70, knee=95, foot=10).leg("R", fwd=-5, knee=15)
    chamber.arm("L", fwd=40, out=30, bend=90).arm("R", fwd=30, out=35, bend=100)
    chamber.body(spine=(-5, 10, 0), head=(5, -10, 0))
    out = stand(h)
    out.leg("L", fwd=85, knee=5, foot=-25).leg("R", fwd=-10, knee=12)
    out.arm("L", fwd=-20, out=40, bend=40).arm("R", fwd=45, out=30, bend=90)
    out.body(spine=(-15, 15, 0), head=(10, -15, 0))
    # the left foot is out from 0.32 s to 0.58 s, inside the hit box's 0.3-0.6 s
    return [(0, stand(h)), (0.18, chamber), (0.32, out), (0.58, out), (0.9, stand(h))], False, 0.9


def push(h):
    load = stand(h)
    load.arm("L", fwd=30, out=20, bend=110).arm("R", fwd=30, out=20, bend=110)
    load.leg("L", fwd=15, knee=25).leg("R", fwd=-10, knee=20)
    load.body(spine=(-8, 0, 0), head=(5, 0, 0))
    shove = stand(h)
    shove.arm("L", fwd=85, out=10, bend=5, wrist=-40).arm("R", fwd=85, out=10, bend=5, wrist=-40)
    shove.leg("L", fwd=35, knee=30).leg("R", fwd=-25, knee=10)
    shove.body(spine=(22, 0, 0), head=(-20, 0, 0))
    # both hands are out from 0.38 s to 0.68 s, inside the hit boxes' 0.35-0.7 s
    return [(0, stand(h)), (0.25, load), (0.38, shove), (0.68, shove), (1.0, stand(h))], False, 1.0


def hit(h):
    recoil = stand(h)
    recoil.arm("L", fwd=20, out=40, bend=50).arm("R", fwd=25, out=40, bend=50)
    recoil.leg("L", fwd=-10, knee=25).leg("R", fwd=15, knee=20)
    recoil.body(spine=(-18, 10, 0), chest=(-8, 0, 0), head=(-25, 0, 0)).at(fwd=-0.05)
    return [(0, stand(h)), (0.12, recoil), (0.5, stand(h))], False, 0.5


PLAYER_CLIPS = {
    "Idle": idle, "Run": run, "Sprint": lambda h: run(h, sprint=True), "Jump": jump,
    "Fall": fall, "Land": land, "Climb": climb, "Die": die, "Victory": victory,
}

# Names and lengths match the opponents' controllers (data/animators/agent.json,
# thief.json, laser_guard.json), whose attack events switch the hit boxes
# while the blow is out.
OPPONENT_CLIPS = {
    "Idle": idle,
    "Walk": walk, "Run": run, "Jump": lambda h: jump(h, length=1.0), "Fall": fall,
    "Climb": lambda h: climb(h, length=1.2), "Aim": laser_aim, "Punch": melee, "Kick": kick,
    "Push": push, "Hit": hit, "Die": die,
}


def add_clips(arm_obj, clips, h, fps):
    for name, make in clips.items():
        keys, loop, length = make(h)
        resolved = [(t, p.resolved() if isinstance(p, Pose) else p) for t, p in keys]
        artlib.add_clip(arm_obj, name, resolved, fps, loop=loop)
