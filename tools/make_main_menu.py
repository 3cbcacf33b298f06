#!/usr/bin/env python3
"""Writes the main-menu scene (data/scenes/main_menu.json) and the menu's
character preview template (data/templates/menu_character.json).

    python3 tools/make_main_menu.py [DATA_DIR]

Edit the menu here, not in the JSON: panels, their buttons and bindings,
the character cards and the daily rewards are laid out below in the
1080 x 1920 reference canvas. The art comes from tools/make_menu_art.cpp.
"""
import json
import os
import sys

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
ART = "sprites/menu/"
PRIVACY_URL = "https://parkour-game.example.com/privacy-policy"
# In "SelectedCharacter" order, with the portraits rendered from the police models.
CHARACTERS = [("Officer", "police_officer"), ("Patrol", "police_patrol"), ("SWAT", "police_swat"),
              ("Traffic", "police_traffic"), ("Chief", "police_chief"), ("Moto", "police_moto")]
CARD_COLORS = [[0.16, 0.42, 0.84, 1], [0.27, 0.35, 0.39, 1], [0.85, 0.26, 0.33, 1], [0.26, 0.63, 0.28, 1],
               [0.49, 0.34, 0.76, 1], [1.0, 0.56, 0.0, 1]]
AVATARS = 6
LEVELS = [("ROOFTOPS", 2, "Mode_Rooftops"), ("CONSTRUCTION", 3, "Mode_Construction"), ("POLICE CHASE", 4, "Mode_PoliceChase")]
REWARDS = [("Coins", 50), ("Coins", 100), ("Coins", 150), ("Character", 0), ("Coins", 200), ("Coins", 300),
           ("Coins", 500)]

# Palette (0..1 RGBA)
NAVY = [0.09, 0.16, 0.38, 0.96]
DEEP = [0.05, 0.09, 0.22, 1]
GREEN = [0.2, 0.74, 0.32, 1]
ORANGE = [1.0, 0.6, 0.12, 1]
BLUE = [0.16, 0.45, 0.95, 1]
RED = [0.9, 0.2, 0.22, 1]
GREY = [0.55, 0.6, 0.68, 1]
GOLD = [1.0, 0.84, 0.25, 1]
WHITE = [1, 1, 1, 1]
DARK_TEXT = [0.1, 0.12, 0.2, 1]


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


FULL = dict(amin=(0, 0), amax=(1, 1))


def ui(name, components, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


# Panels and buttons are the UI's nine-sliced frames: their corners keep their
# size whatever the box (a wide button, a small card).
FRAMES = {"panel.png": "sprites/ui/frame_panel.png", "button.png": "sprites/ui/frame_button.png"}


# The icons come from the UI's one set (data/sprites/ui), shared with the levels.
ICONS = {"coin.png": "icon_coin", "gift.png": "icon_daily", "lock.png": "icon_lock", "profile.png": "icon_profile",
         "gear.png": "icon_settings", "play.png": "icon_play", "star_on.png": "icon_star"}


def image(sprite=None, color=WHITE, **extra):
    c = {"type": "Image", "color": color}
    if sprite in ICONS:
        c["sprite"] = "sprites/ui/" + ICONS[sprite] + ".png"
    elif sprite in FRAMES:
        c.update({"sprite": FRAMES[sprite], "imageType": "Sliced"})
    elif sprite:
        c["sprite"] = sprite if sprite.startswith("sprites/") else ART + sprite
    c.update(extra)
    return c


def text(t, size, color=WHITE, align="MiddleCenter"):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align}
    if color == WHITE:  # white over the bright skyline needs a rim to be read
        c.update({"outlineWidth": 2, "outlineColor": [0.02, 0.04, 0.12, 0.9]})
    return c


def fit(o, least):
    """The object's text shrinks to fit its box, down to `least` (counters that must show whole)."""
    t = next(c for c in o["components"] if c["type"] == "Text")
    t.update({"enableAutoSizing": True, "fontSizeMin": least, "fontSizeMax": t["fontSize"]})
    return o


def label(name, t, size, color=WHITE, r=None, align="MiddleCenter"):
    return ui(name, [r or rect(**FULL), text(t, size, color, align)])


