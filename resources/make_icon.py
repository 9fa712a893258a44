#!/usr/bin/env python3
"""Draws Varnoke's icon: a blue rounded tile with a white percent sign, the
mark of the escapes the program writes and reads.

Writes varnoke.ico with a 32 x 32 and a 16 x 16 image, 32 bits per pixel
(alpha included). Run it from this folder after changing the drawing:
    python3 make_icon.py varnoke.ico
"""
import struct
import sys

SUPERSAMPLE = 4  # sub-samples per pixel edge, for smooth edges


def inside_rounded_square(x, y, size, radius):
    """True when the point lies on the tile (coordinates in pixels)."""
    left, top, right, bottom = 0.5, 0.5, size - 0.5, size - 0.5
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_percent(x, y, size):
    """True when the point lies on the white percent sign."""
    u, v = x / size, y / size  # unit square coordinates
    ring_outer, ring_inner = 0.155, 0.075
    for cx, cy in ((0.32, 0.30), (0.68, 0.70)):
        d2 = (u - cx) ** 2 + (v - cy) ** 2
        if ring_inner ** 2 <= d2 <= ring_outer ** 2:
            return True
    # The bar from the lower left to the upper right.
    ax, ay, bx, by = 0.25, 0.85, 0.75, 0.15
    dx, dy = bx - ax, by - ay
    t = ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)
    if 0.0 <= t <= 1.0:
        px, py = ax + t * dx - u, ay + t * dy - v
        if px * px + py * py <= 0.055 ** 2:
            return True
    return False


def tile_colour(y, size):
    """A light-to-dark blue from top to bottom."""
    t = y / size
    top, bottom = (0x3A, 0x7B, 0xD5), (0x1A, 0x4A, 0x9C)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def draw(size):
    """Rows of (b, g, r, a) pixels, top row first."""
    radius = size * 0.2
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            tile = white = 0
            for sy in range(n):
                for sx in range(n):
                    x = px + (sx + 0.5) / n
                    y = py + (sy + 0.5) / n
                    if inside_rounded_square(x, y, size, radius):
                        tile += 1
                        if inside_percent(x, y, size):
                            white += 1
            alpha = tile / (n * n)
            r, g, b = tile_colour(py + 0.5, size)
            if tile:
                w = white / tile
                r, g, b = (round(c + (255 - c) * w) for c in (r, g, b))
            row.append((b, g, r, round(alpha * 255)))
        rows.append(row)
    return rows


def image_bytes(size):
    """One icon image: header, colour rows bottom-up, then the AND mask."""
    rows = draw(size)
    mask_stride = ((size + 31) // 32) * 4
    colour = b"".join(bytes(c for p in row for c in p) for row in reversed(rows))
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "varnoke.ico"
    images = [image_bytes(32), image_bytes(16)]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, data in zip((32, 16), images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(directory + entries + b"".join(images))


if __name__ == "__main__":
    main()
