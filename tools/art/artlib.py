# Shared helpers for the art scripts (run inside Blender: blender -b --python ...).
#
# Conventions every script keeps, so the files agree with the engine:
#   - 1 Blender unit = 1 m; a model's feet (or base) sit at the origin.
#   - Built in Blender's axes (Z up) facing -Y, Blender's "front" view. The glTF
#     exporter turns that into glTF's +Y up, facing +Z; the character's right
#     hand is on Blender's -X.
#   - Materials are named by role ("Uniform", "Skin", ...), the same names in
#     every file of a kind, so the game can find a slot by name.
import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector


def args_after_dashes():
    """The script's own arguments: what follows `--` on Blender's command line."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def reset_scene(fps=20):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = fps
    scene.frame_start = 0
    return scene


# ---------------------------------------------------------------- materials

def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_color(h):
    """'#rrggbb' (sRGB, as an artist picks it) to linear RGBA for Blender."""
    h = h.lstrip("#")
    return tuple(srgb_to_linear(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4)) + (1.0,)


def material(name, color, roughness=0.8, metallic=0.0, emissive=None, emissive_strength=1.0,
             image=None, emissive_image=None, alpha=None, image_alpha=False, double_sided=False):
    """A Principled BSDF material the glTF exporter writes as metallic-roughness.

    color: '#rrggbb' (used when there is no image). emissive: '#rrggbb' glow,
    or emissive_image, a texture that glows (black where it does not).
    image_alpha: the image's alpha is the coverage (blended, like alpha).
    """
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    # Closed meshes draw one side (glTF doubleSided false); cards draw both.
    m.use_backface_culling = not double_sided
    nt = m.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = hex_color(color)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if image is not None:
        tex = nt.nodes.new("ShaderNodeTexImage")
        tex.image = image
        nt.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        if image_alpha:
            nt.links.new(tex.outputs["Alpha"], bsdf.inputs["Alpha"])
            m.blend_method = "BLEND"
    if emissive_image is not None:
        etex = nt.nodes.new("ShaderNodeTexImage")
        etex.image = emissive_image
        nt.links.new(etex.outputs["Color"], bsdf.inputs["Emission"])
        bsdf.inputs["Emission Strength"].default_value = emissive_strength
    elif emissive is not None:
        bsdf.inputs["Emission"].default_value = hex_color(emissive)
        bsdf.inputs["Emission Strength"].default_value = emissive_strength
    if alpha is not None:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    return m


# ---------------------------------------------------------------- textures

def load_image(path):
    img = bpy.data.images.load(os.path.abspath(path), check_existing=True)
    return img


# ---------------------------------------------------------------- meshes

class MeshBuilder:
    """Collects parts into one mesh: each part has a material slot and, for a
    skinned mesh, the one bone it follows (rigid weights: each part moves with
    one bone, which is how low-poly mobile characters are usually weighted and
    keeps the joints from collapsing)."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self._uv = None
        self.materials = []   # bpy materials, slot order
        self.groups = []      # bone names, vertex-group order

    @property
    def uv(self):
        # Made only for meshes that are textured: an untextured character
        # carries no texture coordinates.
        if self._uv is None:
            self._uv = self.bm.loops.layers.uv.verify()
        return self._uv

    def _slot(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def _group(self, bone):
        if bone not in self.groups:
            self.groups.append(bone)
        return self.groups.index(bone)

    def _finish(self, geom, mat, bone, smooth, uv_scale=None, side_mat=None):
        """uv_scale: metres a texture covers (world box projection), or
        "face" to stretch it once over each face (crates, posters)."""
        if uv_scale is not None:
            uv = self.uv  # made before any face is gathered: a new layer invalidates loops
        verts = [g for g in geom if isinstance(g, bmesh.types.BMVert)]
        faces = set()
        for v in verts:
            faces.update(v.link_faces)
        slot = self._slot(mat)
        side = self._slot(side_mat) if side_mat is not None else slot
        for f in faces:
            f.material_index = side if abs(f.normal.z) < 0.5 else slot
            f.smooth = smooth
            if uv_scale == "face":
                face_uv(f, uv)
            elif uv_scale is not None:
                box_uv(f, uv, uv_scale)
        if bone is not None:
            gi = self._group(bone)
            for v in verts:
                v[self.deform][gi] = 1.0
        return verts

    def box(self, center, size, mat, bone=None, taper=(1.0, 1.0), smooth=False, rot=None,
            uv_scale=None, bevel=0.0, side_mat=None):
        """An axis-aligned box (then rotated by rot, Euler degrees) whose top
        face is scaled by taper (x, y): a cheap way to get shoulders and boots."""
        res = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = res["verts"]
        for v in verts:
            if v.co.z > 0:
                v.co.x *= taper[0]
                v.co.y *= taper[1]
            v.co = Vector((v.co.x * size[0], v.co.y * size[1], v.co.z * size[2]))
        if bevel > 0:
            # Lists in index order, never set order: the same script must
            # write the same bytes every run.
            self.bm.edges.index_update()
            edges = sorted({e for v in verts for e in v.link_edges}, key=lambda e: e.index)
            bres = bmesh.ops.bevel(self.bm, geom=verts + edges, offset=bevel, segments=1,
                                   affect="EDGES", profile=0.5)
            self.bm.verts.index_update()
            new = {v for f in bres["faces"] for v in f.verts} | {v for v in verts if v.is_valid}
            verts = sorted(new, key=lambda v: v.index)
        m = Matrix.Translation(Vector(center))
        if rot is not None:
            m = m @ Euler([math.radians(a) for a in rot]).to_matrix().to_4x4()
        bmesh.ops.transform(self.bm, matrix=m, verts=verts)
        self.bm.normal_update()
        return self._finish(verts, mat, bone, smooth, uv_scale, side_mat)

    def limb(self, a, b, ra, rb, mat, bone=None, segments=8, smooth=True, uv_scale=None):
        """A capped tapered cylinder from point a (radius ra) to b (radius rb)."""
        a, b = Vector(a), Vector(b)
        d = b - a
        res = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                    radius1=ra, radius2=rb, depth=d.length)
        verts = res["verts"]
        rot = Vector((0, 0, 1)).rotation_difference(d.normalized()).to_matrix().to_4x4()
        m = Matrix.Translation((a + b) / 2) @ rot
        bmesh.ops.transform(self.bm, matrix=m, verts=verts)
        return self._finish(verts, mat, bone, smooth, uv_scale)

    def ball(self, center, radius, mat, bone=None, scale=(1, 1, 1), segments=(8, 6), smooth=True):
        res = bmesh.ops.create_uvsphere(self.bm, u_segments=segments[0], v_segments=segments[1],
                                        radius=1.0)
        verts = res["verts"]
        m = Matrix.Translation(Vector(center)) @ Matrix.Diagonal(
            (radius * scale[0], radius * scale[1], radius * scale[2], 1.0))
        bmesh.ops.transform(self.bm, matrix=m, verts=verts)
        return self._finish(verts, mat, bone, smooth)

    def dome(self, center, radius, mat, bone=None, scale=(1, 1, 1), segments=(10, 5), smooth=True):
        """The upper half of a sphere (helmets, hoods, domes)."""
        verts = self.ball(center, radius, mat, bone, scale, (segments[0], segments[1] * 2), smooth)
        cz = center[2]
        for v in verts:
            if v.co.z < cz:
                v.co.z = cz
        return verts

    def quad(self, corners, mat, bone=None, uvs=None, smooth=False):
        """One face through four corners (counter-clockwise seen from its front)."""
        layer = self.uv
        vs = [self.bm.verts.new(Vector(c)) for c in corners]
        f = self.bm.faces.new(vs)
        uvs = uvs or [(0, 0), (1, 0), (1, 1), (0, 1)]
        for loop, uv in zip(f.loops, uvs):
            loop[layer].uv = uv
        return self._finish(vs, mat, bone, smooth)

    def build(self, collection=None):
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=1e-5)
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.materials:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(self.name, mesh)
        (collection or bpy.context.scene.collection).objects.link(obj)
        for g in self.groups:
            obj.vertex_groups.new(name=g)
        return obj


