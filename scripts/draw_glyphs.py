#!/usr/bin/env python3
"""Draws the glyph bitmaps from the tables beside the code that shows them.

A folder's glyphs are listed in its resources/glyphs.py, a table and no more:
GLYPHS holds (file name, steps) or (file name, steps, (width, height)) rows, 16x16
unless given; a step is a tuple (shape, arguments...) naming a primitive of the
canvas (dot, fill, frame, box, line, disc), a shape of this file, or "paste" (another
glyph of the table copied in at x, y). A table may build its step lists with plain
Python (lists, comprehensions, functions that return steps) and take the standard
colours from glyph_colours.py; only this file puts pixels. JPEGS maps a glyph to the quality of the JPEG written beside its PNG.

  scripts/draw_glyphs.py               draws every table of the tree into its folder
  scripts/draw_glyphs.py DIR...        draws the tables of those folders (or resources folders)
  scripts/draw_glyphs.py --check ...   draws into memory and lists the PNGs that differ (a JPEG
                                       follows its PNG, and its bytes the encoder's version)
The PNGs are written by zlib at level 9 with no libraries beyond Python's own; the
JPEGs through netpbm's pngtopnm and pnmtojpeg."""
import glob
import importlib.util
import os
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 16


class Glyph:
    def __init__(self, width=SIZE, height=SIZE):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def dot(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color + (255,) if len(color) == 3 else color

    def fill(self, x0, y0, x1, y1, color):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, color)

    def frame(self, x0, y0, x1, y1, color):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, color)
            self.dot(x, y1, color)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, color)
            self.dot(x1, y, color)

    def box(self, x0, y0, x1, y1, inside, edge):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, edge)

    def line(self, x0, y0, x1, y1, color):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), color)

    def disc(self, cx, cy, r, inside, edge):
        # Pixels within r of the centre; the outermost ring in the edge colour.
        for y in range(self.height):
            for x in range(self.width):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r:
                    self.dot(x, y, edge if d > (r - 1) * (r - 1) else inside)

    def png(self):
        raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# The shapes more than one folder draws.

BLACK = (0, 0, 0)
DARK = (40, 40, 40)
GRAY = (128, 128, 128)
SILVER = (192, 192, 192)
WHITE = (255, 255, 255)
NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
YELLOW = (255, 255, 0)

# The class glyphs' colours.
BRICK = (196, 96, 64)
WINDOW = (255, 236, 140)
CARTON = (222, 180, 110)
CARTON_EDGE = (130, 90, 40)
CLASS_BLUE = (60, 110, 200)


def building(g, x, y, w, h):
    g.box(x, y, x + w - 1, y + h - 1, BRICK, DARK)
    for wy in range(y + 2, y + h - 2, 3):
        for wx in range(x + 2, x + w - 2, 3):
            g.dot(wx, wy, WINDOW)


