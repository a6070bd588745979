#!/usr/bin/env python3
"""Draws the Item Detail applet's 16x16 glyphs (the parameter level images and
the override buttons, the planning item group's level image) the Items applet's selector button and the allocation applets' remove button into this folder, in the 16 standard colours."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)


def project():
    # A folder with a pin.
    g = core.Glyph()
    g.box(1, 4, 14, 13, YELLOW, BLACK)
    g.box(1, 2, 6, 4, YELLOW, BLACK)
    g.box(10, 6, 12, 8, RED, BLACK)
    g.line(11, 9, 11, 11, BLACK)
    return g


def tree_view():
    # Three nodes on a tree's lines.
    g = core.Glyph()
    g.line(3, 4, 3, 13, BLACK)
    g.line(3, 8, 8, 8, BLACK)
    g.line(3, 13, 8, 13, BLACK)
    for x, y in ((1, 1), (8, 6), (8, 11)):
        g.box(x, y, x + 5, y + 3, YELLOW, BLACK)
    return g


def remove():
    # A red cross: the link goes.
    g = core.Glyph()
    for d in (0, 1):
        g.line(3 + d, 3, 12 + d, 12, RED)
        g.line(12 + d, 3, 3 + d, 12, RED)
    return g


def override(base):
    # The level's glyph with an arrow overriding it.
    g = base()
    g.line(9, 1, 14, 1, NAVY)
    g.line(14, 1, 14, 6, NAVY)
    g.line(8, 7, 14, 1, NAVY)
    return g


if __name__ == "__main__":
    for name, draw in [("COVBMP_CLASS_PROJECT", project), ("COVBMP_CLASS_SITE", core.site),
                       ("COVBMP_CLASS_ITEM", core.item), ("COVBMP_CLASS_SITE_GROUP", core.site_group),
                       ("COVBMP_CLASS_ITEM_GROUP", core.item_group),
                       ("COVBMP_CMN_TREE_VIEW", tree_view), ("COVBMP_CMN_REMOVE", remove),
                       ("COVBMP_CMN_PARAM_OVERRIDE_ITEM", lambda: override(core.item)),
                       ("COVBMP_CMN_PARAM_OVERRIDE_PROJECT", lambda: override(project))]:
        draw().save(name, HERE)