def face_uv(face, uv_layer):
    """The texture once over the face, upright on walls."""
    n = face.normal
    ax = max(range(3), key=lambda i: abs(n[i]))
    pick = {0: (1, 2), 1: (0, 2), 2: (0, 1)}[ax]
    cos = [loop.vert.co for loop in face.loops]
    lo = [min(c[i] for c in cos) for i in pick]
    hi = [max(c[i] for c in cos) for i in pick]
    # mirror u on the faces seen from the other side so pictures read the right way
    flip = (ax == 0 and n[0] < 0) or (ax == 1 and n[1] > 0)
    for loop in face.loops:
        c = loop.vert.co
        u = (c[pick[0]] - lo[0]) / max(hi[0] - lo[0], 1e-6)
        v = (c[pick[1]] - lo[1]) / max(hi[1] - lo[1], 1e-6)
        loop[uv_layer].uv = (1 - u if flip else u, v)


def box_uv(face, uv_layer, scale):
    """World-scale box projection: a texture of `scale` metres repeats evenly
    over walls and roofs whatever their size."""
    n = face.normal
    ax = max(range(3), key=lambda i: abs(n[i]))
    for loop in face.loops:
        co = loop.vert.co
        if ax == 0:
            u, v = co.y, co.z
        elif ax == 1:
            u, v = co.x, co.z
        else:
            u, v = co.x, co.y
        loop[uv_layer].uv = (u / scale, v / scale)


