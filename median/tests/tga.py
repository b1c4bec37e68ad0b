"""Targa files for the median tests: writing true-colour inputs, reading mapped outputs."""
import struct


def true_colour(width, height, pixels, image_id=b"", descriptor=0, image_type=2, depth=24):
    """pixels: (r, g, b) tuples in file order; stored as blue, green, red."""
    header = struct.pack("<BBBHHBHHHHBB", len(image_id), 0, image_type, 0, 0, 0, 0, 0,
                         width, height, depth, descriptor)
    body = bytearray()
    for r, g, b in pixels:
        body += bytes((b, g, r))
    return header + image_id + bytes(body)


def read_mapped(data):
    """Returns (fields, image_id, palette of (r, g, b), index bytes)."""
    fields = struct.unpack("<BBBHHBHHHHBB", data[:18])
    id_len = fields[0]
    image_id = data[18:18 + id_len]
    at = 18 + id_len
    palette = [(data[at + 3 * k + 2], data[at + 3 * k + 1], data[at + 3 * k]) for k in range(256)]
    return fields, image_id, palette, data[at + 768:]


def colour15(r, g, b):
    return (b >> 3) << 10 | (g >> 3) << 5 | (r >> 3)


def photo_like(width, height):
    """A smooth, many-coloured image with texture, from a formula."""
    import math
    pixels = []
    for y in range(height):
        for x in range(width):
            u, v = x / width, y / height
            r = 128 + 100 * math.sin(6.0 * u + 2.0 * math.cos(3.0 * v))
            g = 128 + 90 * math.cos(5.0 * v - 3.0 * u * v)
            b = 128 + 80 * math.sin(4.0 * (u + v)) + ((x * 7 + y * 13) % 23 - 11)
            pixels.append(tuple(max(0, min(255, int(c))) for c in (r, g, b)))
    return pixels
