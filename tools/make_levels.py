#!/usr/bin/env python3
"""Writes the three level scenes from their course descriptions.

    tools/make_levels.py            write data/scenes/<level>.json and the course materials
    tools/make_levels.py --check    exit 1, naming the file, if a committed scene differs

The courses are tools/levels/rooftops.py, construction_site.py and
police_chase.py, built from the pieces of tools/levels/course.py and kit.py.
The scene files this writes are what the game loads (and what is committed);
edit the course, run this, commit both. Standard library only.
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))

import course  # noqa: E402
import materials  # noqa: E402
import construction_site  # noqa: E402
import police_chase  # noqa: E402
import rooftops  # noqa: E402

LEVELS = [(rooftops, "scenes/rooftops.json", "scenarios/rooftops_course.json"),
          (construction_site, "scenes/construction_site.json", "scenarios/construction_site_course.json"),
          (police_chase, "scenes/police_chase.json", "scenarios/police_chase_course.json")]


# The course scenarios play without timed ad breaks or interstitials after
# a checkpoint: they prove the course; the ad flows have scenarios of their own.
# The listed test device keeps the game's ordinary log lines (the panels' "Panel Opened: ") in the journal.
TEST_DEVICE = "00000000000000000000000000000000"
COURSE_REMOTE = {"values": {"Inter_timer_ad": 0, "Intr_chk_poin_cmplt": False, "deviceIds": [TEST_DEVICE]}}


def level_start(module):
    # The menu hands over as its mode choice does: the level loaded, the menu's MREC put away.
    return [{"run_until": {"scene": "MainMenu"}, "timeout": 10},
            {"load": module.NAME},
            {"run_until": {"scene": module.NAME}, "timeout": 5},
            {"run": 1},
            {"call": {"component": "AdsManager", "method": "HideMrec"}}]


def hold_steps(leg):
    steps = []
    for seconds, x, jumps in leg:
        if x is None:  # the thumb off the stick: standing still for a while
            steps.append({"run": seconds})
            continue
        step = {"move": {"x": x, "y": 1}, "seconds": seconds}
        if jumps:
            step["jump_at"] = jumps
        steps.append(step)
    return steps


def course_steps(module, level, legs):
    """The menu, the level, then each leg of the course on the stick and the jump button; a
    leg ends on a checkpoint, whose panel the player continues from."""
    steps = level_start(module)
    for i, leg in enumerate(legs):
        steps += hold_steps(leg)
        cp = level.checkpoints[i]
        if cp == level.checkpoints[-1]:
            steps.append({"run_until": {"active": "Canvas/WinPanel/Panel"}, "timeout": 3})
            break
        steps.append({"run_until": {"all": [{"active": "Canvas/CheckPointPanel/Panel"},
                                            {"position": "Player", "within": 3.5, "of": cp}]}, "timeout": 3})
        steps.append({"click": "Canvas/CheckPointPanel/Panel/Window/ContinueButton"})
        steps.append({"run": 0.5})
    return steps


def course_scenario(module, level):
    """The whole course with move and jump alone, ending on the win panel: every jump is made at
    the character's real speed and jump height."""
    if len(module.LEGS) != len(level.checkpoints):
        print(f"make_levels: {module.NAME}: {len(module.LEGS)} legs for {len(level.checkpoints)} checkpoints", file=sys.stderr)
    return {"seed": 1, "remote_config": COURSE_REMOTE, "steps": course_steps(module, level, module.LEGS)}


# A QA tester's look at the game: the listed device keeps the log lines (the
# panels' "Panel Opened: "), ads and analytics journaled as they happen.
QA_REMOTE = {"values": {"deviceIds": [TEST_DEVICE]}}
PANEL_BUTTONS = {
    "continue": "Canvas/CheckPointPanel/Panel/Window/ContinueButton",
    "restart": "Canvas/FailPanel/Panel/Window/RestartButton",
    "skip": "Canvas/FailPanel/Panel/Window/SkipWithAdButton",
    "resume": "Canvas/PausePanel/Panel/Window/ResumeButton",
    "home": "Canvas/PausePanel/Panel/Window/HomeButton",
    "next": "Canvas/WinPanel/Panel/Window/NextButton",
    "break": "Canvas/InGameAds/AdBreakScreen/Content/Box/Continue",
    "pause": "Canvas/HUD/PauseButton",
}