# ---------------------------------------------------------------- armatures

def add_armature(name, bones):
    """bones: list of (name, parent or None, head, tail), heads and tails in
    metres. Each bone's roll puts its local X on the world X axis, so a
    rotation about X swings any bone forwards or back the same way."""
    arm = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bname, parent, head, tail in bones:
        eb = arm.edit_bones.new(bname)
        eb.head = Vector(head)
        eb.tail = Vector(tail)
        d = (eb.tail - eb.head).normalized()
        z = Vector((1, 0, 0)).cross(d)
        eb.align_roll(z if z.length > 1e-3 else Vector((0, 0, 1)))
        if parent:
            eb.parent = arm.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        # Z (sideways) first, then Y (twist), then X (forwards): an arm lifted
        # out to the side keeps that spread when it then swings up.
        pb.rotation_mode = "ZYX"
    return obj


def skin_to(mesh_obj, arm_obj):
    # Not parented to the armature: a skinned mesh node at the scene root is
    # what glTF asks for (parent transforms never move a skinned mesh).
    mod = mesh_obj.modifiers.new("Armature", "ARMATURE")
    mod.object = arm_obj


def add_clip(arm_obj, name, keys, fps, loop=False, root_bone="Hips"):
    """Keyframes one clip as its own action on its own NLA track, so the glTF
    exporter writes one animation per clip, named after it.

    keys: list of (time in seconds, pose). A pose maps a bone name to
    (x, y, z) Euler degrees in the bone's own axes, plus "loc" for the root
    bone's offset in metres as (right, forward, up) of the character. Every
    bone is keyed in every key, so each clip fully sets the pose and a clip
    never inherits a limb from the one before it.
    """
    arm_obj.animation_data_create()
    action = bpy.data.actions.new(name)
    arm_obj.animation_data.action = action
    for t, pose in keys:
        frame = t * fps
        for pb in arm_obj.pose.bones:
            r = pose.get(pb.name, (0, 0, 0))
            pb.rotation_euler = Euler([math.radians(a) for a in r])
            pb.keyframe_insert("rotation_euler", frame=frame, group=pb.name)
            if pb.name == root_bone:
                right, fwd, up = pose.get("loc", (0, 0, 0))
                # The root bone points up: its local X is the model's left,
                # local Y up and local Z the model's forward.
                pb.location = Vector((-right, up, fwd))
                pb.keyframe_insert("location", frame=frame, group=pb.name)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "BEZIER"
            kp.handle_left_type = kp.handle_right_type = "AUTO_CLAMPED"
    track = arm_obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    arm_obj.animation_data.action = None
    for pb in arm_obj.pose.bones:
        pb.rotation_euler = Euler((0, 0, 0))
        pb.location = Vector((0, 0, 0))
    return action


# ---------------------------------------------------------------- export