def call(target, comp, method, arg=None):
    c = {"target": target, "component": comp, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def sound():
    return call("SoundController", "SoundController", "PlayButtonSound")


ICON_CAPTIONS = {"X": "sprites/ui/icon_close.png", "<": "sprites/ui/icon_back.png", ">": "sprites/ui/icon_next.png"}


def button(name, r, calls, caption=None, color=GREEN, sprite="button.png", size=54, children=None, active=True,
           caption_color=WHITE):
    kids = list(children or [])
    if caption in ICON_CAPTIONS:  # a close or back button shows its icon
        kids.append(ui("Icon", [rect(**FULL), image(ICON_CAPTIONS[caption], raycastTarget=False)]))
        kids[-1]["components"][0]["sizeDelta"] = [-30, -30]
    elif caption is not None:
        kids.append(label("Label", caption, size, caption_color))
        kids[-1]["components"][1]["fontStyle"] = "Bold"
    return ui(name, [r, image(sprite, color), {"type": "Button", "onClick": calls}], kids, active)


def backdrop():
    return ui("Backdrop", [rect(**FULL), image("menu_bg.png")])


def window(r, children, color=NAVY):
    return ui("Window", [r, image("panel.png", color)], children)


# Below the top MREC (300 x 250 dp sits over the top ~320 canvas units).
LOW = dict(pos=(0, -120), size=(860, 1240))


def title(t, y=-90, size=72):
    o = label("Title", t, size, GOLD, rect((0.5, 1), pos=(0, y), size=(820, 110)))
    o["components"][1]["fontStyle"] = "Bold"
    return o


def toggle():
    return {"type": "ObjectToggle"}


C = "Canvas"
SW = "MenuPanelSwitcher"


# ---- avatar panel -----------------------------------------------------------
def avatar_panel():
    base = C + "/AvatarPanel/Window"
    items = []
    for i in range(AVATARS):
        col, row = i % 3, i // 3
        path = base + "/Avatar%d" % i
        items.append(ui("Avatar%d" % i, [
            rect(pos=(-260 + col * 260, 170 - row * 280), size=(220, 220)),
            image("avatar_%d.png" % i),
            {"type": "Button", "onClick": [call(path, "AvatarItem", "OnAvatarClicked")]},
            {"type": "AvatarItem", "avatarIndex": i, "selectedObject": path + "/Selected",
             "avatarSprite": ART + "avatar_%d.png" % i}],
            [ui("Selected", [rect(**FULL), image("panel.png", [1, 0.85, 0.2, 0.35])],
                [ui("Check", [rect((1, 0), pos=(-30, 30), size=(80, 80)), image("check.png")])], active=False)]))
    win = window(rect(**LOW), [
        title("CHOOSE YOUR AVATAR"),
        label("Hint", "Pick the face your friends will see", 40, [0.8, 0.86, 1, 1], rect((0.5, 1), pos=(0, -190), size=(800, 60))),
        *items,
        button("SaveButton", rect((0.5, 0), pos=(0, 140), size=(520, 150)),
               [call(C + "/AvatarPanel", "AvatarSelectionManager", "SaveSelection")], "SAVE", size=64)])
    return ui("AvatarPanel", [rect(**FULL), toggle(),
                              {"type": "AvatarSelectionManager",
                               "avatars": [base + "/Avatar%d" % i for i in range(AVATARS)],
                               "LoadingPanel": C + "/LoadingPanel", "blackscene": C + "/BlackScene",
                               "modeSelectionAvatarImage": C + "/ModeSelectionPanel/AvatarButton"}],
              [backdrop(), win], active=False)


# ---- profile panel ----------------------------------------------------------
def input_box(name, y, placeholder, content, limit):
    path = C + "/ProfilePanel/Window/" + name
    return ui(name, [rect(pos=(0, y), size=(760, 120)), image("button.png", WHITE),
                     {"type": "InputField", "characterLimit": limit, "contentType": content,
                      "textComponent": path + "/Text", "placeholder": path + "/Placeholder"}],
              [ui("Text", [rect(**FULL), text("", 50, DARK_TEXT)]),
               ui("Placeholder", [rect(**FULL), text(placeholder, 46, [0.5, 0.53, 0.6, 1])])])


def profile_panel():
    p = C + "/ProfilePanel"
    win = window(rect(**LOW), [
        title("YOUR PROFILE"),
        label("NameLabel", "NAME", 44, [0.8, 0.86, 1, 1], rect(pos=(0, 330), size=(760, 60)), "MiddleLeft"),
        input_box("NameInput", 240, "Your name", "Standard", 16),
        label("AgeLabel", "AGE", 44, [0.8, 0.86, 1, 1], rect(pos=(0, 110), size=(760, 60)), "MiddleLeft"),
        input_box("AgeInput", 20, "Your age", "IntegerNumber", 3),
        label("GenderLabel", "GENDER", 44, [0.8, 0.86, 1, 1], rect(pos=(0, -110), size=(760, 60)), "MiddleLeft"),
        button("PreviousGender", rect(pos=(-300, -200), size=(140, 120)), [call(p, "ProfilePanel", "PreviousGender")],
               "<", BLUE, size=70),
        ui("GenderText", [rect(pos=(0, -200), size=(400, 120)), image("button.png", [0.16, 0.25, 0.5, 1]),
                          text("Male", 54)]),
        button("NextGender", rect(pos=(300, -200), size=(140, 120)), [call(p, "ProfilePanel", "NextGender")], ">",
               BLUE, size=70),
        button("SaveButton", rect((0.5, 0), pos=(0, 140), size=(520, 150)), [call(p, "ProfilePanel", "SaveProfile")],
               "SAVE", size=64)])
    return ui("ProfilePanel", [rect(**FULL), toggle(),
                               {"type": "ProfilePanel", "nameInput": p + "/Window/NameInput",
                                "ageInput": p + "/Window/AgeInput", "genderText": p + "/Window/GenderText",
                                "blackscren": C + "/BlackScene", "LoadingPanel": C + "/LoadingPanel"}],
              [backdrop(), win], active=False)


# ---- main-menu panel --------------------------------------------------------
def menu_panel():
    m = C + "/MenuPanel"
    top = ui("TopBar", [rect((0, 1), (1, 1), (0, -110), (-60, 150))], [
        ui("CoinBox", [rect((0, 0.5), pos=(160, 0), size=(300, 110)), image("button.png", DEEP)], [
            ui("Coin", [rect((0, 0.5), pos=(55, 0), size=(90, 90)), image("coin.png")]),
            fit(label("CoinsText", "0", 52, GOLD, rect(FULL["amin"], FULL["amax"], (40, 0), (-100, 0))), 20)]),
        button("ProfileButton", rect((0, 0.5), pos=(490, 0), size=(330, 110)),
               [call(C, SW, "openProfilePanel")], color=[0.16, 0.25, 0.5, 1], children=[
                   ui("Icon", [rect((0, 0.5), pos=(55, 0), size=(80, 80)), image("profile.png")]),
                   ui("NameText", [rect(FULL["amin"], FULL["amax"], (45, 0), (-110, 0)), dict(text("user_1978", 40), enableAutoSizing=True, fontSizeMin=24, fontSizeMax=40),
                                   {"type": "MenuProfileDisplay", "nameText": m + "/TopBar/ProfileButton/NameText"}])]),
        button("SettingsButton", rect((1, 0.5), pos=(-70, 0), size=(120, 120)),
               [call(m + "/TopBar/SettingsButton", "Settingmanger", "Settings")], color=[0.16, 0.25, 0.5, 1],
               children=[ui("Icon", [rect(**FULL), image("gear.png")])]),
    ])
    top["children"][2]["components"].append({"type": "Settingmanger", "settingsPanel": C + "/Settings"})
    daily = button("DailyRewardButton", rect((0, 1), pos=(120, -300), size=(170, 170)),
                   [call(C, SW, "openDailyReward")], color=[0.85, 0.2, 0.35, 1],
                   children=[ui("Icon", [rect(pos=(0, 12), size=(110, 110)), image("gift.png")]),
                             label("Caption", "DAILY", 30, WHITE, rect((0.5, 0), pos=(0, 26), size=(170, 40)))])
    hero = ui("Hero", [rect(pos=(0, -10), size=(560, 560)), image("panel.png", [0.16, 0.42, 0.84, 0.9])],
              [ui("Portrait", [rect(size=(520, 520)), image("sprites/characters/police_officer.png")])])
    play = button("PlayButton", rect((0.5, 0), pos=(0, 420), size=(640, 190)),
                  [call(C, SW, "opencharacterselectoinPanel"), call(m, "ObjectToggle", "Hide"),
                   call("CharacterPreview", "ObjectToggle", "Show")], "PLAY", size=96,
                  children=[ui("Icon", [rect((0, 0.5), pos=(110, 0), size=(110, 110)), image("play.png")])])
    privacy = button("PrivacyButton", rect((0.5, 0), pos=(0, 150), size=(520, 80)), [call(C, SW, "openpolicyLink")],
                     "Privacy Policy", color=[0, 0, 0, 0], sprite=None, size=38, caption_color=[0.8, 0.86, 1, 1])
    logo = label("Title", "<color=#3da5ff>POLICE</color> PARKOUR", 100, WHITE, rect((0.5, 1), pos=(0, -470), size=(880, 160)))
    return ui("MenuPanel", [rect(**FULL), toggle()], [backdrop(), top, logo, daily, hero, play, privacy], active=False)


# ---- character selection ----------------------------------------------------
def character_panel():
    p = C + "/CharacterSelectionPanel"
    cards = []
    for i, (name, model) in enumerate(CHARACTERS):
        col, row = i % 3, i // 3
        cards.append(ui("Card%d" % i, [
            rect(pos=(-270 + col * 270, 175 - row * 350), size=(250, 330)),
            image("panel.png", CARD_COLORS[i]),
            {"type": "Button", "onClick": [call(p, "CharacterSelectionManager", "SelectCharacter", i)]}],
            [ui("Portrait", [rect(pos=(0, 30), size=(230, 230)), image("sprites/characters/%s.png" % model)]),
             label("Name", name, 34, WHITE, rect((0.5, 0), pos=(0, 28), size=(260, 50))),
             ui("Unlock", [rect(**FULL), image("panel.png", [0.02, 0.04, 0.1, 0.6])],
                [ui("Lock", [rect(pos=(0, 20), size=(120, 120)), image("lock.png")])], active=False),
             ui("Selected", [rect(**FULL), image("panel.png", [1, 0.85, 0.2, 0.3])],
                [ui("Check", [rect((1, 1), pos=(-30, -30), size=(80, 80)), image("check.png")])], active=False)]))
    sheet = ui("Sheet", [rect((0, 0), (1, 0), (0, 520), (0, 1040)), image("panel.png", NAVY)], [
        ui("CharacterContent", [rect((0.5, 1), pos=(0, -400), size=(800, 700))], cards),
        button("NextButton", rect((0.5, 0), pos=(0, 120), size=(560, 160)), [call(C, SW, "OnNextButtonClicked")],
               "NEXT", size=70),
        button("UnlockButton", rect((0.5, 0), pos=(0, 120), size=(560, 160)),
               [call(C, SW, "OnUnlockCharacterButtonClicked")], "UNLOCK", ORANGE, size=66, active=False,
               children=[ui("Icon", [rect((0, 0.5), pos=(90, 0), size=(90, 90)), image("play.png")])])])
    top = ui("TopBar", [rect((0, 1), (1, 1), (0, -100), (0, 200)), image("panel.png", [0.05, 0.09, 0.22, 0.85])], [
        label("Title", "CHOOSE YOUR CHARACTER", 60, GOLD, rect(**FULL)),
        button("BackButton", rect((0, 0.5), pos=(90, 0), size=(120, 120)),
               [sound(), call(p, "ObjectToggle", "Hide"), call(C + "/MenuPanel", "ObjectToggle", "Show"),
                call("CharacterPreview", "ObjectToggle", "Hide")], "<", BLUE, size=70)])
    return ui("CharacterSelectionPanel", [rect(**FULL), toggle(),
                                          {"type": "CharacterSelectionManager", "menuPreview": "CharacterPreview",
                                           "panelSwitcher": C}], [top, sheet], active=False)


# ---- police colour ------------------------------------------------------------
def police_panel():
    p = C + "/PoliceSelectionPanel"
    win = window(rect(**LOW), [
        title("POLICE COLOUR"),
        label("Hint", "Which force do you run for?", 40, [0.8, 0.86, 1, 1], rect((0.5, 1), pos=(0, -190), size=(900, 60))),
        button("BlueButton", rect(pos=(-200, 20), size=(360, 540)), [call(p, "PoliceColorSelector", "SelectBlue")],
               color=BLUE, children=[ui("Officer", [rect(pos=(0, 40), size=(280, 364)), image("officer_blue.png")]),
                                     label("Label", "BLUE", 64, WHITE, rect((0.5, 0), pos=(0, 60), size=(340, 80)))]),
        button("RedButton", rect(pos=(200, 20), size=(360, 540)), [call(p, "PoliceColorSelector", "SelectRed")],
               color=RED, children=[ui("Officer", [rect(pos=(0, 40), size=(280, 364)), image("officer_red.png")]),
                                    label("Label", "RED", 64, WHITE, rect((0.5, 0), pos=(0, 60), size=(340, 80)))])])
    return ui("PoliceSelectionPanel", [rect(**FULL), toggle(),
                                       {"type": "PoliceColorSelector", "loadingPanel": C + "/LoadingPanel",
                                        "blackscrene": C + "/BlackScene"}], [backdrop(), win], active=False)


# ---- mode selection -------------------------------------------------------------
def mode_panel():
    p = C + "/ModeSelectionPanel"
    modes = []
    for i, (name, index, event) in enumerate(LEVELS):
        modes.append(button("Mode%d" % (i + 1), rect(pos=(0, 260 - i * 300), size=(780, 240)),
                            [call(C, "MainMenu", "ModeSelectEvent", event), call(C, "MainMenu", "OpenScene", index)],
                            color=[BLUE, ORANGE, RED][i],
                            children=[label("Name", name, 72, WHITE, rect(FULL["amin"], FULL["amax"], (60, 20), (-120, -40))),
                                      label("Level", "LEVEL %d" % (i + 1), 38, [1, 1, 1, 0.85],
                                            rect((0.5, 0), pos=(60, 40), size=(600, 50))),
                                      ui("Icon", [rect((0, 0.5), pos=(110, 0), size=(120, 120)), image("play.png")])]))
    return ui("ModeSelectionPanel", [rect(**FULL), toggle()], [
        backdrop(), title("SELECT MODE", -300, 84),
        button("AvatarButton", rect((0, 1), pos=(130, -130), size=(170, 170)), [call(C, SW, "openavatarpanel")],
               sprite="avatar_0.png", color=WHITE),
        button("BackButton", rect((1, 1), pos=(-110, -130), size=(120, 120)),
               [sound(), call(p, "ObjectToggle", "Hide"), call(C + "/MenuPanel", "ObjectToggle", "Show")], "<", BLUE,
               size=70),
        *modes], active=False)


# ---- daily rewards --------------------------------------------------------------
def daily_panel():
    p = C + "/DailyRewardPanel"
    w = p + "/Window"
    cards = []
    for d, (kind, amount) in enumerate(REWARDS):
        # Four on the first row, three centred under them.
        pos = (-285 + d * 190, 130) if d < 4 else (-190 + (d - 4) * 190, -170)
        cpath = w + "/Days/Day%d" % (d + 1)
        cards.append(ui("Day%d" % (d + 1), [
            rect(pos=pos, size=(176, 270)), image("panel.png", [0.16, 0.25, 0.5, 1]),
            {"type": "DailyRewardCard", "dayText": cpath + "/DayText", "amountText": cpath + "/Amount",
             "image": cpath + "/Icon", "claimedMarker": cpath + "/Claimed", "currentMarker": cpath + "/Current"}],
            [ui("Current", [rect(**FULL), image("panel.png", [1, 0.85, 0.2, 0.45])], active=False),
             label("DayText", "Day %d" % (d + 1), 34, WHITE, rect((0.5, 1), pos=(0, -30), size=(200, 50))),
             ui("Icon", [rect(pos=(0, 5), size=(110, 110)),
                         image("coin.png" if kind == "Coins" else "sprites/characters/police_chief.png", preserveAspect=True)]),
             label("Amount", str(amount) if kind == "Coins" else "Character", 32, GOLD,
                   rect((0.5, 0), pos=(0, 35), size=(200, 50))),
             ui("Claimed", [rect(**FULL), image("panel.png", [0.02, 0.04, 0.1, 0.55])],
                [ui("Check", [rect(size=(100, 100)), image("check.png")])], active=False)]))
    rewards = [{"type": kind, "rewardAmount": amount,
                "sprite": "sprites/" + ("ui/icon_coin.png" if kind == "Coins" else "characters/police_chief.png")} for kind, amount in REWARDS]
    win = window(rect(pos=(0, -60), size=(860, 1300)), [
        title("DAILY REWARDS"),
        button("CloseButton", rect((1, 1), pos=(-70, -70), size=(110, 110)), [call(C, SW, "closeDailyReward")], "X",
               RED, size=60),
        label("Status", "You can claim your reward!", 40, WHITE, rect((0.5, 1), pos=(0, -200), size=(820, 70))),
        ui("Days", [rect(pos=(0, 40), size=(800, 620))], cards),
        button("ClaimButton", rect((0.5, 0), pos=(0, 140), size=(620, 150)), [call(p, "DailyRewards", "ClaimPrize")],
               "Claim your reward!", size=50)])
    rp = p + "/RewardPanel"
    reward_panel = ui("RewardPanel", [rect(**FULL), image(None, [0, 0, 0, 0.6])], [
        ui("Box", [rect(size=(820, 900)), image("panel.png", NAVY)], [
            label("Title", "REWARD!", 80, GOLD, rect((0.5, 1), pos=(0, -100), size=(800, 120))),
            ui("Image", [rect(pos=(0, 110), size=(260, 260)), image("coin.png", preserveAspect=True)]),
            label("Text", "You got 50 Coins!", 52, WHITE, rect(pos=(0, -90), size=(800, 90))),
            button("ClaimBtn", rect((0.5, 0), pos=(0, 150), size=(520, 140)),
                   [call(p, "DailyRewardsInterface", "PanelClaimBtnClk")], "CLAIM", size=60),
            button("DoubleBtn", rect((0.5, 0), pos=(0, 240), size=(560, 140)),
                   [call(p, "DailyRewardsInterface", "PanelClaim2xBtnClk")], "x2 COINS", ORANGE, size=60,
                   children=[ui("Icon", [rect((0, 0.5), pos=(80, 0), size=(80, 80)), image("play.png")])]),
            button("NoThanksBtn", rect((0.5, 0), pos=(0, 90), size=(420, 100)),
                   [call(p, "DailyRewardsInterface", "PanelClaimBtnClk")], "No, thanks", GREY, size=44)])],
        active=False)
    return ui("DailyRewardPanel", [rect(**FULL), toggle(),
                                   {"type": "DailyRewards", "rewards": rewards, "keepOpen": True, "canvas": w,
                                    "textStatus": w + "/Status", "textClaim": w + "/ClaimButton/Label",
                                    "btnClaim": w + "/ClaimButton",
                                    "cards": [w + "/Days/Day%d" % (d + 1) for d in range(len(REWARDS))]},
                                   {"type": "DailyRewardsInterface", "mainMenu": C, "parent": w,
                                    "panelReward": rp, "panelClaimBtn": rp + "/Box/ClaimBtn",
                                    "_2xRewardBtn": rp + "/Box/DoubleBtn", "noThanksBtn": rp + "/Box/NoThanksBtn",
                                    "textReward": rp + "/Box/Text", "imageReward": rp + "/Box/Image"}],
              [ui("Dim", [rect(**FULL), image(None, [0, 0, 0, 0.7])]), win, reward_panel], active=False)


# ---- settings ---------------------------------------------------------------------
def settings_panel():
    s = C + "/Settings"
    rows = []
    fields = {}
    specs = [("Sound", "SfxButton", "sfx"), ("Music", "MusicButton", "music"), ("Vibration", "VibrationButton", "vibration"),
             ("Shadows", "ShadowsButton", "shadows")]
    for i, (name, method, key) in enumerate(specs):
        y = 300 - i * 170
        rows.append(label(name + "Label", name.upper(), 50, WHITE, rect(pos=(-200, y), size=(400, 120)), "MiddleLeft"))
        rows.append(button(name + "On", rect(pos=(240, y), size=(300, 120)), [call(s, "SettingsPanel", method, False)],
                           "ON", GREEN, size=52))
        rows.append(button(name + "Off", rect(pos=(240, y), size=(300, 120)), [call(s, "SettingsPanel", method, True)],
                           "OFF", GREY, size=52))
        fields[key + "OnButton"] = s + "/Panel/Window/" + name + "On"
        fields[key + "OffButton"] = s + "/Panel/Window/" + name + "Off"
    y = 300 - 4 * 170
    rows.append(label("FpsLabel", "FPS", 50, WHITE, rect(pos=(-200, y), size=(400, 120)), "MiddleLeft"))
    for fps, x in ((30, 160), (60, 320)):
        rows.append(button("Fps%d" % fps, rect(pos=(x, y), size=(150, 120)), [call(s, "SettingsPanel", "FpsButton", fps)],
                           str(fps), GREY, size=48,
                           children=[ui("Chosen", [rect(**FULL), image("button.png", GREEN)],
                                        [label("Label", str(fps), 48)])]))
        fields["fps%dButton" % fps] = s + "/Panel/Window/Fps%d/Chosen" % fps
    win = window(rect(size=(860, 1300)), [
        title("SETTINGS"),
        button("CloseButton", rect((1, 1), pos=(-70, -70), size=(110, 110)), [call(s, "SettingsPanel", "ClosePanel")],
               "X", RED, size=60),
        *rows,
        button("PrivacyButton", rect((0.5, 0), pos=(0, 110), size=(520, 90)), [call(s, "SettingsPanel", "PrivacyPolicyButton")],
               "Privacy Policy", [0.16, 0.25, 0.5, 1], size=40)])
    comp = {"type": "SettingsPanel", "panelUi": s + "/Panel", "privacyPolicyLink": PRIVACY_URL,
            "directionalLight": "Light"}
    comp.update(fields)
    # A tap beside the window closes it, as the back key does.
    beside = ui("Beside", [rect(**FULL), image(None, [0, 0, 0, 0.55]),
                           {"type": "Button", "onClick": [call(s, "SettingsPanel", "ClosePanel")]}])
    return ui("Settings", [rect(**FULL), comp], [ui("Panel", [rect(**FULL)], [beside, win], active=False)])


# ---- loading, overlays, rate-us ---------------------------------------------------
def loading_panel():
    return ui("LoadingPanel", [rect(**FULL), image(None, DEEP)], [
        ui("Backdrop", [rect(**FULL), image("menu_bg.png", [0.6, 0.6, 0.7, 1])]),
        label("Text", "LOADING...", 80, WHITE, rect((0.5, 0), pos=(0, 300), size=(900, 120))),
        ui("Bar", [rect((0.5, 0), pos=(0, 200), size=(700, 40)), image("button.png", [0.05, 0.08, 0.2, 1])],
           [ui("Fill", [rect((0, 0), (1, 1), (0, 0), (-12, -12)), image(None, GOLD)])])], active=False)


def rate_us():
    r = C + "/RateUs"
    stars = []
    for i in range(5):
        stars.append(button("Star%d" % i, rect(pos=(-288 + i * 144, -20), size=(130, 130)),
                            [call(r, "RateUsPopup", "StarClick", i)], sprite="star_off.png", color=WHITE,
                            children=[ui("On", [rect(**FULL), image("star_on.png")], active=False)]))
    panel = ui("Panel", [rect(size=(840, 760)), image("panel.png", NAVY)], [
        label("Title", "Enjoying Police Parkour?", 56, GOLD, rect((0.5, 1), pos=(0, -110), size=(860, 100))),
        label("Text", "Tap a star to rate us", 42, WHITE, rect((0.5, 1), pos=(0, -210), size=(860, 70))),
        *stars,
        button("Later", rect((0.5, 0), pos=(0, 110), size=(420, 110)),
               [sound(), call(r + "/Panel", "ObjectToggle", "Hide"), call(r + "/BG", "ObjectToggle", "Hide")],
               "Later", GREY, size=48)], active=False)
    panel["components"].append(toggle())
    thanks = ui("ThankYou", [rect(size=(820, 560)), image("panel.png", NAVY), toggle()], [
        label("Title", "Thank you!", 72, GOLD, rect((0.5, 1), pos=(0, -120), size=(800, 110))),
        label("Text", "We will keep making it better.", 42, WHITE, rect(pos=(0, 20), size=(800, 80))),
        button("Close", rect((0.5, 0), pos=(0, 110), size=(420, 110)),
               [sound(), call(r + "/ThankYou", "ObjectToggle", "Hide"), call(r + "/BG", "ObjectToggle", "Hide")],
               "OK", GREEN, size=52)], active=False)
    bg = ui("BG", [rect(**FULL), image(None, [0, 0, 0, 0.65]), toggle()], active=False)
    return ui("RateUs", [rect(**FULL),
                         {"type": "RateUsPopup", "rateUsBG": r + "/BG", "rateUsPanel": r + "/Panel",
                          "thankYouPanel": r + "/ThankYou", "stars": [r + "/Panel/Star%d/On" % i for i in range(5)]}],
              [bg, panel, thanks])


def canvas():
    return ui(C, [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}, rect(**FULL),
                  {"type": SW, "CharacterPreviewRoot": "CharacterPreview",
                   "UnlockCharacterByAdButton": C + "/CharacterSelectionPanel/Sheet/UnlockButton",
                   "NextButton": C + "/CharacterSelectionPanel/Sheet/NextButton",
                   "CharacterContent": C + "/CharacterSelectionPanel/Sheet/CharacterContent",
                   "LoadingPanel": C + "/LoadingPanel", "ModeselectionPanel": C + "/ModeSelectionPanel",
                   "PoliceselcetionPanel": C + "/PoliceSelectionPanel", "AvatarPanel": C + "/AvatarPanel",
                   "CharacterSelectionPanel": C + "/CharacterSelectionPanel",
                   "dailyrewardPanel": C + "/DailyRewardPanel", "menupanel": C + "/MenuPanel",
                   "Profilerpanel": C + "/ProfilePanel", "blackscene": C + "/BlackScene",
                   "privacyPolicyUrl": PRIVACY_URL},
                  {"type": "MainMenu", "coinsText": C + "/MenuPanel/TopBar/CoinBox/CoinsText",
                   "LoadingPanel": C + "/LoadingPanel", "blackscrene": C + "/BlackScene"}],
              [avatar_panel(), profile_panel(), menu_panel(), character_panel(), police_panel(), mode_panel(),
               daily_panel(), settings_panel(), rate_us(), loading_panel(),
               ui("BlackScene", [rect(**FULL), image(None, [0, 0, 0, 1])], active=False)])


