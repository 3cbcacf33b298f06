# Builds the characters: the police officer in each of its skins and the
# thieves, each a rigged, animated .glb in data/models/characters/.
#
#   blender -b --factory-startup --python tools/art/characters.py -- OUT_DIR [NAME...]
#           [--portraits DIR] [--preview DIR]
#
# With names, only those characters are built. --portraits renders each
# one's picture (head and shoulders, transparent) to DIR/NAME.png;
# --preview renders a contact sheet of its poses to DIR/NAME.png for
# checking by eye.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import rig  # noqa: E402
import textures  # noqa: E402
from artlib import MeshBuilder, material  # noqa: E402
from mathutils import Vector  # noqa: E402


# The palettes' PNG sources (embedded in the .glb files too).
TEXTURE_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                           "data", "textures", "characters")

# ---------------------------------------------------------------- looks

# Police skins, in skin-index order (the game's "SelectedCharacter").
POLICE = [
    dict(name="police_officer", uniform="#23407a", trousers="#1b2233", skin="#e0ac82",
         hair="#3a2618", headwear="peaked", tie=True, badge=True),
    dict(name="police_patrol", uniform="#5f8fcf", trousers="#2a3140", skin="#8d5a3b",
         hair="#15100c", headwear="ball_cap", sleeves="short", radio=True, badge=True),
    dict(name="police_swat", uniform="#2b3036", trousers="#2b3036", skin="#f1c7a5",
         hair="#6b4a2a", headwear="helmet", vest="tactical", gloves=True, knee_pads=True),
    dict(name="police_traffic", uniform="#23407a", trousers="#1b2233", skin="#c68c5f",
         hair="#2b1d12", headwear="white_peaked", vest="hivis", gloves="white", badge=True),
    dict(name="police_chief", uniform="#1d2c4f", trousers="#161c2a", skin="#e8b48f",
         hair="#b9b9b9", headwear="peaked_gold", tie=True, epaulettes=True, medals=True,
         moustache=True),
    dict(name="police_moto", uniform="#1c1d21", trousers="#1c1d21", skin="#c98b63",
         hair="#5b3a29", headwear="moto_helmet", gloves=True, shoulder_stripes=True, badge=True),
]

THIEVES = [
    dict(name="thief_striped", outfit="#1c1c1f", accent="#f2f2ee", trousers="#2d2d33",
         skin="#e6b38e", hair="#1c1c1f", headwear="beanie", mask=True, stripes=True, sack=True),
    dict(name="thief_hoodie", outfit="#3f9a3a", accent="#2b6b27", trousers="#35404f",
         skin="#9c6644", hair="#120d0a", headwear="hood", pocket=True, sneakers="#f0f0f0"),
    dict(name="thief_brute", outfit="#c7322b", accent="#f0c419", trousers="#4a4a3a",
         skin="#d69a74", hair="#4a2c17", headwear="bandana", sleeves="none", beard=True,
         h=1.04, w=1.28),
]


class Mats:
    """One material per role, made on first use, so a file carries only the
    slots it uses and the same role has the same name in every file."""

    def __init__(self, look):
        self.look = look
        self.made = {}
        self.hex = {}

    def __getattr__(self, role):
        if role.startswith("_") or role in ("look", "made", "hex"):
            raise AttributeError(role)
        if role not in self.made:
            self.made[role] = self._make(role)
        return self.made[role]

    def _make(self, role):
        L = self.look
        table = {
            "Uniform": (L.get("uniform", L.get("outfit")), 0.75, 0.0),
            "Outfit": (L.get("outfit"), 0.8, 0.0),
            "Accent": (L.get("accent", "#f2f2ee"), 0.8, 0.0),
            "Trousers": (L.get("trousers"), 0.85, 0.0),
            "Skin": (L.get("skin"), 0.7, 0.0),
            "Hair": (L.get("hair"), 0.9, 0.0),
            "Dark": ("#1a1b1f", 0.6, 0.0),
            "Trim": ("#e3b43c", 0.35, 0.8),
            "Eyes": ("#141418", 0.3, 0.0),
            "White": ("#f4f4f0", 0.6, 0.0),
            "Shirt": ("#cfe0f2", 0.8, 0.0),
            "Vest": ("#3d4233", 0.85, 0.0),
            "HiVis": ("#d7f21b", 0.6, 0.0),
            "Reflective": ("#c9ccd1", 0.25, 0.6),
            "Visor": ("#1d3a52", 0.15, 0.3),
            "Sack": ("#a8845a", 0.95, 0.0),
            "Red": ("#c0262b", 0.5, 0.0),
            "Sole": (L.get("sneakers", "#1a1b1f"), 0.7, 0.0),
            "Orange": ("#ff6a00", 0.5, 0.0),
        }
        color, rough, metal = table[role]
        self.hex[role] = color
        return material(role, color, roughness=rough, metallic=metal)


