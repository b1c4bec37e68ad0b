"""The output opened by netpbm's tgatoppm: every pixel shows the palette entry of its box.
Exits 77 (skipped) when netpbm is missing; the build's package list installs it."""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tga  # noqa: E402

MEDIAN = None
SKIP = 77




def read_ppm(data):
    """Returns (width, height, rows of (r, g, b)) from a binary P6 file with maxval 255."""
    tokens, at = [], 0
    while len(tokens) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        tokens.append(data[start:at])
    at += 1
    assert tokens[0] == b"P6" and tokens[3] == b"255", tokens
    w, h = int(tokens[1]), int(tokens[2])
    px = data[at:at + 3 * w * h]
    return w, h, [[tuple(px[3 * (y * w + x):3 * (y * w + x) + 3]) for x in range(w)] for y in range(h)]


class NetpbmOpensOutput(unittest.TestCase):
    def quantise(self, width, height, pixels, descriptor):
        with tempfile.TemporaryDirectory() as d:
            src, out = os.path.join(d, "in.tga"), os.path.join(d, "out.tga")
            with open(src, "wb") as f:
                f.write(tga.true_colour(width, height, pixels, b"netpbm", descriptor))
            self.assertEqual(subprocess.run([MEDIAN, src, out], capture_output=True).returncode, 0)
            with open(out, "rb") as f:
                mapped = f.read()
            ppm = subprocess.run(["tgatoppm", out], capture_output=True, check=True).stdout
        _, _, palette, indices = tga.read_mapped(mapped)
        w, h, rows = read_ppm(ppm)
        self.assertEqual((w, h), (width, height))
        self.assertEqual(len(indices), width * height)
        top_first = bool(descriptor & 0x20)
        for i, index in enumerate(indices):
            y, x = divmod(i, width)
            shown = rows[y if top_first else height - 1 - y][x]
            self.assertEqual(shown, palette[index], "pixel %d" % i)
        return palette, indices

    def test_photo_like_image_shows_each_box_mean(self):
        for descriptor in (0x00, 0x20):
            pixels = tga.photo_like(96, 64)
            palette, indices = self.quantise(96, 64, pixels, descriptor)
            boxes = {}
            by_colour = {}
            for p, k in zip(pixels, indices):
                c = tga.colour15(*p)
                self.assertEqual(by_colour.setdefault(c, k), k, "colour split between boxes")
                boxes.setdefault(k, []).append(tuple((v >> 3) << 3 for v in p))
            self.assertGreater(len(boxes), 200)
            for k, members in boxes.items():
                mean = tuple(sum(m[a] for m in members) // len(members) for a in range(3))
                self.assertEqual(palette[k], mean, "box %d" % k)

    def test_few_colours_keep_their_own_entries(self):
        rng = random.Random(7)
        colours = rng.sample(range(32768), 256)
        pixels = []
        for _ in range(40 * 30):
            c = rng.choice(colours)
            r, g, b = c & 31, (c >> 5) & 31, c >> 10
            pixels.append((r * 8 + rng.randrange(8), g * 8 + rng.randrange(8), b * 8 + rng.randrange(8)))
        palette, indices = self.quantise(40, 30, pixels, 0x20)
        owner = {}
        for p, k in zip(pixels, indices):
            self.assertEqual(palette[k], tuple((v >> 3) * 8 for v in p))
            self.assertEqual(owner.setdefault(k, tga.colour15(*p)), tga.colour15(*p))


if __name__ == "__main__":
    MEDIAN = sys.argv.pop(1)
    if shutil.which("tgatoppm") is None:
        print("netpbm (tgatoppm) is not available: skipped")
        sys.exit(SKIP)
    unittest.main(verbosity=2)