def percent(i, n):
    return f"{int(i * 100 // (n - 1))}%"


def checkpoints_scenario(module, level, next_scene):
    """Each checkpoint in order (teleported onto, as a tester skips the running): its saved
    index, the progress bar, the next arrow, its panel and the interstitial after it; then the
    finish, the win panel and Next into the following scene."""
    cps = level.checkpoints
    n = len(cps)
    steps = level_start(module)
    for i, cp in enumerate(cps[:-1]):
        steps += [{"teleport": cp},
                  {"run_until": {"all": [{"active": "Canvas/CheckPointPanel/Panel"},
                                         {"prefs": "currentCheckPointIndex", "equals": i}]}, "timeout": 3},
                  {"expect": {"all": [{"text": "Canvas/HUD/Progress/Percent", "equals": percent(i, n)},
                                      {"active": f"{cps[i + 1]}/Arrow"}, {"inactive": f"{cp}/Arrow"}]}},
                  {"click": PANEL_BUTTONS["continue"]},
                  {"run": 8}]
    steps += [{"teleport": cps[-1]},
              {"run_until": {"active": "Canvas/WinPanel/Panel"}, "timeout": 3},
              {"expect": {"all": [{"prefs": "currentCheckPointIndex", "equals": 0},
                                  {"text": "Canvas/HUD/Progress/Percent", "equals": "100%"}]}},
              {"click": PANEL_BUTTONS["next"]},
              {"run_until": {"scene": next_scene}, "timeout": 15}]
    return {"seed": 2, "remote_config": QA_REMOTE, "steps": steps}


def deaths_scenario(module, level, lava):
    """The skin pickup's offer, turned down; a death in lava (its effect on the officer) and the
    restart at the checkpoint, with the
    interstitial after it and the speed back 2 s later; then a fall into the fall-out zone and
    a skip to the next checkpoint for a rewarded ad."""
    cps = level.checkpoints
    steps = level_start(module)
    # On the way, the skin pickup: its offer opens and is turned down.
    steps += [{"teleport": "Course/Pickups/SkinPickup"},
              {"run_until": {"active": "Canvas/CharacterSkinPanel/Panel"}, "timeout": 3},
              {"click": "Canvas/CharacterSkinPanel/Panel/Box/Close"},
              {"run_until": {"inactive": "Canvas/CharacterSkinPanel/Panel"}, "timeout": 2}]
    steps += [{"teleport": cps[1]},
              {"run_until": {"active": "Canvas/CheckPointPanel/Panel"}, "timeout": 3},
              {"click": PANEL_BUTTONS["continue"]},
              {"run": 8},
              {"teleport": f"{lava}/Heat"},
              {"run_until": {"active": "Canvas/FailPanel/Panel"}, "timeout": 3},
              {"expect": {"all": [{"active": "Player/LavaDeathEffect"},
                                  {"value": {"component": "LevelManager", "field": "isGameFailed"}, "equals": True},
                                  {"value": {"component": "NormalMovement", "object": "Player/States",
                                             "field": "baseSpeedLimit"}, "equals": 0}]}},
              {"click": PANEL_BUTTONS["restart"]},
              {"run_until": {"all": [{"position": "Player", "within": 1.5, "of": cps[1]},
                                     {"inactive": "Canvas/FailPanel/Panel"}]}, "timeout": 2},
              {"run": 8},
              {"expect": {"all": [{"inactive": "Player/LavaDeathEffect"},
                                  {"value": {"component": "NormalMovement", "object": "Player/States",
                                             "field": "baseSpeedLimit"}, "equals": 6}]}},
              {"teleport": "Course/Hazards/FallOutZone"},
              {"run_until": {"active": "Canvas/FailPanel/Panel"}, "timeout": 3},
              {"click": PANEL_BUTTONS["skip"]},
              {"run_until": {"all": [{"position": "Player", "within": 1.5, "of": cps[2]},
                                     {"inactive": "Canvas/FailPanel/Panel"}]}, "timeout": 30},
              {"expect": {"prefs": "currentCheckPointIndex", "equals": 2}},
              {"run": 3}]
    return {"seed": 3, "remote_config": QA_REMOTE, "steps": steps}


