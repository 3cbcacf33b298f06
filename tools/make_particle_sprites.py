#!/usr/bin/env python3
"""Writes the particle effects' sprites (data/sprites/particles/*.png).

Each is white with the shape in its alpha (and, for the spark, a white-hot
core), so a particle's colour tints it: 64 x 64, transparent at the border so
a camera-facing square never shows its edge.

- soft.png: a round dot fading smoothly to nothing: embers, glows, streaks.
- spark.png: a bright core with a soft halo and four thin rays: explosions,
  the checkpoint burst, muzzle sparks.
- smoke.png: a soft, lumpy puff (value noise over a falling disc): smoke and
  dust, drawn alpha-blended.

Python's standard library only (tools/png_write.py), so it runs anywhere; the same run
writes the same bytes.

    tools/make_particle_sprites.py data/sprites/particles
"""
import math
import sys
from pathlib import Path

from png_write import rgba_png

SIZE = 64


def smoothstep(a: float, b: float, x: float) -> float:
    t = max(0.0, min(1.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def lattice(ix: int, iy: int, seed: int) -> float:
    h = (ix * 374761393 + iy * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x: float, y: float, seed: int) -> float:
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = lattice(ix, iy, seed) * (1 - sx) + lattice(ix + 1, iy, seed) * sx
    bottom = lattice(ix, iy + 1, seed) * (1 - sx) + lattice(ix + 1, iy + 1, seed) * sx
    return top * (1 - sy) + bottom * sy


def soft(u: float, v: float):
    r = math.hypot(u, v)
    a = (1 - smoothstep(0.0, 1.0, r)) ** 1.6
    return 1.0, a


def spark(u: float, v: float):
    r = math.hypot(u, v)
    core = 1 - smoothstep(0.0, 0.22, r)
    halo = (1 - smoothstep(0.0, 1.0, r)) ** 3
    rays = (max(0.0, 1 - abs(u) * 14) + max(0.0, 1 - abs(v) * 14)) * (1 - smoothstep(0.2, 0.95, r))
    a = min(1.0, core + 0.55 * halo + 0.6 * rays)
    return 1.0, a


def smoke(u: float, v: float):
    r = math.hypot(u, v)
    n = 0.0
    for octave, weight in ((3.0, 0.55), (6.0, 0.3), (12.0, 0.15)):
        n += weight * value_noise((u + 1) * octave, (v + 1) * octave, int(octave))
    body = 1 - smoothstep(0.35, 1.0, r + (n - 0.5) * 0.45)
    a = body * (0.55 + 0.45 * n)
    # A little darker where it is thin, so overlapping puffs read as volume.
    return 0.8 + 0.2 * n, a


def image(shape) -> bytes:
    rows = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = bytearray([0])  # filter type: none
        for x in range(SIZE):
            u, v = (x - c) / (SIZE / 2), (y - c) / (SIZE / 2)
            grey, a = shape(u, v)
            g = round(255 * max(0.0, min(1.0, grey)))
            row += bytes([g, g, g, round(255 * max(0.0, min(1.0, a)))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels: bytes) -> bytes:
    return rgba_png(SIZE, SIZE, pixels)


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, shape in (("soft", soft), ("spark", spark), ("smoke", smoke)):
        (out / f"{name}.png").write_bytes(png(image(shape)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
