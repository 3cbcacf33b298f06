#!/usr/bin/env python3
"""Writes data/scenes/level_test.json, the "LevelTest" scene: one short straight
course with every level piece placed from data/templates (five checkpoints,
lava, a wind zone, a boost pad, shrink and grow volumes, an animator trigger,
the fall-out zone) and the four level panels, the panel queue, the in-level ad
timer and the sound. Tests, QA scenarios and screenshots share it.

Template instances cannot set fields, so the pieces that must point outside
themselves (the level manager, the pause and win panels) are copied in from
their templates and patched here. Standard library only.

    tools/make_level_test.py          write the scene
    tools/make_level_test.py --check  exit 1 if the committed scene differs
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "scenes", "level_test.json")


def template(path, **root):
    with open(os.path.join(ROOT, "data", path)) as f:
        o = json.load(f)
    o.update(root)
    return o


def paths_in(o, prefix=""):
    here = o["name"] if not prefix else prefix + "/" + o["name"]
    out = {here}
    for c in o.get("children", []):
        out |= paths_in(c, here)
    return out


def rebase(o, at):
    """A template's tree copied into the scene at path `at`: its paths, which
    are relative to its root, become scene paths."""
    own = {p.split("/", 1)[1] for p in paths_in(o) if "/" in p}

    def fix(v):
        if isinstance(v, str):
            if v == ".":
                return at
            return at + "/" + v if v in own else v
        if isinstance(v, list):
            return [fix(x) for x in v]
        if isinstance(v, dict):
            return {k: (fix(x) if k in ("target", "object") or not isinstance(x, str) else x) if k != "type" else x
                    for k, x in v.items()}
        return v

    def walk(node):
        for c in node.get("components", []):
            for k in list(c):
                if k != "type":
                    c[k] = fix(c[k])
        for ch in node.get("children", []):
            walk(ch)

    walk(o)
    return o


def component(o, type_name):
    return next(c for c in o["components"] if c["type"] == type_name)


def inst(path, name, position, rotation=None):
    o = {"template": path, "name": name, "position": position}
    if rotation:
        o["rotation"] = rotation
    return o


def rect(amin, amax, pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, comps, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, text, size):
    return ui(name, [rect((0, 0), (1, 1)), {"type": "Text", "text": text, "fontSize": size, "color": [1, 1, 1, 1],
                                           "alignment": "MiddleCenter"}])


CHECKPOINT_Z = [6, 20, 34, 48, 62]
SOUNDS = {"buttonSound": "button", "dieSound": "die", "failSound": "fail", "checkPointSound": "checkpoint",
          "jumpSound": "jump", "explosionSound": "explosion", "bigExplosionSound": "big_explosion",
          "coinCollect": "coin"}


def scene():
    objects = []
    objects.append({"name": "Sun", "rotation": [50, -30, 0],
                    "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1, "shadows": "Hard"}]})
    objects.append({"name": "MainCamera", "position": [0, 6, -14], "rotation": [20, 0, 0],
                    "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.45, 0.62, 0.85, 1]},
                                   {"type": "FollowCamera", "smoothTime": 0.2}]})
    objects.append({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 30], "scale": [10, 1, 80],
                    "components": [{"type": "Renderer", "material": "materials/ground.json", "castShadows": False},
                                   {"type": "BoxCollider", "size": [1, 1, 1]}]})
    objects.append({"name": "Start", "position": [0, 0, -5]})
    objects.append({"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, -5],
                    "components": [{"type": "CharacterBody", "bodySize": [0.8, 1.8], "mass": 70},
                                   {"type": "CharacterActor", "joystick": "Canvas/HUD/Joystick", "movementReference": "MainCamera"},
                                   {"type": "CharacterSkinSwitcher", "characterSkins": ["Player/Skin"], "currentSkinIndex": 0},
                                   {"type": "LavaDetector"}],
                    "children": [
                        {"name": "States", "components": [{"type": "CharacterStateController"},
                                                          {"type": "NormalMovement", "baseSpeedLimit": 6}]},
                        {"name": "Skin", "components": [
                            {"type": "Animator", "controller": {"name": "Police", "parameters": [
                                {"name": "Die", "type": "bool"}, {"name": "Press", "type": "trigger"}],
                                "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}},
                            {"type": "CharacterSkin", "animator": "Player/Skin", "sprite": "sprites/characters/police_officer.png"}],
                         "children": [{"name": "Body", "position": [0, 0.9, 0], "scale": [0.8, 0.9, 0.8],
                                       "components": [{"type": "Renderer", "mesh": "Capsule", "material": "materials/police.json"}]}]},
                        rebase(template("templates/level/lava_death_effect.json"), "Player/LavaDeathEffect")]})

    course = []
    for i, z in enumerate(CHECKPOINT_Z):
        last = i == len(CHECKPOINT_Z) - 1
        course.append(inst("templates/level/finish.json" if last else "templates/level/check_point.json",
                           "Finish" if last else f"CheckPoint{i}", [0, 0, z]))
    course += [inst("templates/level/lava.json", "Lava", [3, 0, 13]),
               inst("templates/level/boost_pad.json", "BoostPad", [-3, 0, 26]),
               inst("templates/level/wind_zone.json", "Wind", [0, 0, 41], [0, 90, 0]),
               inst("templates/level/scale_volume.json", "Shrink", [3, 0, 54]),
               inst("templates/level/scale_restore.json", "Grow", [3, 0, 58]),
               inst("templates/level/animator_trigger.json", "Button", [-3, 0, 10]),
               inst("templates/level/kill_zone.json", "FallOut", [0, -12, 30])]
    objects.append({"name": "Course", "children": course})

    manager = rebase(template("templates/level/level_manager.json"), "LevelManager")
    component(manager, "LevelManager").update({
        "characterActor": "Player", "failPanel": "Canvas/FailPanel", "winPanel": "Canvas/WinPanel",
        "checkPointPanel": "Canvas/CheckPointPanel", "lavaDeathParticle": "Player/LavaDeathEffect"})
    component(manager, "CheckPointManager").update({
        "checkPoints": [f"Course/CheckPoint{i}" for i in range(len(CHECKPOINT_Z) - 1)] + ["Course/Finish"],
        "progressBar": "Canvas/HUD/Progress", "startPoint": "Start"})
    manager["children"] = []  # the scene's own Start stands for the template's start point
    component(manager, "CheckPointManager")["startPoint"] = "Start"
    objects.append(manager)
    objects.append({"name": "PanelManager", "components": [
        {"type": "PanelManager", "Joystick": "Canvas/HUD/Joystick", "characterSkinPanel": None,
         "onBackWithNothingOpen": [{"target": "PanelManager", "component": "PanelManager", "method": "AddPanel",
                                    "arg": "Canvas/PausePanel"}]}]})
    objects.append({"name": "TimeLogger", "components": [
        {"type": "TimeLogger", "logMinutes": [1, 2, 3], "prefix": "level_test_", "suffix": "_min"}]})
    objects.append({"name": "Immersive", "components": [{"type": "ImmersiveManager", "Batch1": ["Props/Crate"]}]})
    objects.append({"name": "Props", "children": [
        {"name": "Crate", "position": [-4, 0.5, 16], "components": [
            {"type": "Renderer", "mesh": "Cube", "material": {"name": "Crate", "colors": {"_Color": [0.6, 0.42, 0.2, 1]}}},
            {"type": "BoxCollider"}]}]})
    objects.append({"name": "SoundController", "components": [
        {"type": "AudioSource", "output": {"mixer": "audio/main_mixer.json", "group": "Sfx"}},
        dict({"type": "SoundController", "audioMixer": "audio/main_mixer.json", "sfxAudioSource": "SoundController"},
             **{k: f"sounds/{v}.wav" for k, v in SOUNDS.items()})]})

    pause = rebase(template("templates/panels/pause_panel.json"), "Canvas/PausePanel")
    component(pause, "PausePanel")["settingsPanel"] = "Canvas/SettingsPanel"
    win = rebase(template("templates/panels/win_panel.json"), "Canvas/WinPanel")
    component(win, "WinPanel").update({"characterSkinSwitcher": "Player", "nextSceneIndex": 1})
    progress = ui("Progress", [rect((0.5, 1), (0.5, 1), (0, -70), (640, 46)),
                               {"type": "Image", "color": [0.05, 0.07, 0.12, 0.75]},
                               {"type": "ProgressBar", "filler": "Canvas/HUD/Progress/Fill",
                                "progressText": "Canvas/HUD/Progress/Percent",
                                "progressStartEventString": "level_test_start", "progressEndEventString": "level_test_end",
                                "progressEventPrefix": "level_test_", "progressEventSuffix": "_percent",
                                "progressEvents": [25, 50, 75]}],
                  [ui("Fill", [rect((0, 0), (1, 1), (0, 0), (-10, -10)),
                               {"type": "Image", "color": [0.25, 0.85, 0.35, 1], "imageType": "Filled",
                                "fillMethod": "Horizontal", "fillAmount": 0}]),
                   label("Percent", "0%", 34)])
    hud = ui("HUD", [rect((0, 0), (1, 1))], [
        ui("Joystick", [rect((0, 0), (0.4, 0.6)), {"type": "FloatingJoystick", "deadZone": 0.05}]),
        ui("JumpButton", [rect((1, 0), (1, 0), (-190, 190), (230, 230)), {"type": "Image", "color": [0.1, 0.45, 0.95, 0.85]},
                          {"type": "Button", "onClick": [{"target": "Player", "component": "CharacterActor", "method": "Jump"}]}],
           [label("Label", "JUMP", 54)]),
        ui("PauseButton", [rect((0, 1), (0, 1), (90, -90), (120, 120)), {"type": "Image", "color": [0.08, 0.1, 0.16, 0.8]},
                           {"type": "Button", "onClick": [{"target": "PanelManager", "component": "PanelManager",
                                                           "method": "AddPanel", "arg": "Canvas/PausePanel"}]}],
           [label("Label", "II", 60)]),
        progress])
    canvas = ui("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
                           rect((0, 0), (1, 1))],
                [hud,
                 inst("templates/panels/check_point_panel.json", "CheckPointPanel", [0, 0, 0]),
                 inst("templates/panels/fail_panel.json", "FailPanel", [0, 0, 0]),
                 pause, win,
                 {"template": "templates/ui/settings_panel.json", "name": "SettingsPanel"},
                 {"template": "templates/ui/in_game_ads.json", "name": "InGameAds"}])
    for o in canvas["children"]:
        if "template" in o:
            o.pop("position", None)
    objects.append(canvas)
    return {"name": "LevelTest", "objects": objects}


def main():
    text = json.dumps(scene(), indent=1) + "\n"
    if "--check" in sys.argv:
        with open(OUT) as f:
            if f.read() != text:
                print(f"{OUT} differs from what tools/make_level_test.py writes", file=sys.stderr)
                return 1
        return 0
    with open(OUT, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
