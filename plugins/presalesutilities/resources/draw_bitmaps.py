#!/usr/bin/env python3
"""Draws the presales utilities plug-in's tool glyphs (16x16)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
from draw_bitmaps import Glyph  # noqa: E402

DARK = (40, 40, 40)
PAPER = (255, 255, 240)
GREEN = (40, 150, 60)
BLUE = (50, 90, 200)
YELLOW = (240, 200, 40)
RED = (210, 40, 40)


def tree_view(g):
    g.box(1, 1, 5, 4, YELLOW, DARK)
    g.line(3, 5, 3, 12, DARK)
    g.line(3, 8, 7, 8, DARK)
    g.line(3, 12, 7, 12, DARK)
    g.box(8, 6, 13, 9, BLUE, DARK)
    g.box(8, 10, 13, 13, BLUE, DARK)


def stat_view(g):
    g.line(1, 14, 14, 14, DARK)
    g.fill(2, 9, 4, 13, BLUE)
    g.fill(6, 5, 8, 13, GREEN)
    g.fill(10, 2, 12, 13, RED)


def sheet(g, arrow_out):
    g.box(1, 1, 10, 14, PAPER, GREEN)
    for y in (4, 7, 10):
        g.line(2, y, 9, y, GREEN)
    g.line(5, 2, 5, 13, GREEN)
    if arrow_out:
        g.line(8, 8, 14, 8, DARK)
        g.line(12, 6, 14, 8, DARK)
        g.line(12, 10, 14, 8, DARK)
    else:
        g.line(9, 8, 14, 8, DARK)
        g.line(11, 6, 9, 8, DARK)
        g.line(11, 10, 9, 8, DARK)


def save(name, draw):
    g = Glyph()
    draw(g)
    g.save(name, HERE)


def main():
    save("COVBMP_PSU_TREE_VIEW", tree_view)
    save("COVBMP_PSU_STAT_VIEW", stat_view)
    save("COVBMP_PSU_EXPORT_TO_EXCEL", lambda g: sheet(g, True))
    save("COVBMP_PSU_IMPORT_FROM_EXCEL", lambda g: sheet(g, False))


if __name__ == "__main__":
    main()
