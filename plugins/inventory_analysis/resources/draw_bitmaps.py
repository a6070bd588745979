#!/usr/bin/env python3
"""Draws the inventory analysis plug-in's 16x16 glyphs (the plug-in, its verbs,
the chart kinds and the applets' toolbar buttons) into this folder."""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# The resource utilisation plug-in's glyphs, for the toolbar buttons both draw alike.
common = load("resources_utilization_glyphs",
              os.path.join(HERE, "..", "..", "resources_utilization_analysis", "resources", "draw_bitmaps.py"))

delivery = load("delivery_analysis_glyphs",
                os.path.join(HERE, "..", "..", "deliveryanalysis", "resources", "draw_bitmaps.py"))
core = common.core
BLACK, NAVY, GREEN, BLUE, RED, YELLOW, GRAY, WHITE = (common.BLACK, common.NAVY, common.GREEN, common.BLUE,
                                                      common.RED, common.YELLOW, common.GRAY, common.WHITE)
TEAL = (0, 128, 128)


def area():
    g = core.Glyph()
    g.line(1, 14, 14, 14, BLACK)
    for x, top in ((1, 9), (3, 7), (5, 8), (7, 5), (9, 6), (11, 3), (13, 4)):
        g.fill(x, top, x + 1, 13, TEAL)
    return g


def line():
    g = core.Glyph()
    g.line(1, 14, 14, 14, BLACK)
    g.line(1, 11, 5, 6, RED)
    g.line(5, 6, 9, 9, RED)
    g.line(9, 9, 14, 3, RED)
    return g


def side_bars():
    g = core.Glyph()
    g.line(1, 14, 14, 14, BLACK)
    for x, top, color in ((1, 6, BLUE), (4, 9, RED), (8, 4, BLUE), (11, 8, RED)):
        g.box(x, top, x + 2, 13, color, BLACK)
    return g


def stat():
    g = common.bars([GREEN, GREEN, GREEN])
    g.line(1, 4, 14, 4, RED)
    g.line(1, 8, 14, 8, BLUE)
    return g


def use_up():
    g = core.Glyph()
    g.line(1, 14, 14, 14, BLACK)
    g.line(1, 3, 13, 13, RED)
    g.box(9, 2, 13, 6, YELLOW, BLACK)
    return g


def user_group():
    # A calendar cut into periods of their own lengths.
    g = core.Glyph()
    g.box(1, 2, 14, 14, WHITE, BLACK)
    g.fill(2, 3, 13, 4, RED)
    g.fill(3, 6, 7, 7, NAVY)
    g.fill(9, 6, 12, 7, TEAL)
    g.fill(3, 9, 4, 10, TEAL)
    g.fill(6, 9, 12, 10, NAVY)
    g.fill(3, 12, 9, 13, TEAL)
    return g


def boxes():
    g = core.Glyph()
    for x, y, color in ((1, 8, YELLOW), (6, 8, YELLOW), (11, 8, YELLOW), (3, 3, NAVY), (8, 3, NAVY)):
        g.box(x, y, x + 4, y + 4, color, BLACK)
    return g


if __name__ == "__main__":
    for name, draw in [("{14A37512-70A4-11D1-BC42-00805F53AEEF}", boxes),
                       ("{7FC9B2A0-6D88-11D1-BC42-00805F53AEEF}", area),
                       ("{E688CB81-6FDE-11D1-BC42-00805F53AEEF}", line),
                       ("{80100FBB-209D-11D2-83D2-006097B00644}", use_up),
                       ("{0A97BC34-C523-11D2-BCA0-0008C710586E}", side_bars),
                       ("COVBMP_AREASERIES_GRAPH", area), ("COVBMP_BARSERIES_GRAPH", lambda: common.bars([BLUE] * 3)),
                       ("COVBMP_LINESERIES_GRAPH", line), ("COVBMP_SIDE_BAR_GRAPH", side_bars),
                       ("COVBMP_STATSERIES_GRAPH", stat), ("COVBMP_IUO_USE_UP_OPTIMIZATION_GRAPH", use_up),
                       ("COVBMP_IUO_USE_UP_OPTIMIZATION_REQUEST", common.request),
                       ("COVBMP_CMN_TREE_VIEW", common.tree_view), ("COVBMP_CMN_LEGEND", common.legend),
                       ("COVBMP_CMN_METRICS", common.metrics), ("COVBMP_CMN_SERIES_DATA", common.series_data),
                       ("COVBMP_CMN_GROUP_DAY", lambda: common.group(1)),
                       ("COVBMP_CMN_GROUP_WEEK", lambda: common.group(4)),
                       ("COVBMP_CMN_GROUP_MONTH", lambda: common.group(8)),
                       ("COVBMP_CMN_GROUP_YEAR", lambda: common.group(12)), ("COVBMP_CMN_GROUP_USER", user_group),
                       ("COVBMP_CMN_OPTIONS", common.options),
                       ("COVBMP_CMN_COLUMN_SELECTOR", delivery.column_selector)]:
        draw().save(name, HERE)
