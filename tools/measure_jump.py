#!/usr/bin/env python3
"""Measures the player's real jump on the character controller, headless.

    tools/measure_jump.py [--parkour BIN] [--speed 6] [--json]

Builds a throw-away data root (the game's data/ with one flat yard scene
added to the build list), runs the `parkour` program on a scenario that runs
up to full speed, presses jump with the stick held (a running jump) and
dumps the player's position every frame until it lands, then does the same
letting go of the stick at take-off. Prints the flight: apex, air time, the
running jump's length on flat ground and how far it carries to a ledge
higher or lower than the take-off. The levels' gaps are designed from these
figures (docs/levels.md): every required jump at most about 80 % of them.

Standard library only.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FPS = 60
PIT = 3.0


def yard(speed, edge=None):
    # With an edge the runway ends there and the ground beyond is PIT m lower,
    # so the flight shows how far the jump carries down to a lower ledge.
    if edge is None:
        ground = [{"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
                   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]}]
    else:
        ground = [{"name": "Runway", "layer": "Ground", "position": [0, -0.5, (edge - 200) / 2],
                   "components": [{"type": "BoxCollider", "size": [400, 1, edge + 200]}]},
                  {"name": "Pit", "layer": "Ground", "position": [0, -PIT - 0.5, 0],
                   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]}]
    return {
        "name": "JumpYard",
        "objects": ground + [
            {"name": "Stick", "components": [{"type": "FloatingJoystick"}]},
            {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, -150],
             "components": [{"type": "CharacterBody", "bodySize": [0.8, 1.8], "mass": 70},
                            {"type": "CharacterActor", "joystick": "Stick"}],
             "children": [{"name": "States", "components": [
                 {"type": "CharacterStateController"},
                 {"type": "NormalMovement", "baseSpeedLimit": speed}]}]},
        ],
    }


def scenario(hold_through_jump):
    frame = 1.0 / FPS
    steps = [{"load": "JumpYard"}, {"run": 0.5},
             {"move": {"x": 0, "y": 1}, "seconds": 2.0}, {"dump": "scene"},
             {"call": {"component": "CharacterActor", "method": "Jump"}}]
    # The stick is held again before the next frame, so the actor sees it held throughout.
    each = {"move": {"x": 0, "y": 1}, "seconds": frame} if hold_through_jump else {"run": frame}
    steps.append({"repeat": 90, "steps": [each, {"dump": "scene"}]})
    return {"seed": 1, "fps": FPS, "steps": steps}


def player_track(journal):
    track = []
    with open(journal) as f:
        for line in f:
            j = json.loads(line)
            if j.get("kind") != "dump":
                continue
            for o in j["snapshot"]:
                if o["path"] == "Player":
                    track.append((j["t"], o["position"]))
    return track


def write_yard(data, speed, edge=None):
    with open(os.path.join(data, "scenes", "jump_yard.json"), "w") as f:
        json.dump(yard(speed, edge), f)


def run(parkour, data, work, name, hold):
    path = os.path.join(work, name + ".json")
    with open(path, "w") as f:
        json.dump(scenario(hold), f)
    journal = os.path.join(work, name + ".jsonl")
    env = dict(os.environ, PARKOUR_DATA=data)
    subprocess.run([parkour, "--headless", "--scenario", path, "--journal", journal,
                    "--data-dir", os.path.join(work, "save-" + name)], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return player_track(journal)


def flight(track, pit_track):
    t0, p0 = track[0]
    apex = max(p[1] for _, p in track) - p0[1]
    # Landed: back at take-off height after having left it.
    landed = None
    for i, (t, p) in enumerate(track[2:], start=2):
        if p[1] <= p0[1] + 1e-3:
            landed = (t, p)
            break
    air = (landed[0] - t0) if landed else None
    length = (landed[1][2] - p0[2]) if landed else None

    def carry(dy, tr):
        # Furthest forward point of the flight at or above take-off + dy (before it lands).
        start = tr[0][1]
        best = None
        for _, p in tr[1:]:
            if p[1] - start[1] >= dy:
                best = p[2] - start[2]
            elif best is not None:
                break
        return best

    carries = {dy: carry(dy, track) for dy in (0.0, 0.5, 1.0, 1.5)}
    if pit_track:
        carries.update({dy: carry(dy, pit_track) for dy in (-1.0, -2.0, -PIT + 0.01)})
    return {"apex": apex, "air_time": air, "length": length,
            "carry": {f"{dy:+.1f}": d for dy, d in sorted(carries.items())}}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--parkour", default=os.path.join(ROOT, "build", "test", "src", "app", "parkour"))
    ap.add_argument("--speed", type=float, default=6.0, help="the player's base speed limit")
    ap.add_argument("--json", action="store_true", help="print the figures as JSON")
    args = ap.parse_args()
    if not os.access(args.parkour, os.X_OK):
        sys.exit(f"measure_jump: no parkour program at {args.parkour} (build it, or pass --parkour)")

    work = tempfile.mkdtemp(prefix="measure_jump.")
    try:
        data = os.path.join(work, "data")
        shutil.copytree(os.path.join(ROOT, "data"), data, symlinks=True)
        write_yard(data, args.speed)
        build = os.path.join(data, "scenes", "build.json")
        with open(build) as f:
            scenes = json.load(f)
        scenes["scenes"].append({"name": "JumpYard", "file": "scenes/jump_yard.json"})
        with open(build, "w") as f:
            json.dump(scenes, f)

        held_track = run(args.parkour, data, work, "held", True)
        released = flight(run(args.parkour, data, work, "released", False), None)
        # The same running jump again, the runway ending just past the take-off.
        write_yard(data, args.speed, edge=held_track[0][1][2] + 0.3)
        held = flight(held_track, run(args.parkour, data, work, "pit", True))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    out = {"speed": args.speed, "running_jump": held, "stick_released": released}
    if args.json:
        print(json.dumps(out, indent=2))
        return
    print(f"base speed limit {args.speed} m/s")
    print(f"running jump, stick held: apex {held['apex']:.2f} m, air {held['air_time']:.2f} s, "
          f"length {held['length']:.2f} m on flat ground")
    for dy, d in held["carry"].items():
        print(f"  to a ledge {dy} m: {d:.2f} m forward" if d is not None else f"  to a ledge {dy} m: out of reach")
    print(f"stick let go at take-off: length {released['length']:.2f} m")


if __name__ == "__main__":
    main()
