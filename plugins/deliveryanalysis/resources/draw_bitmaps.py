#!/usr/bin/env python3
"""Draws the delivery analysis plug-in's 16x16 glyphs (the plug-in, its verbs and
the Order Lateness and Supply Network toolbar buttons) into this folder."""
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


def axes(g):
    g.line(1, 1, 1, 14, BLACK)
    g.line(1, 14, 14, 14, BLACK)


def bubbles():
    g = core.Glyph()
    axes(g)
    for x, y, r, color in ((4, 10, 2, GREEN), (9, 5, 3, RED), (12, 11, 1, BLUE)):
        g.box(x - r, y - r, x + r, y + r, color, BLACK)
    return g


def network():
    g = core.Glyph()
    g.line(4, 4, 11, 8, BLACK)
    g.line(4, 12, 11, 8, BLACK)
    for x, y in ((1, 2), (1, 10), (10, 6)):
        g.box(x, y, x + 4, y + 4, YELLOW, BLACK)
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
    for y, color in ((4, RED), (8, GREEN), (11, BLUE)):
        g.fill(2, y - 1, 4, y + 1, color)
        g.line(6, y, 13, y, GRAY)
    return g


def metrics():
    g = core.Glyph()
    g.box(1, 1, 14, 14, SILVER, BLACK)
    for y in (4, 8, 12):
        g.box(7, y - 1, 13, y + 1, WHITE, GRAY)
        g.line(2, y, 5, y, BLACK)
    return g


def series_data():
    g = core.Glyph()
    g.box(0, 1, 15, 14, WHITE, BLACK)
    for y in (5, 9):
        g.line(1, y, 14, y, GRAY)
    for x in (5, 10):
        g.line(x, 2, x, 13, GRAY)
    g.fill(1, 2, 14, 4, NAVY)
    return g


def request():
    g = core.Glyph()
    g.box(2, 0, 13, 15, WHITE, BLACK)
    for y in (3, 6, 9, 12):
        g.line(4, y, 11, y, NAVY)
    return g


def expedite():
    g = core.Glyph()
    core.arrow_right(g, 1, 14, 8, RED)
    core.arrow_right(g, 1, 10, 4, RED)
    core.arrow_right(g, 1, 10, 12, RED)
    return g


def options():
    g = core.Glyph()
    for y, x in ((3, 5), (8, 10), (13, 7)):
        g.line(1, y, 14, y, GRAY)
        g.box(x - 1, y - 2, x + 1, y + 2, SILVER, BLACK)
    return g


def column_selector():
    g = core.Glyph()
    g.box(0, 1, 15, 14, WHITE, BLACK)
    for x in (5, 10):
        g.line(x, 2, x, 13, GRAY)
    g.fill(6, 2, 9, 13, YELLOW)
    return g


def navigation():
    g = core.Glyph()
    core.arrow_right(g, 8, 14, 8, NAVY)
    g.line(1, 8, 6, 3, NAVY)
    g.line(1, 8, 6, 13, NAVY)
    return g


def show_hide_graph():
    g = core.Glyph()
    axes(g)
    g.fill(3, 3, 8, 5, GREEN)
    g.fill(6, 7, 12, 9, BLUE)
    g.fill(9, 11, 13, 12, RED)
    return g


def net_constraints():
    g = core.Glyph()
    g.box(0, 1, 15, 14, WHITE, BLACK)
    g.line(1, 5, 14, 5, GRAY)
    g.line(1, 9, 14, 9, GRAY)
    g.line(8, 2, 8, 13, RED)
    return g


def follow_new_links():
    g = core.Glyph()
    g.box(1, 2, 5, 6, YELLOW, BLACK)
    g.line(5, 4, 10, 10, BLACK)
    g.box(10, 9, 14, 13, WHITE, BLACK)
    core.arrow_right(g, 8, 14, 4, GREEN)
    return g


if __name__ == "__main__":
    for name, draw in [("{A28B9988-9981-11D1-83B4-006097B00644}", bubbles),
                       ("{E4690A01-6CF1-11D1-B5E7-00805F4905F0}", bubbles),
                       ("{0F479891-98B6-11D1-B5FC-00805F4905F0}", network),
                       ("COVBMP_CMN_TREE_VIEW", tree_view), ("COVBMP_CMN_LEGEND", legend),
                       ("COVBMP_CMN_METRICS", metrics), ("COVBMP_CMN_SERIES_DATA", series_data),
                       ("COVBMP_OLG_REQUEST", request), ("COVBMP_OLG_ORDER_LATENESS_GRAPH", bubbles),
                       ("COVBMP_OLG_EXPEDITE", expedite), ("COVBMP_CMN_OPTIONS", options),
                       ("COVBMP_CMN_COLUMN_SELECTOR", column_selector),
                       ("COVBMP_SUPN_NAVIGATION", navigation), ("COVBMP_SUPN_SHOWHIDE_GRAPH", show_hide_graph),
                       ("COVBMP_SUPN_NET_CONSTRAINTS", net_constraints),
                       ("COVBMP_SUPN_FOLLOW_NEW_LINKS", follow_new_links)]:
        draw().save(name, HERE)
