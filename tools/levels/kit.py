"""What every level carries besides its course: light and camera, the player,
the HUD on the canvas, the level's managers and panels, sound and music."""

from course import PLAYER_SPEED, call, embed, landed, obj, renderer, vec

SOUND_CONTROLLER = {
    "type": "SoundController",
    "audioMixer": "audio/main_mixer.json",
    "sfxAudioSource": "SoundController",
    "buttonSound": "sounds/button.wav",
    "dieSound": "sounds/die.wav",
    "failSound": "sounds/fail.wav",
    "checkPointSound": "sounds/checkpoint.wav",
    "jumpSound": "sounds/jump.wav",
    "explosionSound": "sounds/explosion.wav",
    "bigExplosionSound": "sounds/big_explosion.wav",
    "coinCollect": "sounds/coin.wav",
}


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": vec(anchor_min), "anchorMax": vec(anchor_max),
         "anchoredPosition": vec(pos), "sizeDelta": vec(size)}
    if pivot is not None:
        r["pivot"] = vec(pivot)
    return r


def ui(name, components, children=None, active=True):
    o = obj(name, components=components, children=children, layer="UI")
    if not active:
        o["active"] = False
    return o


def label(name, text, size, color=(1, 1, 1, 1), anchor=((0, 0), (1, 1))):
    return ui(name, [rect(anchor[0], anchor[1]), {"type": "Text", "text": text, "fontSize": size,
                                                   "color": vec(color), "alignment": "MiddleCenter"}])


def light_and_sky(level, sun_rotation, sun_color, intensity):
    level.root(obj("Sun", rotation=vec(sun_rotation), components=[
        {"type": "Light", "lightType": "Directional", "color": vec(sun_color), "intensity": intensity,
         "shadows": "Hard"}]))


def atmosphere(level, sky_top, sky_horizon, sky_bottom, fog_color, fog_start, fog_end, fog_max,
               sky_curve=0.6, sun_glow=(1, 0.95, 0.8, 0.4), sun_size=12, stars=0):
    """The level's sky (a gradient with a glow round the sun, stars at night) and its distance fog
    (docs/rendering.md, "Sky and fog"): the skyline ring fades into it instead of ending hard."""
    level.root(obj("Atmosphere", components=[
        {"type": "Atmosphere", "skyTop": vec(sky_top), "skyHorizon": vec(sky_horizon), "skyBottom": vec(sky_bottom),
         "skyCurve": sky_curve, "sunGlow": vec(sun_glow), "sunSize": sun_size, "stars": stars,
         "fogColor": vec(fog_color), "fogStart": fog_start, "fogEnd": fog_end, "fogMax": fog_max}]))


def camera(level, start, sky_color):
    # Behind and above the player, looking down the course (+z); the follow camera keeps this offset.
    x, y, z = start
    level.root(obj("MainCamera", (x, y + 6.5, z - 9.0), rotation=[24, 0, 0], components=[
        {"type": "Camera", "fieldOfView": 60, "backgroundColor": vec(sky_color), "farClipPlane": 600},
        {"type": "FollowCamera", "smoothTime": 0.15},
        {"type": "CameraFieldOfView"}]))


def player(level, start):
    comps = [{"type": "CharacterBody", "bodySize": [0.8, 1.8], "mass": 70},
             {"type": "CharacterActor", "joystick": "Canvas/HUD/Joystick", "movementReference": "MainCamera"}]
    if landed("LavaDetector"):
        comps.append({"type": "LavaDetector"})
    kids = [obj("States", components=[{"type": "CharacterStateController"},
                                      {"type": "NormalMovement", "baseSpeedLimit": PLAYER_SPEED}]),
            obj("Body", (0, 0.9, 0), [renderer("materials/police.json", "Capsule")], scale=[0.8, 0.9, 0.8]),
            obj("Cap", (0, 1.85, 0.05), [renderer("materials/course/police_cap.json", "Cylinder")],
                scale=[0.55, 0.08, 0.55])]
    level.root(obj("Player", start, comps, children=kids, tag="Player", layer="Player"))


def hud():
    """The HUD from templates/ui/hud.json: pause button top left, progress bar top centre,
    joystick bottom left, jump button bottom right. The pause button's calls are filled in
    by level_systems."""
    o = embed("templates/ui/hud.json", "Canvas/HUD")
    pause = next(k for k in o["children"] if k["name"] == "PauseButton")
    pause_calls = next(c for c in pause["components"] if c["type"] == "Button")["onClick"]
    return o, pause_calls


# The level's name over the game: white with a dark outline, readable over any sky.
TITLE_STYLE = {"fontStyle": "Bold", "enableAutoSizing": True, "fontSizeMin": 24, "fontSizeMax": 40, "outlineWidth": 3,
               "outlineColor": [0.02, 0.04, 0.1, 1], "shadowOffset": [0, -3], "shadowColor": [0, 0, 0, 0.45]}


