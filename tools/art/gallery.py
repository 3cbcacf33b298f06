#!/usr/bin/env python3
"""Shows every model in the game's own renderer: writes a scratch data root
with three gallery scenes (the characters playing a clip, the course pieces
playing theirs, the props and the skyline), runs the game headless through
them and saves a screenshot of each.

    tools/art/gallery.py OUT_DIR [--clip Run] [--game PATH]

OUT_DIR gets chars.png, course.png, props.png (and the scratch data root in
OUT_DIR/data). The game binary defaults to build/release/src/app/parkour, else
build/test/src/app/parkour. Nothing under data/ is written: the scratch root
links to it, and PARKOUR_DATA points the game there for this one run.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

CHARACTERS = ["police_officer", "police_patrol", "police_swat", "police_traffic", "police_chief",
              "police_moto", "thief_striped", "thief_hoodie", "thief_brute"]
COURSE = ["platform_2x2", "scaffold_4x2", "wall_4x3", "ladder_3", "crate_wood", "crate_metal",
          "railing_4", "lava_4x4", "wind_zone", "boost_pad", "checkpoint_flag", "checkpoint_arrow", "finish_gate", "rooftop_4x4"]
COURSE_CLIPS = {"lava_4x4": ("Flow", 4), "wind_zone": ("Blow", 2), "boost_pad": ("Pulse", 1.2),
                "checkpoint_flag": ("Wave", 1.6), "checkpoint_arrow": ("Bob", 2)}
PROPS = ["ac_unit", "antenna", "girder_6", "cement_bags", "window_lit", "billboard_a", "billboard_b",
         "water_tower", "crane", "enemy_bot", "street_lamp", "roof_access", "traffic_cone", "barrier"]


def controller(clip, length):
    """A one-state animator that loops `clip`."""
    return {"name": "Show" + clip, "parameters": [], "clips": [{"name": clip, "length": length, "loop": True}],
            "layers": [{"name": "Base", "default": clip, "states": [{"name": clip, "clip": clip}]}]}


def scene(name, items, cam_pos, cam_rot):
    objs = [
        {"name": "Ground", "scale": [80, 1, 80], "position": [0, -0.5, 0],
         "components": [{"type": "Renderer", "material": "materials/ground.json", "castShadows": False}]},
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1, "shadows": "Soft"}]},
        {"name": "MainCamera", "position": cam_pos, "rotation": cam_rot,
         "components": [{"type": "Camera", "fieldOfView": 45, "farClipPlane": 600}]},
    ]
    for i, (model, pos, rot, clip, length) in enumerate(items):
        comps = [{"type": "Renderer", "model": model}]
        if clip:
            comps.append({"type": "Animator", "controller": controller(clip, length)})
        objs.append({"name": "M%d" % i, "position": pos, "rotation": rot, "components": comps})
    return {"name": name, "objects": objs}


def build_root(dst, clip):
    data = os.path.join(ROOT, "data")
    shutil.rmtree(dst, ignore_errors=True)
    os.makedirs(dst)
    for n in os.listdir(data):
        if n != "scenes":
            os.symlink(os.path.join(data, n), os.path.join(dst, n))
    shutil.copytree(os.path.join(data, "scenes"), os.path.join(dst, "scenes"))
    build = json.load(open(os.path.join(dst, "scenes", "build.json")))
    thief_clip = {"Run": "Walk", "Sprint": "Run", "Victory": "Idle"}.get(clip, clip)
    lengths = {"Idle": 2.0, "Run": 0.7, "Walk": 0.8, "Sprint": 0.5, "Climb": 1.0, "Victory": 2.0}
    chars = []
    for i, c in enumerate(CHARACTERS):
        cl = thief_clip if c.startswith("thief") else clip
        chars.append(("models/characters/%s.glb" % c, [(i - 4) * 1.1, 0, 0], [0, 180, 0], cl, lengths.get(cl, 1.0)))
    # pieces whose top is at their origin stand on what they would cover
    lift = {"rooftop_4x4": 12.3, "platform_2x2": 0.4, "scaffold_4x2": 2.08, "checkpoint_arrow": 3.0}
    course = []
    for i, c in enumerate(COURSE):
        clip_len = COURSE_CLIPS.get(c, (None, 0))
        course.append(("models/course/%s.glb" % c, [(i % 5 - 2) * 7, lift.get(c, 0), (i // 5) * 9],
                       [0, 200, 0]) + clip_len)
    props = [("models/props/%s.glb" % p, [(i % 7 - 3) * 8, 0, (i // 7) * 14 + (6 if p in ("crane", "water_tower") else 0)],
              [0, 200, 0]) + (("Idle", 2.0) if p == "enemy_bot" else (None, 0)) for i, p in enumerate(PROPS)]
    props.append(("models/skyline/skyline_ring.glb", [0, 0, 0], [0, 0, 0], None, 0))
    for name, items, cam, rot in (("GalleryChars", chars, [0, 1.5, -9], [4, 0, 0]),
                                  ("GalleryCourse", course, [0, 11, -24], [22, 0, 0]),
                                  ("GalleryProps", props, [0, 8, -26], [10, 0, 0])):
        path = "scenes/%s.json" % name.lower()
        json.dump(scene(name, items, cam, rot), open(os.path.join(dst, path), "w"), indent=1)
        build["scenes"].append({"name": name, "file": path})
    json.dump(build, open(os.path.join(dst, "scenes", "build.json"), "w"), indent=1)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("out")
    ap.add_argument("--clip", default="Idle", help="the characters' clip (default Idle)")
    ap.add_argument("--game", help="the parkour program")
    a = ap.parse_args()
    game = a.game or next((p for p in (os.path.join(ROOT, "build", d, "src", "app", "parkour") for d in ("release", "test"))
                           if os.path.exists(p)), None)
    if not game:
        sys.exit("gallery: build the game first (./run or ./test), or name it with --game")
    out = os.path.abspath(a.out)
    build_root(os.path.join(out, "data"), a.clip)
    steps = [{"run_until": {"scene": "MainMenu"}, "timeout": 20},
             {"call": {"component": "AdsManager", "method": "HideMrec"}},
             {"call": {"component": "AdsManager", "method": "HideBanner"}}]
    for name, shot in (("GalleryChars", "chars.png"), ("GalleryCourse", "course.png"), ("GalleryProps", "props.png")):
        steps += [{"load": name}, {"run": 0.35}, {"screenshot": shot}]
    steps.append({"quit": True})
    scenario = os.path.join(out, "gallery.json")
    json.dump({"steps": steps}, open(scenario, "w"))
    env = dict(os.environ, PARKOUR_DATA=os.path.join(out, "data"))
    subprocess.run([game, "--headless", "--scenario", scenario, "--journal", os.path.join(out, "journal.jsonl"),
                    "--screenshots", out, "--data-dir", os.path.join(out, "saved")], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    print("gallery: %s/chars.png, course.png, props.png" % out)


if __name__ == "__main__":
    main()
