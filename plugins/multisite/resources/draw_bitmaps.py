#!/usr/bin/env python3
"""Draws the multi-site plug-in's 16x16 glyphs (the plug-in, its menu verbs and
the Distribution Networks applet's toolbar buttons) into this folder."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
BLUE = (0, 0, 255)
GREEN = (0, 128, 0)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
ORANGE = (255, 128, 0)
GRAY = (128, 128, 128)
SILVER = (192, 192, 192)
TEAL = (0, 128, 128)
NAVY = (0, 0, 128)


def network():
    # Three nodes joined.
    g = core.Glyph()
    g.line(3, 12, 8, 3, BLACK)
    g.line(8, 3, 13, 12, BLACK)
    g.line(3, 12, 13, 12, BLACK)
    g.box(1, 10, 5, 14, BLUE, BLACK)
    g.box(6, 1, 10, 5, ORANGE, BLACK)
    g.box(11, 10, 15, 14, BLUE, BLACK)
    return g


def map_sheet():
    g = core.Glyph()
    g.box(1, 2, 14, 13, (216, 232, 244), BLACK)
    g.line(2, 9, 6, 6, GREEN)
    g.line(6, 6, 10, 9, GREEN)
    g.line(10, 9, 13, 5, GREEN)
    return g


def static_links():
    g = core.Glyph()
    g.line(3, 8, 12, 8, BLACK)
    g.line(3, 4, 12, 4, BLACK)
    g.box(1, 2, 4, 10, BLUE, BLACK)
    g.box(11, 2, 14, 10, BLUE, BLACK)
    return g


def dynamic_links():
    g = core.Glyph()
    g.line(3, 8, 12, 8, RED)
    g.line(10, 6, 12, 8, RED)
    g.line(10, 10, 12, 8, RED)
    g.box(0, 6, 3, 10, BLUE, BLACK)
    g.box(13, 6, 15, 10, BLUE, BLACK)
    return g


def pointer():
    g = core.Glyph()
    for k in range(9):
        g.line(3, 2 + k, 3 + k, 2 + k, BLACK)
    g.line(6, 10, 9, 14, BLACK)
    return g


def create_link():
    g = core.Glyph()
    g.box(1, 1, 5, 5, BLUE, BLACK)
    g.line(5, 5, 12, 12, BLACK)
    g.line(12, 8, 12, 14, GREEN)
    g.line(9, 11, 15, 11, GREEN)
    return g


def legend():
    g = core.Glyph()
    for y, color in ((3, BLACK), (8, BLUE), (13, GREEN)):
        g.line(1, y, 5, y, color)
        g.line(1, y + 1, 5, y + 1, color)
        g.line(8, y, 14, y, GRAY)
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
    g = core.Glyph()
    for y, x in ((3, 5), (8, 10), (13, 7)):
        g.line(1, y, 14, y, GRAY)
        g.box(x - 1, y - 2, x + 1, y + 2, SILVER, BLACK)
    return g


def site_override():
    # The site's glyph with an arrow overriding it.
    g = core.site()
    g.line(9, 1, 14, 1, NAVY)
    g.line(14, 1, 14, 6, NAVY)
    g.line(8, 7, 14, 1, NAVY)
    return g


if __name__ == "__main__":
    for name, draw in [("{D5F91FC1-AC8A-11D1-BC6E-00805F53AE3F}", network),
                       ("{6BD8BC72-6FFC-11D1-BC41-00805F53AE3F}", network),
                       ("{86632722-1FD2-11D2-BC6A-00805F53AEEF}", network),
                       ("{781B6511-2DF7-11D2-BC6C-00805F53AEEF}", map_sheet),
                       ("{7C8044E2-3EAA-11D2-BC6C-00805F53AEEF}", map_sheet),
                       ("{E7D3AD20-472B-11D2-BC6C-00805F53AEEF}", static_links),
                       ("{7C8044E4-3EAA-11D2-BC6C-00805F53AEEF}", dynamic_links),
                       ("{7C8044E3-3EAA-11D2-BC6C-00805F53AEEF}", pointer),
                       ("{CC40FF41-E132-11D2-BC93-00805F53AEEF}", create_link),
                       ("COVBMP_CMN_LEGEND", legend), ("COVBMP_CMN_TREE_VIEW", tree_view),
                       ("COVBMP_CMN_OPTIONS", options),
                       # The Site Detail applet's override button and the levels of its overrides.
                       ("COVBMP_CMN_PARAM_OVERRIDE_SITE", site_override), ("COVBMP_CLASS_SITE", core.site),
                       ("COVBMP_CLASS_ITEM_GROUP", core.item_group), ("COVBMP_CLASS_ITEM", core.item),
                       ("COVBMP_CLASS_SITE_GROUP", core.site_group)]:
        draw().save(name, HERE)