# ---- the 3D preview -------------------------------------------------------------
def mat(name, color):
    return {"name": name, "colors": {"_Color": color}}


def part(name, pos, mesh, material, scale, rotation=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "Renderer", "mesh": mesh, "material": material}]}
    if rotation:
        o["rotation"] = rotation
    return o


def skin(i):
    """The officer in skin i as the levels show it: its model, idling, with the
    uniform in the police colour chosen in the menu."""
    base = "Skin%d" % i
    model = {"name": "Model", "components": [
        {"type": "Renderer", "model": "models/characters/%s.glb" % CHARACTERS[i][1], "recolor": "Uniform"},
        {"type": "PoliceMaterialApplier", "blueMaterial": "materials/police.json",
         "redMaterial": "materials/police_red.json"}]}
    return {"name": base, "components": [
        {"type": "Animator", "controller": "animators/police.json"},
        {"type": "CharacterSkin", "animator": base, "sprite": "sprites/characters/%s.png" % CHARACTERS[i][1]}],
            "children": [model]}


def preview_template():
    return {"name": "MenuCharacter",
            "components": [{"type": "CharacterSkinSwitcher", "characterSkins": ["Skin%d" % i for i in range(len(CHARACTERS))],
                            "currentSkinIndex": 0},
                           {"type": "PlayerSkinInitializer"}],
            "children": [skin(i) for i in range(len(CHARACTERS))]}


