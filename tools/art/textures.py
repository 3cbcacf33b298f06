# The course's textures, drawn pixel by pixel from seeded noise and shapes.
# Plain Python (no Blender needed): `python3 tools/art/textures.py OUT_DIR`
# writes every PNG; course.py calls it too before it builds the pieces.
# Each texture tiles seamlessly (the noise is periodic over the image).
import math
import os
import struct
import sys
import zlib

SIZE = 128


def write_png(path, width, height, pixels):
    """pixels: rows top to bottom of (r, g, b) or (r, g, b, a) byte tuples."""
    channels = len(pixels[0][0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)
    color_type = 6 if channels == 4 else 2

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def _hash(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(u, v, cells, seed):
    """Smooth noise at (u, v) in 0..1, periodic with `cells` lattice cells."""
    x, y = u * cells, v * cells
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return _hash(i % cells, j % cells, seed)

    a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx
    b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx
    return a + (b - a) * sy


def fbm(u, v, seed, base=4, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(u, v, base << o, seed + o * 17)
        norm += amp
        amp *= 0.5
    return total / norm


def clamp8(c):
    return max(0, min(255, int(round(c))))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def image(fn, size=SIZE):
    """fn(u, v) -> (r, g, b[, a]) in 0..255, u and v in 0..1 from the top left."""
    rows = []
    for j in range(size):
        rows.append([tuple(clamp8(c) for c in fn((i + 0.5) / size, (j + 0.5) / size)) for i in range(size)])
    return rows


# ---------------------------------------------------------------- the textures

def concrete(u, v):
    n = fbm(u, v, 3, base=4, octaves=5)
    stain = value_noise(u, v, 3, 91)
    g = 150 + 60 * (n - 0.5) - 25 * max(0.0, stain - 0.6)
    # expansion joints every half tile
    if min(u % 0.5, v % 0.5) < 0.012:
        g -= 35
    return (g, g * 0.99, g * 0.96)


def brick(u, v):
    rows = 8
    r = int(v * rows)
    off = 0.5 / 4 if r % 2 else 0.0
    bu = ((u + off) * 4) % 1.0
    bv = (v * rows) % 1.0
    n = fbm(u, v, 11, base=8, octaves=3)
    if bu < 0.05 or bv < 0.1:
        g = 170 + 30 * n
        return (g, g * 0.97, g * 0.9)
    tint = _hash(int((u + off) * 4), r, 5)
    return (150 + 40 * tint + 30 * (n - 0.5), 62 + 20 * tint, 45 + 12 * tint)


def facade(u, v, lit_only=False):
    """Two windows across and two floors up; a few windows lit."""
    cu, cv = int(u * 2), int(v * 2)
    wu, wv = (u * 2) % 1.0, (v * 2) % 1.0
    inside = 0.18 < wu < 0.82 and 0.2 < wv < 0.78
    lit = _hash(cu, cv, 7) > 0.45
    n = fbm(u, v, 21, base=4, octaves=3)
    if lit_only:
        if inside and lit:
            k = 0.75 + 0.25 * _hash(cu, cv, 8)
            return (255 * k, 214 * k, 140 * k)
        return (0, 0, 0)
    if inside:
        if 0.48 < wu < 0.52:  # mullion
            return (70, 74, 80)
        if lit:
            return (235, 205, 140)
        g = 60 + 50 * (1 - wv)
        return (g * 0.7, g * 0.85, g + 30)
    if 0.12 < wu < 0.88 and 0.78 < wv < 0.84:  # sill, under the window
        return (200, 198, 190)
    base = 118 + 40 * (n - 0.5)
    return (base * 1.05, base, base * 0.92)


def wood(u, v):
    plank = int(v * 4)
    grain = fbm(u * 0.25, v, 31 + plank, base=8, octaves=3)
    b = 150 + 60 * (grain - 0.5) + 20 * _hash(plank, 0, 3)
    pv = (v * 4) % 1.0
    if pv < 0.06 or u < 0.08 or u > 0.92:  # gaps and the crate's frame
        b *= 0.55 if pv < 0.06 else 0.8
    if (abs(u - v) < 0.05 or abs(u + v - 1) < 0.05) and 0.08 < u < 0.92:
        b *= 0.85  # diagonal brace
    return (b, b * 0.72, b * 0.45)


def lava(u, v):
    n = fbm(u, v, 41, base=4, octaves=5)
    cracks = abs(fbm(u, v, 57, base=3, octaves=4) - 0.5) * 2  # 0 on a crack
    heat = max(0.0, 1.0 - cracks * 4.0) * 0.9 + max(0.0, n - 0.55) * 1.5
    heat = min(1.0, heat)
    crust = (60 + 30 * n, 14 + 8 * n, 8)
    hot = (255, 200 - 60 * (1 - heat), 60 * heat)
    return mix(crust, hot, heat)


def hazard(u, v):
    s = ((u + v) * 4) % 1.0
    n = fbm(u, v, 61, base=8, octaves=2)
    if s < 0.5:
        return (235 - 30 * n, 185 - 25 * n, 20)
    return (28 + 20 * n, 28 + 20 * n, 30 + 20 * n)


def checker(u, v):
    c = (int(u * 8) + int(v * 8)) % 2
    return (240, 240, 236) if c else (24, 24, 28)


def boost(u, v):
    """A glowing cyan grid (the pad's top), bright at the lines."""
    gu, gv = (u * 4) % 1.0, (v * 4) % 1.0
    line = max(0.0, 1.0 - min(gu, 1 - gu, gv, 1 - gv) * 14)
    return mix((10, 90, 140), (160, 255, 255), line)


def billboard_a(u, v):
    """An abstract poster: a sunset sky, a big disc and a wave."""
    sky = mix((255, 120, 60), (120, 30, 140), v)
    d = math.hypot(u - 0.68, v - 0.42)
    if d < 0.2:
        sky = mix((255, 236, 120), (255, 170, 60), d / 0.2)
    if v > 0.7 + 0.06 * math.sin(u * 12):
        sky = (30, 160, 190)
    if 0.08 < u < 0.42 and 0.14 < v < 0.22 or 0.08 < u < 0.32 and 0.27 < v < 0.33:
        sky = (255, 255, 255)  # headline bars
    return sky


def billboard_b(u, v):
    """Another: a soda bottle shape on a blue field with a starburst."""
    ang = math.atan2(v - 0.5, u - 0.3)
    field = (40, 90, 200) if int((ang + math.pi) / (math.pi / 8)) % 2 else (60, 120, 230)
    bx = abs(u - 0.3)
    width = 0.06 if v < 0.35 else 0.12
    if 0.15 < v < 0.9 and bx < width:
        field = (230, 40, 50)
        if 0.5 < v < 0.65:
            field = (255, 255, 255)
    if 0.55 < u < 0.92 and (0.3 < v < 0.4 or 0.5 < v < 0.56 or 0.62 < v < 0.68):
        field = (255, 230, 80)
    return field


def roller_door(u, v):
    """Horizontal slats of a steel roller door."""
    slat = (v * 16) % 1.0
    n = fbm(u, v, 71, base=8, octaves=2)
    g = 150 + 40 * math.sin(slat * math.pi) + 20 * (n - 0.5)
    return (g * 0.92, g * 0.95, g)


def streak(u, v):
    """A wind streak: white, fading to nothing at both ends and the edges."""
    a = math.sin(math.pi * u) ** 2 * math.sin(math.pi * v) ** 1.5
    return (255, 255, 255, 255 * a)


TEXTURES = {
    "concrete": concrete,
    "brick": brick,
    "facade": facade,
    "facade_lit": lambda u, v: facade(u, v, lit_only=True),
    "wood_crate": wood,
    "lava": lava,
    "hazard": hazard,
    "checker": checker,
    "boost": boost,
    "billboard_a": billboard_a,
    "billboard_b": billboard_b,
    "roller_door": roller_door,
    "streak": streak,
}


def write_all(out_dir, names=None):
    paths = {}
    for name, fn in TEXTURES.items():
        path = os.path.join(out_dir, name + ".png")
        paths[name] = path
        if names is not None and name not in names:
            continue
        pixels = image(fn)
        write_png(path, SIZE, SIZE, pixels)
    return paths


if __name__ == "__main__":
    write_all(sys.argv[1])