def canvas(level, title):
    hud_obj, pause_calls = hud()
    level.pause_calls = pause_calls
    kids = [hud_obj, label("LevelTitle", title, 40, anchor=((0.5, 1), (0.5, 1)))]
    kids[-1]["components"][0].update({"anchoredPosition": [0, -130], "sizeDelta": [700, 60]})
    kids[-1]["components"][1].update(TITLE_STYLE)
    level.canvas_children = kids
    level.root(ui("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
                             rect((0, 0), (1, 1))], kids))


def sound(level, music):
    level.root(obj("SoundController", components=[
        {"type": "AudioSource", "output": {"mixer": "audio/main_mixer.json", "group": "Sfx"}},
        dict(SOUND_CONTROLLER)]))
    level.root(obj("Music", components=[
        {"type": "AudioSource", "clip": music, "volume": 0.6, "loop": True, "playOnAwake": True,
         "output": {"mixer": "audio/main_mixer.json", "group": "Music"}}]))


def waypoint_path(level, name, nodes):
    """A thieves' path: nodes as (x, y, z, movementType[, die])."""
    kids = []
    for i, n in enumerate(nodes):
        node = {"type": "WaypointNode", "movementType": n[3]}
        if len(n) > 4 and n[4]:
            node["die"] = True
        kids.append(obj(f"N{i}", n[:3], [node]))
    level.add("Paths", obj(name, components=[
        {"type": "WaypointManager", "waypointNodes": [f"Course/Paths/{name}/N{i}" for i in range(len(nodes))]}],
        children=kids))
    return f"Course/Paths/{name}"


def spawner(level, name, paths, every, kinds=("templates/agent_runner.json", "templates/agent_climber.json")):
    level.add("Spawners", obj(name, components=[
        {"type": "CharacterSpawner", "characterPrefabs": list(kinds), "waypointVariants": list(paths),
         "spawnFrequency": every}]))


# -- the level's systems --------------------------------------------------------

SKINS = ["police_officer", "police_patrol", "police_swat", "police_traffic", "police_chief", "police_moto"]


# The police colour chosen in the menu repaints the uniform of every skin the
# player wears (the face and the rest of the outfit keep their own colours).
def POLICE_MODEL(skin):
    return {"type": "Renderer", "model": f"models/characters/{skin}.glb", "recolor": "Uniform"}


POLICE_COLOUR = {"type": "PoliceMaterialApplier", "blueMaterial": "materials/police.json",
                 "redMaterial": "materials/police_red.json"}


def player_kit(level):
    """Skins on the player (the stored choice put on at start), its lava detector and
    death effect, the rocket launcher, and a melee hit as a death."""
    p = next(o for o in level.roots if o["name"] == "Player")
    skins = []
    for i, skin in enumerate(SKINS):
        path = f"Player/{skin}"
        skins.append(path)
        p["children"].append(obj(skin, components=[
            {"type": "Animator", "controller": "animators/police.json"},
            {"type": "CharacterSkin", "animator": path, "rocketLauncher": f"{path}/Launcher",
             "sprite": f"sprites/characters/{skin}.png"}],
            children=[obj("Model", components=[POLICE_MODEL(skin), POLICE_COLOUR]),
                      embed("templates/rocket_launcher_model.json", f"{path}/Launcher", position=(0.3, 1.2, 0.35),
                            active=False)],
            active=(i == 0)))
    # The capsule stands in until a skin is on; the skins carry the look from then on.
    p["children"] = [k for k in p["children"] if k["name"] not in ("Body", "Cap")]
    p["children"].append(embed("templates/level/lava_death_effect.json", "Player/LavaDeathEffect"))
    p["components"] += [
        {"type": "CharacterSkinSwitcher", "characterSkins": skins},
        {"type": "PlayerSkinInitializer"},
        {"type": "RocketLauncherHandler", "skinSwitcher": "Player", "layerIndex": 1, "reticle": "Canvas/Reticle",
         "reticleFiller": "Canvas/Reticle/Fill", "targetLayerMask": ["Enemy"], "cam": "MainCamera",
         "rocketPrefab": "templates/rocket.json"},
        # The thieves' hit boxes are triggers tagged "EnemyHit": one on the officer is a death.
        {"type": "TriggerSceneEvents", "playerTag": "EnemyHit", "onTriggerEnter": [call("LevelManager", "LevelManager", "PlayerDead")]},
    ]
    cam = next(o for o in level.roots if o["name"] == "MainCamera")
    cam["components"][0]["reticle"] = False


