# Writes data/test/models/blender_arm.glb: a skinned two-bone arm with one
# clip, exported by Blender's own glTF exporter. The model tests load it to
# prove that a file written by an artist's tool (not by our code) works.
#
#   blender -b --factory-startup --python tools/blender/make_test_arm.py
#
# Blender's Z-up axes become glTF's Y-up on export: the arm stands 2 m tall.
import math
import os
import sys

import bpy

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "test", "models", "blender_arm.glb")

bpy.ops.wm.read_factory_settings(use_empty=True)

# A 12-sided tube, 2 m tall, cut in 8 rings so it bends smoothly.
bpy.ops.mesh.primitive_cylinder_add(vertices=12, radius=0.15, depth=2.0, location=(0, 0, 1.0))
arm = bpy.context.active_object
arm.name = "ArmMesh"
bpy.ops.object.mode_set(mode="EDIT")
bpy.ops.mesh.select_all(action="SELECT")
bpy.ops.mesh.subdivide(number_cuts=7)
bpy.ops.object.mode_set(mode="OBJECT")
mat = bpy.data.materials.new("Sleeve")
mat.use_nodes = True
mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.1, 0.2, 0.8, 1.0)
arm.data.materials.append(mat)

bpy.ops.object.armature_add(location=(0, 0, 0))
rig = bpy.context.active_object
rig.name = "Rig"
bpy.ops.object.mode_set(mode="EDIT")
bones = rig.data.edit_bones
upper = bones[0]
upper.name = "Upper"
upper.head = (0, 0, 0)
upper.tail = (0, 0, 1)
hand = bones.new("Hand")
hand.head = (0, 0, 1)
hand.tail = (0, 0, 2)
hand.parent = upper
hand.use_connect = True
bpy.ops.object.mode_set(mode="OBJECT")

arm.select_set(True)
rig.select_set(True)
bpy.context.view_layer.objects.active = rig
bpy.ops.object.parent_set(type="ARMATURE_AUTO")

# "Wave": the hand bends 90 degrees and back over one second (24 fps).
bpy.context.scene.render.fps = 24
rig.animation_data_create()
action = bpy.data.actions.new("Wave")
rig.animation_data.action = action
bpy.ops.object.mode_set(mode="POSE")
pb = rig.pose.bones["Hand"]
pb.rotation_mode = "XYZ"
for frame, angle in ((0, 0.0), (12, 90.0), (24, 0.0)):
    pb.rotation_euler = (math.radians(angle), 0, 0)
    pb.keyframe_insert("rotation_euler", frame=frame)
bpy.ops.object.mode_set(mode="OBJECT")
bpy.context.scene.frame_start = 0
bpy.context.scene.frame_end = 24

bpy.ops.export_scene.gltf(filepath=out, export_format="GLB", export_animations=True, export_skins=True,
                          export_apply=False)
print("wrote", os.path.normpath(out))
sys.exit(0)
