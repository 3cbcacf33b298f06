#!/usr/bin/env python3
"""Writes the rocket launcher's reticle sprites (data/sprites/reticle_*.png).

Both are white rings on a clear background, anti-aliased at the edges, so the
Image colour tints them and the screen centre under the ring stays visible:
reticle_ring.png is the thin outer ring, reticle_fill.png the thick band that
the launcher fills as it reloads (a radial fill of the band). Python's
standard library only (tools/png_write.py), so it runs anywhere; the same run writes the
same bytes.

    tools/make_reticle.py data/sprites
"""
import math
import sys
from pathlib import Path

from png_write import rgba_png

SIZE = 128


def ring(inner: float, outer: float) -> bytes:
    rows = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = bytearray([0])  # filter type: none
        for x in range(SIZE):
            r = math.hypot(x - c, y - c) / (SIZE / 2)
            # Coverage across a one-pixel edge on both sides of the band.
            px = 2 / SIZE
            a = max(0.0, min(1.0, (r - inner) / px + 0.5)) * max(0.0, min(1.0, (outer - r) / px + 0.5))
            row += bytes([255, 255, 255, round(255 * a)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels: bytes) -> bytes:
    return rgba_png(SIZE, SIZE, pixels)


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: make_reticle.py OUTPUT_DIR", file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "reticle_ring.png").write_bytes(png(ring(0.86, 0.97)))
    (out / "reticle_fill.png").write_bytes(png(ring(0.62, 0.84)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
