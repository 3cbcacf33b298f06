"""The smallest PNG writer the sprite tools need: 8-bit RGBA, no filtering,
zlib level 9, so the same pixels always give the same bytes. Python's
standard library only, so the tools run anywhere."""
import struct
import zlib


def rgba_png(width: int, height: int, rows: bytes) -> bytes:
    """`rows`: each row a filter byte (0) followed by width RGBA pixels."""

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
