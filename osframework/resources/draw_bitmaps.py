#!/usr/bin/env python3
"""Draws the data applets' common toolbar glyphs (16x16) into this folder: the
column selector, select-all-records, and the data browser's grid and entry-form
views."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "plugins", "core", "resources"))
from draw_bitmaps import Glyph  # noqa: E402

DARK = (40, 40, 40)
SILVER = (192, 192, 192)
WHITE = (255, 255, 255)
NAVY = (0, 0, 128)
GREEN = (0, 150, 0)
HIGHLIGHT = (60, 110, 220)


def column_selector():
    # A grid with one column picked and a check mark.
    g = Glyph()
    g.box(0, 0, 12, 12, WHITE, DARK)
    g.fill(1, 1, 11, 2, NAVY)
    for x in (4, 8):
        g.line(x, 3, x, 11, SILVER)
    g.fill(5, 3, 7, 11, (200, 220, 255))
    g.line(9, 12, 11, 14, GREEN)
    g.line(11, 14, 15, 9, GREEN)
    return g


def select_all_records():
    # Every row of a grid highlighted.
    g = Glyph()
    g.box(0, 0, 15, 15, WHITE, DARK)
    g.fill(1, 1, 14, 2, NAVY)
    for y in (4, 7, 10, 13):
        g.fill(2, y, 13, y + 1, HIGHLIGHT)
    return g


def grid_view():
    # A table of cells.
    g = Glyph()
    g.box(0, 1, 15, 14, WHITE, DARK)
    g.fill(1, 2, 14, 4, NAVY)
    for y in (7, 10):
        g.line(1, y, 14, y, SILVER)
    for x in (5, 10):
        g.line(x, 5, x, 13, SILVER)
    return g


def list_view():
    # Labels beside their entry boxes.
    g = Glyph()
    for y in (2, 7, 12):
        g.fill(1, y, 4, y + 1, NAVY)
        g.box(6, y - 1, 15, y + 2, WHITE, DARK)
    return g


if __name__ == "__main__":
    for name, draw in [("COVBMP_CMN_COLUMN_SELECTOR", column_selector),
                       ("COVBMP_CMN_SELECT_ALL_RECORDS", select_all_records),
                       ("COVBMP_OSAPP_GRID_VIEW", grid_view), ("COVBMP_OSAPP_LIST_VIEW", list_view)]:
        draw().save(name, HERE)
