#!/usr/bin/env python3
"""Draws the reports plug-in's 16x16 glyphs (the plug-in and its report verbs,
named by their GUIDs, and the report previewer's toolbar buttons) into this
folder, in the 16 standard colours."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
from draw_bitmaps import Glyph  # noqa: E402

BLACK = (0, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
WHITE = (255, 255, 255)


def sheet(g, x0=2, y0=0, x1=13, y1=15):
    g.box(x0, y0, x1, y1, WHITE, BLACK)


def text_lines(g, x0, x1, ys, color=GREY):
    for y in ys:
        g.line(x0, y, x1, y, color)


def plug_in():
    # A printed sheet coming out of a printer.
    g = Glyph()
    sheet(g, 4, 0, 11, 8)
    text_lines(g, 6, 9, (2, 4, 6))
    g.box(0, 8, 15, 13, SILVER, BLACK)
    g.fill(2, 10, 13, 11, GREY)
    g.dot(13, 9, GREEN)
    return g


def report(mark):
    def draw():
        g = Glyph()
        sheet(g)
        text_lines(g, 4, 11, (2, 4))
        mark(g)
        return g
    return draw


def dispatch(g):
    # Schedule bars.
    g.fill(4, 7, 9, 8, BLUE)
    g.fill(6, 10, 11, 11, GREEN)
    g.fill(4, 13, 7, 13, RED)


def master_plan(g):
    for x, h in ((4, 3), (6, 5), (8, 4), (10, 7)):
        g.fill(x, 14 - h, x + 1, 14, NAVY)


def recommendations(g):
    g.line(4, 10, 6, 12, GREEN)
    g.line(6, 12, 11, 7, GREEN)


def bill_of_material(g):
    g.fill(4, 6, 6, 7, MAROON)
    g.line(5, 8, 5, 13, BLACK)
    g.line(5, 10, 8, 10, BLACK)
    g.line(5, 13, 8, 13, BLACK)
    g.fill(9, 9, 11, 10, TEAL)
    g.fill(9, 12, 11, 13, TEAL)


def where_used(g):
    g.fill(4, 12, 6, 13, MAROON)
    g.line(5, 7, 5, 11, BLACK)
    g.fill(8, 6, 11, 8, TEAL)
    g.line(5, 7, 8, 7, BLACK)


def shortages(g):
    g.fill(7, 6, 8, 10, RED)
    g.fill(7, 12, 8, 13, RED)


def compared_excess(g):
    g.fill(4, 8, 6, 14, NAVY)
    g.fill(8, 10, 10, 14, TEAL)
    g.line(4, 7, 11, 7, RED)


def compared_lateness(g):
    g.frame(4, 6, 11, 13, BLACK)
    g.line(7, 8, 7, 10, BLACK)
    g.line(7, 10, 9, 11, BLACK)
    g.dot(11, 14, RED)


def magnifier(mark):
    def draw():
        g = Glyph()
        g.box(1, 1, 10, 10, WHITE, BLACK)
        for i in range(4):
            g.fill(10 + i, 10 + i, 11 + i, 11 + i, MAROON)
        mark(g)
        return g
    return draw


def zoom_fit(g):
    g.frame(3, 3, 8, 8, BLUE)


def zoom_100(g):
    g.line(3, 3, 3, 8, BLACK)
    g.frame(5, 3, 8, 8, BLACK)


def zoom_in(g):
    g.line(3, 5, 8, 5, BLACK)
    g.line(5, 3, 5, 8, BLACK)
    g.line(3, 6, 8, 6, BLACK)
    g.line(6, 3, 6, 8, BLACK)


def zoom_out(g):
    g.line(3, 5, 8, 5, BLACK)
    g.line(3, 6, 8, 6, BLACK)


def arrow(direction, bar):
    # A triangle pointing left (-1) or right (1), with a stop bar.
    def draw():
        g = Glyph()
        for i in range(6):
            x = 5 + i if direction < 0 else 10 - i
            g.line(x, 8 - i, x, 7 + i, NAVY)
        if bar:
            x = 3 if direction < 0 else 12
            g.fill(x, 2, x + 1, 13, NAVY)
        return g
    return draw


def preview():
    g = Glyph()
    sheet(g, 1, 0, 10, 13)
    text_lines(g, 3, 8, (2, 4, 6))
    g.box(7, 7, 12, 12, SILVER, BLACK)
    g.line(12, 12, 15, 15, MAROON)
    return g


def clear():
    g = Glyph()
    sheet(g)
    text_lines(g, 4, 11, (2, 4, 6))
    g.line(3, 8, 12, 15, RED)
    g.line(12, 8, 3, 15, RED)
    return g


def printer(extra):
    def draw():
        g = Glyph()
        sheet(g, 4, 0, 11, 6)
        g.box(0, 6, 15, 12, SILVER, BLACK)
        g.fill(3, 12, 12, 14, WHITE)
        g.frame(3, 12, 12, 14, BLACK)
        extra(g)
        return g
    return draw


def no_mark(g):
    g.dot(13, 8, GREEN)


def setup_mark(g):
    g.fill(11, 1, 14, 4, YELLOW)
    g.frame(11, 1, 14, 4, BLACK)


def list_view():
    g = Glyph()
    for y in (2, 6, 10):
        g.fill(1, y, 3, y + 2, NAVY)
        g.line(5, y + 1, 14, y + 1, BLACK)
    return g


if __name__ == "__main__":
    for name, draw in [("{EE50FCC3-927E-11D1-BC55-00805F536E80}", plug_in),
                       ("{EE50FCC4-927E-11D1-BC55-00805F536E80}", report(dispatch)),
                       ("{EE50FCC5-927E-11D1-BC55-00805F536E80}", report(master_plan)),
                       ("{BEE92801-F738-11D1-BC4B-0008C710586E}", report(recommendations)),
                       ("{0D1518E1-0ACA-11D2-B75C-00805F0A9D5C}", report(bill_of_material)),
                       ("{9F1A2B71-0F4E-11D2-B75C-00805F0A9D5C}", report(where_used)),
                       ("{A31D5B61-3EA7-11D2-BC61-0008C710586E}", report(shortages)),
                       ("{10194002-D8C8-4530-9F73-6A8D06135569}", report(compared_excess)),
                       ("{E22AF463-BEB5-4C57-A565-8145B8189989}", report(compared_lateness)),
                       ("COVBMP_CMN_LIST_VIEW", list_view),
                       ("COVBMP_RPT_ZOOM_FIT", magnifier(zoom_fit)), ("COVBMP_RPT_ZOOM_100", magnifier(zoom_100)),
                       ("COVBMP_RPT_ZOOM_IN", magnifier(zoom_in)), ("COVBMP_RPT_ZOOM_OUT", magnifier(zoom_out)),
                       ("COVBMP_RPT_FIRST", arrow(-1, True)), ("COVBMP_RPT_PREVIOUS", arrow(-1, False)),
                       ("COVBMP_RPT_NEXT", arrow(1, False)), ("COVBMP_RPT_LAST", arrow(1, True)),
                       ("COVBMP_RPT_PREVIEW", preview), ("COVBMP_RPT_CLEAR", clear),
                       ("COVBMP_RPT_PRINT", printer(no_mark)), ("COVBMP_RPT_PRINT_SETUP", printer(setup_mark))]:
        draw().save(name, HERE)
