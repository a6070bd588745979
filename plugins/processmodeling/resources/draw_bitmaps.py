#!/usr/bin/env python3
"""Draws the process modelling plug-in's 16x16 glyphs (the plug-in, its verbs and
the Sourcing Processes applet's toolbar buttons) into this folder."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
NAVY = (0, 0, 128)
GREEN = (0, 128, 0)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
GRAY = (128, 128, 128)
SILVER = (192, 192, 192)


def steps():
    # Four squares in a diamond.
    g = core.Glyph()
    g.line(3, 8, 8, 3, BLACK)
    g.line(3, 8, 8, 13, BLACK)
    g.line(8, 3, 12, 8, BLACK)
    g.line(8, 13, 12, 8, BLACK)
    g.box(1, 6, 5, 10, GREEN, BLACK)
    g.box(6, 1, 10, 5, BLUE, BLACK)
    g.box(6, 11, 10, 15, BLUE, BLACK)
    g.box(11, 6, 15, 10, RED, BLACK)
    return g


def setup(color):
    g = core.Glyph()
    core.gear(g, 8, 8, color)
    return g


def tree_view():
    g = core.Glyph()
    g.line(3, 4, 3, 13, BLACK)
    g.line(3, 8, 8, 8, BLACK)
    g.line(3, 13, 8, 13, BLACK)
    for x, y in ((1, 1), (8, 6), (8, 11)):
        g.box(x, y, x + 5, y + 3, YELLOW, BLACK)
    return g


def options():
    # Three sliders.
    g = core.Glyph()
    for y, x in ((3, 5), (8, 10), (13, 7)):
        g.line(1, y, 14, y, GRAY)
        g.box(x - 1, y - 2, x + 1, y + 2, SILVER, BLACK)
    return g


def specialize():
    # A second operation drawn from the first.
    g = core.Glyph()
    g.box(1, 1, 8, 8, SILVER, BLACK)
    g.box(7, 7, 14, 14, BLUE, BLACK)
    g.line(5, 9, 5, 12, BLACK)
    g.line(5, 12, 6, 12, BLACK)
    return g


def revert():
    # An arrow back to the standard operation.
    g = core.Glyph()
    g.box(1, 1, 8, 8, SILVER, BLACK)
    g.line(14, 12, 5, 12, GREEN)
    g.line(5, 12, 5, 9, GREEN)
    g.line(4, 10, 6, 10, GREEN)
    g.line(3, 11, 7, 11, GREEN)
    return g


if __name__ == "__main__":
    for name, draw in [("{B2D24241-AC88-11D1-BC53-00805F53AEEF}", steps),
                       ("{75B666C2-8E81-11D1-BC57-00805F53AE3F}", steps),
                       ("{75B666C1-8E81-11D1-BC57-00805F53AE3F}", lambda: setup(NAVY)),
                       ("{75B666C3-8E81-11D1-BC57-00805F53AE3F}", lambda: setup(GREEN)),
                       ("COVBMP_CMN_TREE_VIEW", tree_view), ("COVBMP_CMN_OPTIONS", options),
                       ("COVBMP_CMN_SPECIALIZE_OP", specialize), ("COVBMP_CMN_REVERT_BACK_OP", revert)]:
        draw().save(name, HERE)
