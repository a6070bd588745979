#!/usr/bin/env python3
"""Draws the framework's common default images (16x16) into this folder: the
blank menu image and the images of plug-ins, applets, tools and floaters that
bring none of their own."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "plugins", "core", "resources"))
from draw_bitmaps import Glyph  # noqa: E402

DARK = (40, 40, 40)
SILVER = (192, 192, 192)
WHITE = (255, 255, 255)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
GREEN = (0, 150, 0)
GREY = (128, 128, 128)
YELLOW = (255, 220, 40)


def blank():
    return Glyph()


def plug_in():
    # A puzzle piece.
    g = Glyph()
    g.box(1, 4, 12, 15, GREEN, DARK)
    g.box(5, 0, 8, 4, GREEN, DARK)
    g.box(12, 8, 15, 11, GREEN, DARK)
    return g


def applet():
    g = Glyph()
    g.box(0, 1, 15, 14, WHITE, DARK)
    g.fill(1, 2, 14, 4, NAVY)
    g.fill(3, 7, 12, 8, SILVER)
    g.fill(3, 10, 9, 11, SILVER)
    return g


def tool():
    g = Glyph()
    g.box(0, 1, 15, 14, WHITE, DARK)
    g.fill(1, 2, 5, 13, TEAL)
    for y in (5, 8, 11):
        g.line(7, y, 13, y, GREY)
    return g


def floater():
    g = Glyph()
    g.box(3, 0, 15, 11, YELLOW, DARK)
    g.fill(4, 1, 14, 2, NAVY)
    g.line(0, 13, 10, 13, GREY)
    g.line(1, 15, 12, 15, GREY)
    return g


if __name__ == "__main__":
    for name, draw in [("COVBMP_CMN_BLANK", blank), ("COVBMP_CMN_DEFAULT_PLUGIN_IMAGE", plug_in),
                       ("COVBMP_CMN_DEFAULT_APPLET_IMAGE", applet), ("COVBMP_CMN_DEFAULT_TOOL_IMAGE", tool),
                       ("COVBMP_CMN_DEFAULT_FLOATER_IMAGE", floater)]:
        draw().save(name, HERE)
