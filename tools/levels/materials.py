"""The course materials, written to data/materials/course/ by make_levels.py."""


def mat(name, rgba, glossiness=None):
    m = {"name": name, "colors": {"_Color": list(rgba)}}
    if glossiness is not None:
        m["floats"] = {"_Glossiness": glossiness}
    return m


MATERIALS = {
    "roof": mat("Roof", (0.55, 0.5, 0.47, 1), 0.1),
    "roof_dark": mat("RoofDark", (0.36, 0.34, 0.36, 1), 0.1),
    "concrete": mat("Concrete", (0.62, 0.62, 0.6, 1), 0.05),
    "bridge": mat("Bridge", (0.42, 0.3, 0.22, 1), 0.1),
    "street": mat("Street", (0.16, 0.16, 0.18, 1)),
    "tower_a": mat("TowerA", (0.22, 0.24, 0.32, 1)),
    "tower_b": mat("TowerB", (0.3, 0.27, 0.3, 1)),
    "tower_deck": mat("TowerDeck", (0.5, 0.36, 0.26, 1)),
    "water_tank": mat("WaterTank", (0.6, 0.42, 0.3, 1)),
    "pole": mat("Pole", (0.75, 0.75, 0.78, 1), 0.5),
    "flag": mat("Flag", (0.1, 0.55, 1.0, 1)),
    "finish_flag": mat("FinishFlag", (1.0, 0.85, 0.1, 1)),
    "arrow": mat("Arrow", (1.0, 0.9, 0.15, 1)),
    "lava": mat("Lava", (1.0, 0.42, 0.05, 1), 0.8),
    "lava_crust": mat("LavaCrust", (0.55, 0.12, 0.03, 1)),
    "boost": mat("Boost", (0.2, 0.95, 1.0, 1), 0.9),
    "wind": mat("Wind", (0.9, 0.95, 1.0, 0.45)),
    "shrink": mat("Shrink", (0.75, 0.3, 1.0, 0.7)),
    "ladder": mat("Ladder", (0.85, 0.75, 0.2, 1), 0.4),
    "ac_unit": mat("AcUnit", (0.7, 0.72, 0.74, 1), 0.3),
    "police_cap": mat("PoliceCap", (0.05, 0.07, 0.2, 1)),
    "girder": mat("Girder", (0.9, 0.45, 0.1, 1), 0.3),
    "scaffold": mat("Scaffold", (0.55, 0.6, 0.65, 1), 0.4),
    "site_ground": mat("SiteGround", (0.5, 0.42, 0.32, 1)),
    "cement": mat("Cement", (0.8, 0.78, 0.7, 1)),
    "glass": mat("Glass", (0.35, 0.55, 0.75, 1), 0.9),
    "plaza": mat("Plaza", (0.32, 0.33, 0.38, 1), 0.2),
    "billboard": mat("Billboard", (0.95, 0.25, 0.55, 1), 0.6),
    "window_lit": mat("WindowLit", (1.0, 0.85, 0.45, 1)),
    "target": mat("Target", (0.85, 0.15, 0.15, 1), 0.3),
}