def scene():
    return {"name": "MainMenu", "objects": [
        canvas(),
        {"template": "templates/ui/panel_manager.json"},
        {"name": "MenuCamera", "position": [0, 1.2, -7.9], "rotation": [7.8, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.16, 0.36, 0.8, 1]}]},
        {"name": "Light", "rotation": [40, 30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1, "shadows": "Soft"}]},
        {"name": "CharacterPreview", "active": False, "position": [0, 0.45, 0], "rotation": [0, 200, 0],
         "components": [{"type": "ObjectToggle"},
                        {"type": "MenuCharacterPreview", "playerCharacterPrefab": "templates/menu_character.json"}],
         "children": [part("Pedestal", (0, -0.05, 0), "Cylinder", mat("Pedestal", [1.0, 0.84, 0.25, 1]),
                           (1.5, 0.05, 1.5))]},
        {"name": "SoundController", "components": [
            {"type": "AudioSource", "output": {"mixer": "audio/main_mixer.json", "group": "Sfx"}},
            {"type": "SoundController", "audioMixer": "audio/main_mixer.json", "sfxAudioSource": "SoundController",
             "buttonSound": "sounds/button.wav", "dieSound": "sounds/die.wav", "failSound": "sounds/fail.wav",
             "checkPointSound": "sounds/checkpoint.wav", "jumpSound": "sounds/jump.wav",
             "explosionSound": "sounds/explosion.wav", "bigExplosionSound": "sounds/big_explosion.wav",
             "coinCollect": "sounds/coin.wav"}]},
        {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "sounds/music_menu.wav", "volume": 0.6, "loop": True, "playOnAwake": True,
             "output": {"mixer": "audio/main_mixer.json", "group": "Music"}}]},
    ]}


def write(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


write(os.path.join(DATA, "scenes", "main_menu.json"), scene())
write(os.path.join(DATA, "templates", "menu_character.json"), preview_template())
write(os.path.join(DATA, "materials", "police_red.json"), {"name": "PoliceRed", "colors": {"_Color": [0.62, 0.1, 0.12, 1]}})