def level_systems(level, start, next_scene, key, log_minutes=(1, 2, 3, 5)):
    """The level manager and checkpoints, the panel queue and every panel, the in-level ad
    timer, the progress bar and pause button on the HUD, time logging and immersive batches."""
    level.root(embed("templates/level/level_manager.json", "LevelManager", fields={
        "LevelManager": {"characterActor": "Player", "failPanel": "Canvas/FailPanel", "winPanel": "Canvas/WinPanel",
                         "checkPointPanel": "Canvas/CheckPointPanel", "lavaDeathParticle": "Player/LavaDeathEffect"},
        "CheckPointManager": {"checkPoints": list(level.checkpoints), "progressBar": "Canvas/HUD/Progress"}}))
    level.roots[-1]["children"][0]["position"] = vec(start)
    level.root(embed("templates/ui/panel_manager.json", "PanelManager", fields={"PanelManager": {
        "Joystick": "Canvas/HUD/Joystick",
        "onBackWithNothingOpen": [call("PanelManager", "PanelManager", "AddPanel", arg="Canvas/PausePanel")]}}))
    kids = level.canvas_children
    kids.append(embed("templates/rocket_reticle.json", "Canvas/Reticle"))
    kids.append(embed("templates/ui/in_game_ads.json", "Canvas/InGameAds"))
    kids.append(embed("templates/ui/ad_break_panel.json", "Canvas/AdBreakPanel"))
    kids.append(embed("templates/panels/check_point_panel.json", "Canvas/CheckPointPanel"))
    kids.append(embed("templates/panels/fail_panel.json", "Canvas/FailPanel"))
    kids.append(embed("templates/panels/win_panel.json", "Canvas/WinPanel", fields={"WinPanel": {
        "nextSceneIndex": next_scene, "characterSkinSwitcher": "Player"}}))
    kids.append(embed("templates/ui/settings_panel.json", "Canvas/SettingsPanel"))
    kids.append(embed("templates/panels/pause_panel.json", "Canvas/PausePanel",
                      fields={"PausePanel": {"settingsPanel": "Canvas/SettingsPanel"}}))
    kids.append(embed("templates/ui/character_skin_panel.json", "Canvas/CharacterSkinPanel"))

    hud = kids[0]
    progress = next(k for k in hud["children"] if k["name"] == "Progress")
    progress["components"].append({
        "type": "ProgressBar", "filler": "Canvas/HUD/Progress/Fill", "progressText": "Canvas/HUD/Progress/Percent",
        "progressStartEventString": f"{key}_start", "progressEndEventString": f"{key}_complete",
        "progressEventPrefix": f"{key}_progress_", "progressEventSuffix": "", "progressEvents": [25, 50, 75]})
    pause = next(k for k in hud["children"] if k["name"] == "PauseButton")
    pause["components"].append({"type": "OpenPanelButton", "panel": "Canvas/PausePanel", "analyticEvent": f"{key}_pause"})
    level.pause_calls.append(call("Canvas/HUD/PauseButton", "OpenPanelButton", "OnClick"))

    level.root(obj("TimeLogger", components=[{"type": "TimeLogger", "logMinutes": list(log_minutes),
                                               "prefix": f"{key}_played_", "suffix": "_min"}]))
    batches = [f"Course/{g}" for g in ("Decor", "Skyline", "Signs") if g in level.groups]
    level.root(obj("ImmersiveManager", components=[dict(
        {"type": "ImmersiveManager"}, **{f"Batch{i + 1}": [b] for i, b in enumerate(batches)})]))


def ad_billboard(level, x, top, z, yaw=-90):
    """A billboard beside the run whose native ad is fetched when the officer passes."""
    level.add("Signs", obj("AdBillboard", (x, top, z), [
        {"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 6], "center": [0, 2, 0]},
        {"type": "NativeAdHolderComponent", "adUnitId": "native_level_billboard"},
        {"type": "NativeAdExitHandler"}],
        children=[obj("Board", (0, 0, 0), [{"type": "Renderer", "model": "models/props/billboard_b.glb"}],
                      rotation=[0, yaw, 0], scale=[0.8, 0.8, 0.8])]))


def skin_pickup(level, x, top, z, skin_index):
    """A skin on a pedestal: walking into it offers that skin for a rewarded ad."""
    path = "Course/Pickups/SkinPickup"
    kids = []
    for i, skin in enumerate(SKINS):
        kids.append(obj(f"Skin{i}", (0, 0.4, 0), [{"type": "SkinData", "skin": f"{path}/Skin{i}/Model",
                                                          "icon": f"sprites/characters/{skin}.png"}],
                        children=[obj("Model", components=[{"type": "Renderer", "model": f"models/characters/{skin}.glb"}])]))
    kids.append(obj("Pedestal", (0, 0.2, 0), [renderer("materials/course/boost.json", "Cylinder")], scale=[1.2, 0.2, 1.2]))
    level.add("Pickups", obj("SkinPickup", (x, top, z), [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2.2, 1.6], "center": [0, 1.1, 0]},
        {"type": "RewardedSkin", "skinIndex": skin_index, "skins": [f"{path}/Skin{i}" for i in range(len(SKINS))],
         "collider": path},
        {"type": "TriggerSceneEvents", "playerTag": "Player", "onTriggerEnter": [call(path, "RewardedSkin", "SetUpPanel")]}],
        children=kids))
