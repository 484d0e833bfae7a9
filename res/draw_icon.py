#!/usr/bin/env python3
"""Draws the program's icon, two players side by side on a blue badge (the host in
gold), as a 32 x 32 and a 16 x 16 image at 24 bits per pixel, into vandrel.ico.

    python3 res/draw_icon.py [OUTPUT]
"""
import struct
import sys
from pathlib import Path

BADGE = (28, 68, 140)
HOST = (244, 184, 40)
GUEST = (236, 236, 236)
SUBSAMPLES = 4


def inside_rounded_square(x, y, inset=0.03, radius=0.2):
    lo, hi = inset + radius, 1 - inset - radius
    dx = max(lo - x, 0, x - hi)
    dy = max(lo - y, 0, y - hi)
    return dx * dx + dy * dy <= radius * radius


def inside_player(x, y, centre_x):
    head = (x - centre_x) ** 2 + (y - 0.36) ** 2 <= 0.11 ** 2
    body = ((x - centre_x) / 0.19) ** 2 + ((y - 0.76) / 0.22) ** 2 <= 1 and y <= 0.84
    return head or body


def colour_at(x, y):
    """The colour at a point of the unit square, or None outside the badge."""
    if not inside_rounded_square(x, y):
        return None
    if inside_player(x, y, 0.31):
        return HOST
    if inside_player(x, y, 0.69):
        return GUEST
    return BADGE


def render(size):
    """Rows top to bottom of (colour or None) per pixel, averaged over subsamples."""
    rows = []
    for row in range(size):
        pixels = []
        for column in range(size):
            samples = [
                colour_at((column + (i + 0.5) / SUBSAMPLES) / size,
                          (row + (j + 0.5) / SUBSAMPLES) / size)
                for i in range(SUBSAMPLES) for j in range(SUBSAMPLES)
            ]
            covered = [s for s in samples if s is not None]
            if len(covered) * 2 < len(samples):
                pixels.append(None)
            else:
                pixels.append(tuple(round(sum(c[k] for c in covered) / len(covered))
                                    for k in range(3)))
        rows.append(pixels)
    return rows


def icon_image(size):
    """A DIB as an icon resource holds it: header, colour rows, then the AND mask rows,
    both bottom-up, each row padded to four bytes."""
    rows = render(size)
    colour_stride = (size * 3 + 3) // 4 * 4
    mask_stride = ((size + 31) // 32) * 4
    colour = bytearray()
    mask = bytearray()
    for pixels in reversed(rows):
        line = bytearray()
        bits = bytearray(mask_stride)
        for column, pixel in enumerate(pixels):
            if pixel is None:
                line += b"\0\0\0"
                bits[column // 8] |= 0x80 >> (column % 8)
            else:
                red, green, blue = pixel
                line += bytes((blue, green, red))
        colour += line.ljust(colour_stride, b"\0")
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def icon_file(sizes):
    images = [icon_image(size) for size in sizes]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, image in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


if __name__ == "__main__":
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("vandrel.ico")
    output.write_bytes(icon_file([32, 16]))
