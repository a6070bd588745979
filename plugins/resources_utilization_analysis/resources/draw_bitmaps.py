#!/usr/bin/env python3
"""Draws the resource utilisation analysis plug-in's 16x16 glyphs (the plug-in,
its verbs and the Resource Utilization applet's toolbar buttons) into this folder."""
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
WHITE = (255, 255, 255)


def bars(colors):
    # Columns of rising height on a base line.
    g = core.Glyph()
    g.line(1, 14, 14, 14, BLACK)
    for i, color in enumerate(colors):
        x = 2 + i * 4
        g.box(x, 12 - 3 * i, x + 2, 13, color, BLACK)
    return g


def load_line():
    g = bars([GREEN, GREEN, GREEN])
    g.line(1, 6, 14, 6, RED)
    return g


def stacked():
    g = core.Glyph()
    g.line(1, 14, 14, 14, BLACK)
    for x, split, top in ((2, 10, 6), (7, 9, 3), (12, 11, 8)):
        g.box(x, top, x + 2, split, BLUE, BLACK)
        g.box(x, split, x + 2, 13, YELLOW, BLACK)
    return g


def gantt():
    g = core.Glyph()
    for y, x0, x1, color in ((3, 1, 7, BLUE), (7, 5, 12, GREEN), (11, 9, 14, RED)):
        g.box(x0, y, x1, y + 2, color, BLACK)
    return g


def tree_view():
    g = core.Glyph()
    g.line(3, 4, 3, 13, BLACK)
    g.line(3, 8, 8, 8, BLACK)
    g.line(3, 13, 8, 13, BLACK)
    for x, y in ((1, 1), (8, 6), (8, 11)):
        g.box(x, y, x + 5, y + 3, YELLOW, BLACK)
    return g


def legend():
    g = core.Glyph()
    g.box(0, 1, 15, 14, WHITE, BLACK)
    for y, color in ((4, RED), (8, GREEN), (12, BLUE)):
        g.box(2, y - 1, 4, y + 1, color, BLACK)
        g.line(6, y, 13, y, GRAY)
    return g


def metrics():
    g = core.Glyph()
    g.box(1, 1, 14, 14, WHITE, BLACK)
    for y in (4, 7, 10):
        g.line(3, y, 7, y, BLACK)
        g.box(9, y - 1, 12, y + 1, SILVER, GRAY)
    return g


def series_data():
    g = core.Glyph()
    g.box(0, 2, 15, 13, WHITE, BLACK)
    for y in (5, 8, 11):
        g.line(0, y, 15, y, GRAY)
    g.line(5, 2, 5, 13, GRAY)
    g.fill(1, 3, 14, 4, NAVY)
    return g


def request():
    g = core.Glyph()
    g.box(2, 1, 13, 14, WHITE, BLACK)
    for y in (4, 7, 10):
        g.box(4, y - 1, 5, y, BLUE, BLUE)
        g.line(7, y, 11, y, BLACK)
    return g


def group(cells):
    # A calendar with the grouped days shaded.
    g = core.Glyph()
    g.box(1, 2, 14, 14, WHITE, BLACK)
    g.fill(2, 3, 13, 4, RED)
    for i in range(cells):
        x, y = 3 + (i % 4) * 3, 6 + (i // 4) * 3
        g.fill(x, y, x + 1, y + 1, NAVY)
    return g


def options():
    g = core.Glyph()
    for y, x in ((3, 5), (8, 10), (13, 7)):
        g.line(1, y, 14, y, GRAY)
        g.box(x - 1, y - 2, x + 1, y + 2, SILVER, BLACK)
    return g


def arrows(color):
    # A bar moved to another row.
    g = gantt()
    g.line(8, 1, 8, 6, color)
    g.line(6, 4, 8, 6, color)
    g.line(10, 4, 8, 6, color)
    return g


def subcontract():
    g = core.Glyph()
    g.box(1, 5, 8, 9, BLUE, BLACK)
    g.line(9, 7, 14, 7, BLACK)
    g.line(12, 5, 14, 7, BLACK)
    g.line(12, 9, 14, 7, BLACK)
    return g


def replan():
    g = gantt()
    g.line(1, 15, 14, 15, RED)
    return g


def column_selector():
    g = core.Glyph()
    g.box(1, 2, 14, 13, WHITE, BLACK)
    for x in (5, 10):
        g.line(x, 2, x, 13, GRAY)
    g.fill(6, 3, 9, 12, NAVY)
    return g


if __name__ == "__main__":
    for name, draw in [("{A28B9987-9981-11D1-83B4-006097B00644}", lambda: bars([RED, YELLOW, GREEN])),
                       ("{F30ED73F-6735-11D1-83A6-006097B00644}", load_line),
                       ("{F30ED740-6735-11D1-83A6-006097B00644}", gantt),
                       ("{1D1690FD-DD86-11D2-BCA8-0008C710586E}", lambda: bars([NAVY, BLUE, NAVY])),
                       ("COVBMP_CMN_TREE_VIEW", tree_view), ("COVBMP_CMN_LEGEND", legend),
                       ("COVBMP_CMN_METRICS", metrics), ("COVBMP_CMN_SERIES_DATA", series_data),
                       ("COVBMP_RUG_REQUEST", request), ("COVBMP_RUG_RESOURCE_GRAPH", load_line),
                       ("COVBMP_RUG_DETAILLED_GRAPH", stacked), ("COVBMP_CMN_GROUP_DAY", lambda: group(1)),
                       ("COVBMP_CMN_GROUP_WEEK", lambda: group(4)), ("COVBMP_CMN_GROUP_MONTH", lambda: group(8)),
                       ("COVBMP_CMN_GROUP_YEAR", lambda: group(12)), ("COVBMP_CMN_OPTIONS", options),
                       ("COVBMP_RUG_PLAN_REQUEST", request), ("COVBMP_RUG_PLAN_GRAPH", gantt),
                       ("COVBMP_RUG_SUBCONTRACT", subcontract), ("COVBMP_RUG_ALT_SITE", lambda: arrows(GREEN)),
                       ("COVBMP_RUG_ALT_RSC", lambda: arrows(RED)), ("COVBMP_RUG_IBOR", replan),
                       ("COVBMP_CMN_COLUMN_SELECTOR", column_selector),
                       ("COVBMP_RUG_CAPACITY_GLOBAL", lambda: bars([NAVY, BLUE, NAVY])),
                       ("COVBMP_RUG_CAPACITY_RSC", lambda: bars([GREEN, BLUE, RED])),
                       ("COVBMP_RUG_CAPACITY_UOM", stacked)]:
        draw().save(name, HERE)