def add_prop_clip(arm_obj, name, length, fps, channels, samples):
    """A clip for a course piece's bones: channels maps a bone to a function
    of the clip's time giving (offset (x, y, z) in Blender metres, rotation
    (x, y, z) degrees in the bone's axes, uniform scale). Keyed linearly at
    `samples` even steps, so a loop closes exactly and a scale never
    overshoots below zero."""
    arm_obj.animation_data_create()
    action = bpy.data.actions.new(name)
    arm_obj.animation_data.action = action
    for k in range(samples + 1):
        t = length * k / samples
        frame = t * fps
        for pb in arm_obj.pose.bones:
            fn = channels.get(pb.name)
            off, rot, sc = fn(t) if fn else ((0, 0, 0), (0, 0, 0), 1.0)
            # into the bone's own axes (see add_armature's roll)
            local = pb.bone.matrix_local.to_3x3().inverted() @ Vector(off)
            pb.location = local
            pb.rotation_euler = Euler([math.radians(a) for a in rot])
            pb.scale = Vector((sc, sc, sc)) if not isinstance(sc, tuple) else Vector(sc)
            for path in ("location", "rotation_euler", "scale"):
                pb.keyframe_insert(path, frame=frame, group=pb.name)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = arm_obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    arm_obj.animation_data.action = None
    return action


def export_glb(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=False,
        export_texcoords=True,
        export_normals=True,
        export_tangents=False,
        export_materials="EXPORT",
        export_colors=False,
        export_cameras=False,
        export_lights=False,
        export_extras=False,
        export_skins=True,
        export_all_influences=False,
        export_morph=False,
        export_animations=True,
        export_nla_strips=True,
        export_force_sampling=True,
        export_optimize_animation_size=True,
        export_current_frame=False,
        export_def_bones=False,
        export_image_format="AUTO",
    )
    canonical_vertex_order(path)
    print("wrote", path, os.path.getsize(path), "bytes")


def vertex_normals(pos, idx, blender_normals):
    """Each vertex's normal again, from the primitive's own triangles: the
    area-weighted sum of the faces that share it, summed in a fixed order.
    The exporter already split vertices wherever shading is flat, so a flat
    face's corners get exactly its normal and a smooth surface stays smooth."""
    contrib = [[] for _ in pos]
    for t in range(0, len(idx) - 2, 3):
        a, b, c = idx[t:t + 3]
        pa, pb, pc = Vector(pos[a]), Vector(pos[b]), Vector(pos[c])
        n = (pb - pa).cross(pc - pa)
        for v in (a, b, c):
            contrib[v].append(tuple(n))
    out = []
    for v, faces in enumerate(contrib):
        total = Vector((0, 0, 0))
        for n in sorted(faces):
            total += Vector(n)
        if total.length < 1e-12:  # a vertex of degenerate faces only: keep Blender's
            total = Vector(blender_normals[v])
        out.append(tuple(round(c, 6) for c in total.normalized()))
    return out


def canonical_vertex_order(path):
    """Rewrites each primitive of a .glb with its vertices in one fixed order.

    Blender computes smooth normals on several threads, so their last bits
    change from run to run, and the exporter's vertex order (sorted on all of
    a vertex's values) with them. Rounding the normals and sorting the
    vertices here makes the same script write the same bytes every time, so
    regenerating unchanged art shows no diff. Sizes and counts stay as they
    are: only order and the normals' last bits change."""
    import json
    import struct

    with open(path, "rb") as f:
        data = bytearray(f.read())
    jlen = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(bytes(data[20:20 + jlen]))
    bin_start = 20 + jlen + 8
    sizes = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
    codes = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
    widths = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}

    def view(ai):
        acc = doc["accessors"][ai]
        bv = doc["bufferViews"][acc["bufferView"]]
        n = widths[acc["type"]]
        ct = acc["componentType"]
        stride = bv.get("byteStride", n * sizes[ct])
        start = bin_start + bv.get("byteOffset", 0) + acc.get("byteOffset", 0)
        return acc, start, stride, n, codes[ct]

    def read(ai):
        acc, start, stride, n, code = view(ai)
        return [struct.unpack_from("<%d%s" % (n, code), data, start + i * stride) for i in range(acc["count"])]

    def write(ai, rows):
        acc, start, stride, n, code = view(ai)
        for i, r in enumerate(rows):
            struct.pack_into("<%d%s" % (n, code), data, start + i * stride, *r)

    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "indices" not in prim or prim.get("targets"):
                continue
            names = sorted(prim["attributes"])
            cols = {a: read(prim["attributes"][a]) for a in names}
            raw_idx = [i[0] for i in read(prim["indices"])]
            if "NORMAL" in cols and prim.get("mode", 4) == 4:
                cols["NORMAL"] = vertex_normals(cols["POSITION"], raw_idx, cols["NORMAL"])
            count = len(cols[names[0]])
            key = lambda i: tuple(round(c, 5) for a in names for c in cols[a][i])  # noqa: E731
            order = sorted(range(count), key=key)
            new_index = {old: new for new, old in enumerate(order)}
            for a in names:
                write(prim["attributes"][a], [cols[a][i] for i in order])
            idx = [new_index[i] for i in raw_idx]
            if prim.get("mode", 4) == 4:  # triangles: each from its lowest corner, winding kept, then sorted
                tris = []
                for t in range(0, len(idx) - 2, 3):
                    a, b, c = idx[t:t + 3]
                    r = min((a, b, c), (b, c, a), (c, a, b))
                    tris.append(r)
                idx = [i for tri in sorted(tris) for i in tri]
            write(prim["indices"], [(i,) for i in idx])
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- previews