# ---------------------------------------------------------------- bodies

PALETTE_CELLS = 4  # a 4 x 4 grid of swatches, 8 pixels each


def paint_with_palette(obj, mats, png_path):
    """Turns the Body mesh's colour materials into one material, "Body", whose
    base colour texture is a small palette: one swatch per colour, each face's
    texture coordinates on its colour's swatch.

    One material draws the whole body in one call, and a texture's colours are
    display colours in every renderer, where a material's colour factor is
    linear and comes out darker in a renderer that shades in display colours."""
    roles = [mt.name for mt in obj.data.materials]
    if len(roles) > PALETTE_CELLS * PALETTE_CELLS:
        raise ValueError("%s: %d colours, the palette holds %d" % (obj.name, len(roles), PALETTE_CELLS ** 2))
    cell = 8
    size = PALETTE_CELLS * cell
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            i = (y // cell) * PALETTE_CELLS + x // cell
            hx = mats.hex.get(roles[i], "#ff00ff").lstrip("#") if i < len(roles) else "ffffff"
            row.append(tuple(int(hx[k:k + 2], 16) for k in (0, 2, 4)))
        rows.append(row)
    textures.write_png(png_path, size, size, rows)
    mesh = obj.data
    uv = mesh.uv_layers.new(name="UVMap")
    for poly in mesh.polygons:
        i = poly.material_index
        u = (i % PALETTE_CELLS + 0.5) / PALETTE_CELLS
        v = 1.0 - (i // PALETTE_CELLS + 0.5) / PALETTE_CELLS  # Blender's v runs up the image
        for li in poly.loop_indices:
            uv.data[li].uv = (u, v)
        poly.material_index = 0
    mesh.materials.clear()
    body = material("Body", "#ffffff", roughness=0.75, image=artlib.load_image(png_path))
    body.node_tree.nodes["Image Texture"].interpolation = "Closest"
    mesh.materials.append(body)


def build_body(look, police, palette_path):
    """Adds the parts of one character. The police officer's uniform is its own
    mesh ("Uniform", one material of that name) so the police colour can
    repaint it alone; everything else is the "Body" mesh."""
    h = look.get("h", 1.0)
    w = look.get("w", 1.0)
    m = Mats(look)
    body = MeshBuilder("Body")
    cloth = MeshBuilder("Uniform") if police else body
    top = m.Uniform if police else m.Outfit

    for side, x in (("L", 1), ("R", -1)):
        lx = 0.10 * x * w
        # legs and boots
        body.limb((lx, 0, 0.96), (lx, 0, 0.5), 0.088 * w, 0.07 * w, m.Trousers, "UpperLeg_" + side)
        body.limb((lx, 0, 0.54), (lx, 0, 0.12), 0.068 * w, 0.057 * w, m.Trousers, "LowerLeg_" + side)
        shoe = m.Sole if look.get("sneakers") else m.Dark
        body.box((lx, -0.035, 0.065), (0.125 * w, 0.26, 0.13), shoe, "Foot_" + side,
                 taper=(0.92, 0.75), bevel=0.015)
        if look.get("sneakers"):
            body.box((lx, -0.035, 0.012), (0.13 * w, 0.27, 0.024), m.Accent, "Foot_" + side)
        if look.get("knee_pads"):
            body.box((lx, -0.06, 0.52), (0.12, 0.05, 0.12), m.Dark, "LowerLeg_" + side, bevel=0.01)

        # arms
        ax0, ax1, ax2 = 0.205 * x * w, 0.232 * x * w, 0.252 * x * w
        sleeves = look.get("sleeves", "long")
        cloth.ball((ax0 * 0.98, 0, 1.405), 0.075 * w, top, "UpperArm_" + side, segments=(8, 6))
        if sleeves == "none":
            body.limb((ax0, 0, 1.42), (ax1, 0, 1.14), 0.062 * w, 0.054 * w, m.Skin, "UpperArm_" + side)
        elif sleeves == "short":
            cloth.limb((ax0, 0, 1.42), (ax0 + (ax1 - ax0) * 0.55, 0, 1.27), 0.068 * w, 0.064 * w,
                       top, "UpperArm_" + side)
            body.limb((ax0, 0, 1.36), (ax1, 0, 1.14), 0.055 * w, 0.05 * w, m.Skin, "UpperArm_" + side)
        else:
            cloth.limb((ax0, 0, 1.42), (ax1, 0, 1.14), 0.063 * w, 0.055 * w, top, "UpperArm_" + side)
        fore = m.Skin if sleeves in ("none", "short") else top
        (body if fore is m.Skin else cloth).limb((ax1, 0, 1.17), (ax2, 0, 0.94), 0.052 * w,
                                                 0.044 * w, fore, "LowerArm_" + side)
        gloves = look.get("gloves")
        hand = m.White if gloves == "white" else (m.Dark if gloves else m.Skin)
        body.ball((ax2 + 0.004 * x, -0.005, 0.875), 0.052, hand, "Hand_" + side,
                  scale=(0.8, 1.0, 1.25), segments=(8, 6))
        if look.get("shoulder_stripes"):
            body.box((ax0 * 1.02, 0, 1.33), (0.14 * w, 0.14 * w, 0.03), m.Orange, "UpperArm_" + side)
        if look.get("epaulettes"):
            body.box((0.16 * x * w, 0, 1.455), (0.1, 0.12, 0.02), m.Trim, "Chest")

    # hips, belt, torso
    body.box((0, 0, 0.965), (0.34 * w, 0.21 * w, 0.17), m.Trousers, "Hips", bevel=0.02)
    body.box((0, 0, 1.04), (0.345 * w, 0.215 * w, 0.055), m.Dark, "Hips")
    body.box((0, -0.108 * w, 1.04), (0.06, 0.012, 0.04), m.Trim, "Hips")
    if look.get("stripes"):
        # a robber's striped jersey: alternating bands, four of them light
        for i in range(8):
            z0 = 1.065 + i * 0.048
            mat = m.Accent if i % 2 else top
            width = 0.32 + 0.05 * (i / 7)
            cloth.box((0, 0, z0 + 0.024), (width * w, (0.19 + 0.02 * (i / 7)) * w, 0.048), mat,
                      "Spine" if i < 4 else "Chest")
    else:
        cloth.box((0, 0, 1.16), (0.32 * w, 0.19 * w, 0.2), top, "Spine", taper=(1.08, 1.05), bevel=0.015)
        cloth.box((0, 0, 1.35), (0.37 * w, 0.21 * w, 0.2), top, "Chest", taper=(0.93, 0.92), bevel=0.02)
    if look.get("pocket"):
        body.box((0, -0.1 * w, 1.13), (0.2 * w, 0.02, 0.1), m.Accent, "Spine")
    if police:
        body.box((0, -0.1, 1.43), (0.1, 0.03, 0.04), m.Shirt, "Chest")
        if look.get("tie"):
            body.box((0, -0.109, 1.33), (0.035, 0.012, 0.18), m.Dark, "Chest", taper=(0.8, 1))
        if look.get("badge"):
            body.box((0.09, -0.108, 1.37), (0.045, 0.012, 0.055), m.Trim, "Chest")
        if look.get("medals"):
            body.box((-0.09, -0.108, 1.38), (0.06, 0.012, 0.02), m.Red, "Chest")
            body.box((-0.09, -0.108, 1.355), (0.06, 0.012, 0.02), m.Trim, "Chest")
        if look.get("radio"):
            body.box((-0.13, -0.09, 1.4), (0.045, 0.03, 0.08), m.Dark, "Chest")
    vest = look.get("vest")
    if vest:
        vm = m.Vest if vest == "tactical" else m.HiVis
        for y in (-1, 1):
            body.box((0, 0.107 * y, 1.27), (0.34 * w, 0.025, 0.3), vm, "Chest", bevel=0.008)
        if vest == "tactical":
            for px in (-0.09, 0, 0.09):
                body.box((px, -0.125, 1.2), (0.07, 0.03, 0.08), vm, "Chest", bevel=0.006)
        else:
            for y in (-1, 1):
                body.box((0, 0.121 * y, 1.22), (0.345 * w, 0.01, 0.03), m.Reflective, "Chest")
                body.box((0, 0.121 * y, 1.33), (0.345 * w, 0.01, 0.03), m.Reflective, "Chest")
    if look.get("sack"):
        body.ball((0.02, 0.2, 1.28), 0.15, m.Sack, "Chest", scale=(1, 0.8, 1.1), segments=(8, 6))
        body.limb((0.02, 0.2, 1.43), (0.02, 0.2, 1.5), 0.035, 0.05, m.Sack, "Chest", segments=6)

    # neck and head
    body.limb((0, 0, 1.43), (0, 0, 1.57), 0.058 * min(w, 1.15), 0.055 * min(w, 1.15), m.Skin, "Neck")
    body.ball((0, 0, 1.68), 0.145, m.Skin, "Head", scale=(1, 1, 1.08), segments=(10, 8))
    body.box((0, -0.146, 1.665), (0.03, 0.03, 0.045), m.Skin, "Head")
    eyes = m.White if look.get("mask") else m.Eyes
    for ex in (-0.05, 0.05):
        body.box((ex, -0.133, 1.695), (0.032, 0.024, 0.046), eyes, "Head")
        if look.get("mask"):
            body.box((ex, -0.146, 1.695), (0.016, 0.01, 0.024), m.Eyes, "Head")
        else:
            # a glint, so the eyes read as eyes rather than as dark glasses
            body.box((ex + 0.007, -0.145, 1.706), (0.01, 0.004, 0.012), m.White, "Head")
            if look.get("headwear") != "helmet":
                body.box((ex, -0.128, 1.737), (0.046, 0.02, 0.01), m.Hair, "Head", rot=(0, ex * 200, 0))
    body.box((0, -0.137, 1.625), (0.05, 0.02, 0.012), m.Eyes, "Head")  # mouth

    if look.get("moustache"):
        body.box((0, -0.152, 1.643), (0.08, 0.02, 0.022), m.Hair, "Head")
    if look.get("beard"):
        body.box((0, -0.085, 1.585), (0.2, 0.13, 0.09), m.Hair, "Head", taper=(1.1, 1.2))
    if look.get("mask"):
        body.box((0, -0.128, 1.695), (0.27, 0.03, 0.065), m.Eyes, "Head")

    hw = look.get("headwear")
    if hw not in ("helmet", "hood", "bandana"):
        body.dome((0, 0.02, 1.72), 0.152, m.Hair, "Head", scale=(1, 1, 0.85))
    if hw != "hood" and hw != "helmet":
        body.ball((0, 0.04, 1.68), 0.14, m.Hair if hw != "bandana" else m.Skin, "Head",
                  scale=(1, 0.9, 1), segments=(10, 8))
    if hw in ("peaked", "white_peaked", "peaked_gold"):
        crown = m.White if hw == "white_peaked" else top
        band = m.Trim if hw == "peaked_gold" else m.Dark
        (cloth if crown is top else body).limb((0, 0.01, 1.78), (0, 0.01, 1.865), 0.156, 0.172,
                                               crown, "Head", segments=12)
        body.limb((0, 0.01, 1.745), (0, 0.01, 1.79), 0.153, 0.155, band, "Head", segments=12)
        body.box((0, -0.145, 1.752), (0.24, 0.11, 0.018), m.Dark, "Head", rot=(-12, 0, 0))
        body.box((0, -0.168, 1.805), (0.045, 0.012, 0.05), m.Trim, "Head")
    elif hw == "ball_cap":
        cloth.dome((0, 0.01, 1.745), 0.158, top, "Head", scale=(1, 1, 0.75), segments=(12, 4))
        cloth.box((0, -0.17, 1.755), (0.2, 0.13, 0.016), top, "Head", rot=(-8, 0, 0))
    elif hw == "moto_helmet":
        # an open-face helmet: the shell comes down behind the ears, not over the face
        body.dome((0, 0.012, 1.7), 0.176, m.White, "Head", scale=(1, 1.02, 0.98), segments=(12, 5))
        body.box((0, 0.06, 1.65), (0.34, 0.22, 0.1), m.White, "Head", bevel=0.02)
        body.box((0, -0.158, 1.738), (0.2, 0.03, 0.03), m.Orange, "Head")
    elif hw == "helmet":
        body.dome((0, 0.005, 1.7), 0.178, m.Dark, "Head", scale=(1, 1.05, 0.95), segments=(12, 5))
        body.box((0, -0.145, 1.695), (0.21, 0.04, 0.065), m.Visor, "Head", bevel=0.01)
    elif hw == "beanie":
        body.dome((0, 0.01, 1.715), 0.158, top, "Head", scale=(1, 1, 1.05), segments=(12, 5))
        body.limb((0, 0.01, 1.705), (0, 0.01, 1.75), 0.16, 0.16, top, "Head", segments=12)
    elif hw == "hood":
        cloth.dome((0, 0.045, 1.655), 0.185, top, "Head", scale=(1, 1, 1.08), segments=(12, 5))
        cloth.ball((0, 0.07, 1.6), 0.17, top, "Head", scale=(1, 0.85, 0.7), segments=(10, 6))
    elif hw == "bandana":
        body.dome((0, 0.0, 1.72), 0.152, m.Accent, "Head", scale=(1, 1, 0.8), segments=(12, 4))
        body.box((0, 0.15, 1.72), (0.06, 0.06, 0.08), m.Accent, "Head")

    objs = [body.build()]
    paint_with_palette(objs[0], m, palette_path)
    if police:
        objs.append(cloth.build())
    for o in objs:
        enlarge(o, "Head", (0, 0, 1.55), HEAD_SCALE)
        enlarge(o, "Hand_L", (0.25 * w, 0, 0.92), 1.15)
        enlarge(o, "Hand_R", (-0.25 * w, 0, 0.92), 1.15)
        if h != 1.0:
            for v in o.data.vertices:
                v.co *= h
    return objs


# A big head and hands read at phone size; the skeleton keeps a person's
# proportions so the clips and the controller's capsule still fit.
HEAD_SCALE = 1.3


def enlarge(obj, group, pivot, factor):
    if group not in obj.vertex_groups:
        return
    gi = obj.vertex_groups[group].index
    pv = Vector(pivot)
    for v in obj.data.vertices:
        if any(g.group == gi and g.weight > 0.5 for g in v.groups):
            v.co = pv + (v.co - pv) * factor


def portrait(arm, path):
    """The skin's picture for the win panel and the character cards: head and
    shoulders, three-quarter view, on a transparent background."""
    artlib.render_preview(path, target=(0, 0, 1.55), distance=1.9, height=0.05, yaw=25, size=(256, 256),
                          pose=(arm, "Idle", 0.0), lens=60, transparent=True, samples=24)


def build_character(look, police, out_dir, preview_dir, fps=20, portrait_dir=None):
    artlib.reset_scene(fps)
    h, w = look.get("h", 1.0), look.get("w", 1.0)
    arm = artlib.add_armature(look["name"], rig.skeleton(h, w))
    palette = os.path.join(TEXTURE_DIR, look["name"] + ".png")
    for o in build_body(look, police, palette):
        artlib.skin_to(o, arm)
    rig.add_clips(arm, rig.PLAYER_CLIPS if police else rig.OPPONENT_CLIPS, h, fps)
    artlib.export_glb(os.path.join(out_dir, look["name"] + ".glb"))
    if portrait_dir:
        portrait(arm, os.path.join(portrait_dir, look["name"] + ".png"))
    if preview_dir:
        clips = rig.PLAYER_CLIPS if police else rig.OPPONENT_CLIPS
        shots = []
        for name in ["rest"] + list(clips):
            path = os.path.join(preview_dir, "%s_%s.png" % (look["name"], name))
            artlib.render_preview(path, pose=None if name == "rest" else (arm, name, 0.35),
                                  size=(240, 300), distance=4.2, height=0.6, yaw=35)
            shots.append(path)
        artlib.contact_sheet(shots, os.path.join(preview_dir, look["name"] + ".png"), cols=6)


def main():
    args = artlib.args_after_dashes()
    opts = {}
    for flag in ("--preview", "--portraits"):
        if flag in args:
            i = args.index(flag)
            opts[flag] = args[i + 1]
            del args[i:i + 2]
    out_dir, names = args[0], set(args[1:])
    for look in POLICE + THIEVES:
        if names and look["name"] not in names:
            continue
        build_character(look, look in POLICE, out_dir, opts.get("--preview"),
                        portrait_dir=opts.get("--portraits"))


if __name__ == "__main__":
    main()