def carton(g, x, y, w, h):
    g.box(x, y, x + w - 1, y + h - 1, CARTON, CARTON_EDGE)
    g.line(x + w // 2, y, x + w // 2, y + 2, CARTON_EDGE)


def site(g):
    building(g, 3, 1, 10, 15)
    g.fill(7, 12, 8, 15, DARK)


def site_group(g):
    building(g, 0, 6, 6, 10)
    building(g, 5, 2, 6, 14)
    building(g, 10, 8, 6, 8)


def item(g):
    carton(g, 2, 4, 12, 10)


def item_group(g):
    g.frame(0, 0, 15, 15, CLASS_BLUE)
    carton(g, 2, 8, 6, 6)
    carton(g, 8, 8, 6, 6)
    carton(g, 5, 2, 6, 6)


def gear(g, cx, cy, color):
    # A cog with four teeth and a light hub.
    g.fill(cx - 3, cy - 3, cx + 3, cy + 3, color)
    for dx, dy in ((0, -5), (0, 4), (-5, 0), (4, 0)):
        g.fill(cx + dx, cy + dy, cx + dx + 1, cy + dy + 1, color)
    g.fill(cx - 1, cy - 1, cx + 1, cy + 1, WINDOW)


def wide_arrow(g, x0, x1, y, color):
    # A two-pixel shaft from x0 to x1 with its head at x1.
    g.line(x0, y, x1, y, color)
    g.line(x0, y + 1, x1, y + 1, color)
    g.line(x1 - 3, y - 3, x1, y, color)
    g.line(x1 - 3, y + 4, x1, y + 1, color)


def arrow(g, x0, x1, y, color):
    # A one-pixel shaft from x0 to x1 with its head at x1 (drawn as pointing right).
    g.line(x0, y, x1, y, color)
    g.line(x1 - 2, y - 2, x1, y, color)
    g.line(x1 - 2, y + 2, x1, y, color)


def cross(g, x0, y0, x1, y1, color):
    # A two-pixel-wide X.
    for d in (0, 1):
        g.line(x0 + d, y0, x1 + d, y1, color)
        g.line(x1 + d, y0, x0 + d, y1, color)


def check(g, x, y, color):
    g.line(x, y, x + 2, y + 2, color)
    g.line(x + 2, y + 2, x + 6, y - 3, color)


def plus(g, x0, y0, x1, y1, color):
    # Two-pixel bars through the middle of the square given.
    mx, my = (x0 + x1) // 2, (y0 + y1) // 2
    g.fill(mx, y0, mx + 1, y1, color)
    g.fill(x0, my, x1, my + 1, color)


def override_arrow(g):
    # The arrow an overriding level's glyph carries in its corner.
    g.line(9, 1, 14, 1, NAVY)
    g.line(14, 1, 14, 6, NAVY)
    g.line(8, 7, 14, 1, NAVY)


def node_tree(g):
    # Three nodes on a tree's lines.
    g.line(3, 4, 3, 13, BLACK)
    g.line(3, 8, 8, 8, BLACK)
    g.line(3, 13, 8, 13, BLACK)
    for x, y in ((1, 1), (8, 6), (8, 11)):
        g.box(x, y, x + 5, y + 3, YELLOW, BLACK)


def branch_tree(g, root, child, edge):
    # A root with two children hanging from its stem.
    g.box(1, 1, 5, 4, root, edge)
    g.line(3, 5, 3, 12, edge)
    for y in (8, 12):
        g.line(3, y, 7, y, edge)
        g.box(8, y - 2, 13, y + 1, child, edge)


def sliders(g):
    # Three sliders on their rails.
    for y, x in ((3, 5), (8, 10), (13, 7)):
        g.line(1, y, 14, y, GRAY)
        g.box(x - 1, y - 2, x + 1, y + 2, SILVER, BLACK)


def rising_bars(g, colors):
    # Columns of rising height on a base line.
    g.line(1, 14, 14, 14, BLACK)
    for i, color in enumerate(colors):
        x = 2 + i * 4
        g.box(x, 12 - 3 * i, x + 2, 13, color, BLACK)


def calendar_cells(g, cells, header, mark):
    # A calendar with its first cells shaded.
    g.box(1, 2, 14, 14, WHITE, BLACK)
    g.fill(2, 3, 13, 4, header)
    for i in range(cells):
        x, y = 3 + (i % 4) * 3, 6 + (i // 4) * 3
        g.fill(x, y, x + 1, y + 1, mark)


def request_form(g):
    # Three bullets and their lines on a sheet.
    g.box(2, 1, 13, 14, WHITE, BLACK)
    for y in (4, 7, 10):
        g.box(4, y - 1, 5, y, BLUE, BLUE)
        g.line(7, y, 11, y, BLACK)


def boxed_legend(g, colors):
    g.box(0, 1, 15, 14, WHITE, BLACK)
    for y, color in zip((4, 8, 12), colors):
        g.box(2, y - 1, 4, y + 1, color, BLACK)
        g.line(6, y, 13, y, GRAY)


def metric_fields(g):
    g.box(1, 1, 14, 14, WHITE, BLACK)
    for y in (4, 7, 10):
        g.line(3, y, 7, y, BLACK)
        g.box(9, y - 1, 12, y + 1, SILVER, GRAY)


def series_grid(g):
    g.box(0, 2, 15, 13, WHITE, BLACK)
    for y in (5, 8, 11):
        g.line(0, y, 15, y, GRAY)
    g.line(5, 2, 5, 13, GRAY)
    g.fill(1, 3, 14, 4, NAVY)


def column_pick(g):
    # A grid with its middle column picked.
    g.box(0, 1, 15, 14, WHITE, BLACK)
    for x in (5, 10):
        g.line(x, 2, x, 13, GRAY)
    g.fill(6, 2, 9, 13, YELLOW)


SHAPES = {f.__name__: f for f in (building, carton, site, site_group, item, item_group, gear, wide_arrow, arrow,
                                   cross, check, plus, override_arrow, node_tree, branch_tree, sliders, rising_bars,
                                   calendar_cells, request_form, boxed_legend, metric_fields, series_grid,
                                   column_pick)}
PRIMITIVES = ("dot", "fill", "frame", "box", "line", "disc")


def draw(table, name):
    """The glyph `name` of the table, drawn."""
    row = next(r for r in table.GLYPHS if r[0] == name)
    g = Glyph(*(row[2] if len(row) > 2 else (SIZE, SIZE)))
    for step in row[1]:
        shape, args = step[0], step[1:]
        if shape in PRIMITIVES:
            getattr(g, shape)(*args)
        elif shape == "paste":
            other, x, y = args
            part = draw(table, other)
            for py in range(part.height):
                g.pixels[y + py][x:x + part.width] = part.pixels[py]
        else:
            SHAPES[shape](g, *args)
    return g


def load(path):
    if os.path.dirname(os.path.abspath(__file__)) not in sys.path:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    spec = importlib.util.spec_from_file_location("glyphs_" + str(abs(hash(path))), path)
    table = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(table)
    return table


def jpeg(png, quality):
    pnm = subprocess.run(["pngtopnm"], input=png, check=True, capture_output=True).stdout
    return subprocess.run(["pnmtojpeg", "--quality=%d" % quality], input=pnm, check=True, capture_output=True).stdout


def files(path, jpegs=True):
    """(file path, bytes) of every bitmap the table at path draws."""
    table, folder = load(path), os.path.dirname(path)
    for row in table.GLYPHS:
        png = draw(table, row[0]).png()
        target = os.path.normpath(os.path.join(folder, row[0]))
        yield target + ".png", png
        quality = getattr(table, "JPEGS", {}).get(row[0])
        if quality and jpegs:
            yield target + ".jpg", jpeg(png, quality)


def tables(folders):
    if not folders:
        return sorted(glob.glob(os.path.join(ROOT, "*", "resources", "glyphs.py"))
                      + glob.glob(os.path.join(ROOT, "plugins", "*", "resources", "glyphs.py")))
    found = []
    for folder in folders:
        for path in (os.path.join(folder, "glyphs.py"), os.path.join(folder, "resources", "glyphs.py")):
            if os.path.isfile(path):
                found.append(os.path.abspath(path))
                break
        else:
            sys.exit("draw_glyphs: no glyph table in " + folder)
    return found


def main(argv):
    check_only = "--check" in argv
    stale = []
    for path in tables([a for a in argv if a != "--check"]):
        for target, data in files(path, jpegs=not check_only):
            if check_only:
                if not os.path.isfile(target) or open(target, "rb").read() != data:
                    stale.append(os.path.relpath(target, ROOT))
            else:
                with open(target, "wb") as f:
                    f.write(data)
    for name in stale:
        print("differs from its table: " + name)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