def render_preview(path, target=(0, 0, 0.9), distance=4.0, height=1.2, yaw=30, size=(480, 480),
                   pose=None, lens=50, transparent=False, samples=12):
    """A quick Cycles picture of the scene for checking a model by eye
    (previews are not shipped). pose: (armature, clip name, fraction of the
    clip) to show that moment of a clip instead of the rest pose."""
    scene = bpy.context.scene
    frame = 0
    arms = [o for o in scene.objects if o.type == "ARMATURE" and o.animation_data]
    for a in arms:
        for track in a.animation_data.nla_tracks:
            track.mute = True
        for pb in a.pose.bones:
            pb.rotation_euler = Euler((0, 0, 0))
            pb.location = Vector((0, 0, 0))
    if pose is not None:
        arm_obj, clip, fraction = pose
        action = bpy.data.actions[clip]
        arm_obj.animation_data.action = action
        frame = action.frame_range[0] + fraction * (action.frame_range[1] - action.frame_range[0])
    scene.render.engine = "CYCLES"
    scene.cycles.samples = samples
    scene.cycles.seed = 1
    scene.cycles.use_denoising = False
    scene.cycles.device = "CPU"
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 4
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.film_transparent = transparent
    scene.render.image_settings.color_mode = "RGBA" if transparent else "RGB"
    world = bpy.data.worlds.new("PreviewWorld")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.55, 0.65, 0.8, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 0.8
    scene.world = world
    cam_data = bpy.data.cameras.new("PreviewCam")
    cam_data.lens = lens
    cam = bpy.data.objects.new("PreviewCam", cam_data)
    scene.collection.objects.link(cam)
    a = math.radians(yaw)
    t = Vector(target)
    cam.location = t + Vector((math.sin(a) * distance, -math.cos(a) * distance, height))
    cam.rotation_euler = (t - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    sun_data = bpy.data.lights.new("PreviewSun", "SUN")
    sun_data.energy = 3.0
    sun = bpy.data.objects.new("PreviewSun", sun_data)
    sun.rotation_euler = (math.radians(50), 0, math.radians(30))
    scene.collection.objects.link(sun)
    scene.frame_set(int(round(frame)))
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    for o in (cam, sun):
        bpy.data.objects.remove(o)
    if pose is not None:
        pose[0].animation_data.action = None
    for a in arms:
        for track in a.animation_data.nla_tracks:
            track.mute = False


def contact_sheet(paths, out, cols=4):
    """Tiles same-sized previews into one picture, left to right, top down."""
    import numpy as np
    imgs = []
    for p in paths:
        im = bpy.data.images.load(p)
        w, h = im.size
        imgs.append(np.array(im.pixels[:]).reshape(h, w, 4))
        bpy.data.images.remove(im)
    h, w = imgs[0].shape[:2]
    rows = (len(imgs) + cols - 1) // cols
    sheet = np.ones((rows * h, cols * w, 4))
    for i, a in enumerate(imgs):
        r = rows - 1 - i // cols  # Blender's pixels start at the bottom row
        c = i % cols
        sheet[r * h:(r + 1) * h, c * w:(c + 1) * w] = a[:h, :w]
    out_img = bpy.data.images.new("sheet", cols * w, rows * h, alpha=True)
    out_img.pixels = sheet.ravel().tolist()
    out_img.filepath_raw = out
    out_img.file_format = "PNG"
    out_img.save()
