#!/usr/bin/env python3
"""Draws the debug plug-in's glyphs (16x16): one per GUID of the plug-in and of
its verbs (Auto Tests has none) and the tool bitmaps of its applets."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
from draw_bitmaps import Glyph  # noqa: E402

DARK = (40, 40, 40)
PAPER = (255, 255, 240)
RED = (210, 40, 40)
GREEN = (40, 150, 60)
BLUE = (50, 90, 200)
YELLOW = (240, 200, 40)
GREY = (150, 150, 150)


def bug(g):
    g.box(5, 4, 10, 12, GREEN, DARK)
    for y in (5, 8, 11):
        g.line(2, y, 4, y, DARK)
        g.line(11, y, 13, y, DARK)
    g.line(6, 2, 7, 4, DARK)
    g.line(9, 2, 8, 4, DARK)


def grid(g, color):
    g.box(1, 2, 14, 13, PAPER, DARK)
    g.fill(2, 3, 13, 4, color)
    for y in (7, 10):
        g.line(2, y, 13, y, GREY)
    g.line(6, 3, 6, 12, GREY)


def lines(g, color):
    g.box(1, 1, 14, 14, PAPER, DARK)
    for i, y in enumerate(range(3, 13, 2)):
        g.line(3 + (i % 3) * 2, y, 12, y, color)


def tree(g, color):
    g.box(1, 1, 5, 4, color, DARK)
    g.line(3, 5, 3, 12, DARK)
    for y in (8, 12):
        g.line(3, y, 7, y, DARK)
        g.box(8, y - 2, 13, y + 1, color, DARK)


def save(name, draw):
    g = Glyph()
    draw(g)
    g.save(name, HERE)


def main():
    save("{F30AD6A7-EC35-11D2-8FD8-0008C70A56B5}", bug)
    save("{F30AD6A8-EC35-11D2-8FD8-0008C70A56B5}", lambda g: grid(g, BLUE))
    save("{8286FEC0-6A2E-11D3-9001-0008C70A56B5}", lambda g: tree(g, YELLOW))
    save("{BF407152-EE1C-11D2-8FD8-0008C70A56B5}", lambda g: lines(g, GREEN))
    save("{165865A1-34A2-11D3-8FF6-0008C70A56B5}", lambda g: tree(g, GREEN))
    save("{0C1AB200-34BD-11D3-8FF6-0008C70A56B5}", lambda g: tree(g, BLUE))
    save("{E2649903-4527-11D3-8FFA-0008C70A56B5}", lambda g: tree(g, RED))
    save("{A62F5525-4139-11D3-9A88-0004AC9682E7}", lambda g: grid(g, RED))
    save("{5CF665B7-5183-11D3-9A8D-0004AC9682E7}", lambda g: lines(g, RED))
    save("{4C405583-CC8A-4810-B03E-291680E32DA5}", lambda g: grid(g, YELLOW))
    save("COVBMP_DBG_CLEAR", lambda g: (g.box(3, 3, 12, 12, PAPER, DARK), g.line(4, 4, 11, 11, RED), g.line(11, 4, 4, 11, RED)))
    save("COVBMP_DBG_TRACE_ENTER_EXIT", lambda g: (g.line(2, 4, 13, 4, DARK), g.line(5, 8, 13, 8, BLUE), g.line(2, 12, 13, 12, DARK)))
    save("COVBMP_DBG_EXPORT_TRACE", lambda g: (lines(g, GREEN), g.line(8, 8, 14, 8, RED), g.line(12, 6, 14, 8, RED), g.line(12, 10, 14, 8, RED)))
    save("COVBMP_DBG_DEFAULT_SERVICE_IMAGE", lambda g: (g.box(3, 3, 12, 12, YELLOW, DARK), g.fill(6, 6, 9, 9, DARK)))
    save("COVBMP_DBG_DEFAULT_PACKAGE_IMAGE", lambda g: (g.box(2, 4, 13, 13, (222, 180, 110), DARK), g.line(2, 4, 7, 1, DARK), g.line(13, 4, 8, 1, DARK)))
    save("COVBMP_DBG_TEST_SUBJECT", lambda g: (g.box(3, 3, 12, 12, BLUE, DARK), g.line(6, 8, 9, 8, PAPER)))
    save("COVBMP_DBG_TEST", lambda g: (g.line(3, 8, 6, 12, GREEN), g.line(6, 12, 13, 3, GREEN)))


if __name__ == "__main__":
    main()