def breaks_scenario(module, level):
    """A timed ad break 20 s into the run (the game frozen under its screen until Continue,
    then the interstitial), the pause panel and Resume, then the pause panel and Home."""
    steps = level_start(module)
    steps += [{"move": {"x": 0, "y": 1}, "seconds": 0.5},
              {"run_until": {"active": "Canvas/InGameAds/AdBreakScreen"}, "timeout": 40},
              {"run": 5},
              {"expect": {"active": "Canvas/InGameAds/AdBreakScreen"}},
              {"click": PANEL_BUTTONS["break"]},
              {"run": 8},
              {"click": PANEL_BUTTONS["pause"]},
              {"run_until": {"active": "Canvas/PausePanel/Panel"}, "timeout": 2},
              {"click": PANEL_BUTTONS["resume"]},
              {"run_until": {"inactive": "Canvas/PausePanel/Panel"}, "timeout": 2},
              {"click": PANEL_BUTTONS["pause"]},
              {"run_until": {"active": "Canvas/PausePanel/Panel"}, "timeout": 2},
              {"click": PANEL_BUTTONS["home"]},
              {"run_until": {"scene": "MainMenu"}, "timeout": 20}]
    remote = {"values": dict(QA_REMOTE["values"], Inter_timer_ad=20)}
    return {"seed": 4, "remote_config": remote, "steps": steps}


def one_line(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dump_object(o, indent):
    """An object with its own keys and each component on a line, children nested below."""
    pad = " " * indent
    lines = []
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    parts = [one_line(head)[1:-1]]
    if "components" in o:
        comps = (",\n" + pad + "    ").join(one_line(c) for c in o["components"])
        parts.append('"components": [\n' + pad + "    " + comps + "]")
    if "children" in o:
        kids = ",\n".join(dump_object(k, indent + 4) for k in o["children"])
        parts.append('"children": [\n' + kids + "]")
    lines.append(pad + "{" + (",\n" + pad + " ").join(parts) + "}")
    return "\n".join(lines)


def dumps(scene):
    """The scene with one object per block and one component per line, so the files diff by piece."""
    objects = ",\n".join(dump_object(o, 2) for o in scene["objects"])
    return '{"name": ' + one_line(scene["name"]) + ',\n "objects": [\n' + objects + "\n ]\n}\n"


def outputs():
    files = {}
    for module, path, scenario in LEVELS:
        level = module.build()
        files[path] = dumps(course.build_scene(level))
        files[scenario] = json.dumps(course_scenario(module, level), indent=1) + "\n"
        stem = scenario[: -len("_course.json")]
        files[f"{stem}_checkpoints.json"] = json.dumps(checkpoints_scenario(module, level, module.NEXT_SCENE),
                                                       indent=1) + "\n"
        files[f"{stem}_deaths.json"] = json.dumps(deaths_scenario(module, level, "Course/Hazards/Lava0"),
                                                  indent=1) + "\n"
        files[f"{stem}_breaks.json"] = json.dumps(breaks_scenario(module, level), indent=1) + "\n"
    for name, mat in materials.MATERIALS.items():
        files[f"materials/course/{name}.json"] = json.dumps(mat) + "\n"
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the files in data/ instead of writing")
    ap.add_argument("--data", default=os.path.join(ROOT, "data"))
    args = ap.parse_args()
    stale = []
    for rel, text in outputs().items():
        path = os.path.join(args.data, rel)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except FileNotFoundError:
                same = False
            if not same:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        print("make_levels: out of date: " + ", ".join(stale) + ". Run tools/make_levels.py and commit what it writes "
              "(the levels copy the level manager, panel and effect templates in, so a changed template changes them too)",
              file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
