#!/usr/bin/env python3
"""Draws the synchronized planning plug-in's 16x16 glyphs into this folder, in
the 16 standard colours: the plug-in's and its three menu verbs' (named by
their GUIDs), the last requirements run's button and the master plan's
toolbar buttons."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
GREEN = (0, 128, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
GRAY = (128, 128, 128)
SILVER = (192, 192, 192)


def gear(g, cx, cy, color):
    # A small cog: a ring with four teeth.
    for x, y in ((0, -3), (0, 3), (-3, 0), (3, 0)):
        g.dot(cx + x, cy + y, color)
    g.box(cx - 2, cy - 2, cx + 2, cy + 2, color, BLACK)
    g.dot(cx, cy, WHITE)


def plugin():
    # Two linked cogs: the engines in step.
    g = core.Glyph()
    gear(g, 5, 5, TEAL)
    gear(g, 10, 10, NAVY)
    return g


def master_plan():
    # A grid with a highlighted row.
    g = core.Glyph()
    g.box(1, 2, 14, 13, WHITE, BLACK)
    for y in (5, 8, 11):
        g.line(1, y, 14, y, GRAY)
    g.line(5, 2, 5, 13, GRAY)
    g.box(6, 6, 13, 7, YELLOW, YELLOW)
    return g


def requirements_engine():
    # A bill of material's levels with a cog.
    g = core.Glyph()
    g.box(5, 1, 10, 4, YELLOW, BLACK)
    g.line(7, 5, 7, 7, BLACK)
    g.line(3, 7, 12, 7, BLACK)
    g.box(1, 8, 5, 11, YELLOW, BLACK)
    g.box(10, 8, 14, 11, YELLOW, BLACK)
    gear(g, 8, 12, RED)
    return g


def planning_engine():
    # Bars on a time line with a cog.
    g = core.Glyph()
    g.line(1, 14, 14, 14, BLACK)
    g.box(1, 2, 8, 4, LIME, BLACK)
    g.box(4, 6, 12, 8, GREEN, BLACK)
    gear(g, 11, 11, NAVY)
    return g


def last_run_info():
    # A page of counts with an "i".
    g = core.Glyph()
    g.box(2, 1, 12, 14, WHITE, BLACK)
    for y in (4, 7, 10):
        g.line(4, y, 10, y, GRAY)
    g.box(9, 9, 14, 14, NAVY, NAVY)
    g.dot(11, 10, WHITE)
    g.line(11, 12, 11, 13, WHITE)
    return g


def tree_view():
    # A tree of three nodes.
    g = core.Glyph()
    g.box(1, 1, 5, 4, YELLOW, BLACK)
    g.line(3, 5, 3, 12, BLACK)
    g.line(3, 8, 7, 8, BLACK)
    g.line(3, 12, 7, 12, BLACK)
    g.box(8, 6, 13, 9, WHITE, BLACK)
    g.box(8, 10, 13, 13, WHITE, BLACK)
    return g


def list_view():
    # A panel of lines.
    g = core.Glyph()
    g.box(1, 2, 14, 13, WHITE, BLACK)
    for y in (5, 8, 11):
        g.line(3, y, 12, y, NAVY)
    return g


def group(columns):
    # A calendar page split into the bucket's columns.
    g = core.Glyph()
    g.box(1, 2, 14, 14, WHITE, BLACK)
    g.box(1, 2, 14, 4, RED, BLACK)
    step = 13 // columns
    for k in range(1, columns):
        g.line(1 + k * step, 5, 1 + k * step, 13, GRAY)
    return g


def modify_bucket():
    # A bucket column with a pencil.
    g = core.Glyph()
    g.box(2, 1, 8, 14, WHITE, BLACK)
    g.box(3, 8, 7, 13, LIME, LIME)
    for k in range(6):
        g.dot(9 + k // 2 + 1, 12 - k, YELLOW)
        g.dot(10 + k // 2 + 1, 12 - k, BLACK)
    return g


if __name__ == "__main__":
    plugin().save("{F4AB298B-7305-11D1-B6F5-006008058B23}", HERE)
    master_plan().save("{F4AB298D-7305-11D1-B6F5-006008058B23}", HERE)
    requirements_engine().save("{F4AB298E-7305-11D1-B6F5-006008058B23}", HERE)
    planning_engine().save("{76F9C1D1-9BE5-11D1-BC57-00805F536E80}", HERE)
    last_run_info().save("COVBMP_LAST_MRP_RUN_INFO", HERE)
    tree_view().save("COVBMP_CMN_TREE_VIEW", HERE)
    list_view().save("COVBMP_CMN_LIST_VIEW", HERE)
    for name, columns in (("DAY", 7), ("WEEK", 4), ("MONTH", 3), ("YEAR", 1)):
        group(columns).save("COVBMP_CMN_GROUP_" + name, HERE)
    modify_bucket().save("COVBMP_CMN_MODIFY_BUCKET", HERE)
