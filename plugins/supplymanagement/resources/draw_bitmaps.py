#!/usr/bin/env python3
"""Draws the supply management plug-in's 16x16 glyphs (plug-in and menu verbs,
named by their GUIDs, the Supply Plan's order status buttons and the
Supply Recommendations' confirm and reject buttons) into this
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
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
RED = (255, 0, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
WHITE = (255, 255, 255)


def plug_in():
    # A truck under way.
    g = Glyph()
    g.box(0, 4, 9, 11, SILVER, BLACK)
    g.box(10, 6, 15, 11, BLUE, BLACK)
    g.fill(12, 7, 14, 8, WHITE)
    for x in (3, 12):
        g.box(x - 1, 11, x + 1, 13, GREY, BLACK)
    return g


def calendars():
    g = Glyph()
    g.box(1, 2, 14, 14, WHITE, BLACK)
    g.fill(2, 3, 13, 5, RED)
    for y in range(7, 14, 2):
        for x in range(3, 13, 3):
            g.dot(x, y, NAVY)
    return g


def resources():
    # A machine with its gear.
    g = Glyph()
    g.box(1, 8, 14, 14, SILVER, BLACK)
    g.fill(3, 10, 6, 12, GREEN)
    g.box(8, 1, 13, 6, YELLOW, BLACK)
    g.fill(10, 3, 11, 4, BLACK)
    g.line(10, 7, 10, 8, BLACK)
    return g


def supply_plan():
    # Orders in a grid.
    g = Glyph()
    g.box(0, 1, 15, 14, WHITE, BLACK)
    g.fill(1, 2, 14, 3, NAVY)
    for y in (6, 9, 12):
        g.line(1, y, 14, y, SILVER)
    g.line(5, 4, 5, 13, SILVER)
    for y in (5, 8, 11):
        g.fill(7, y - 1, 12, y - 1, GREEN)
    return g


def supply_recommendations():
    # A check mark over a cross: confirm or reject.
    g = Glyph()
    g.box(0, 0, 15, 15, WHITE, GREY)
    for d in (0, 1):
        g.line(2 + d, 8, 5 + d, 12, GREEN)
        g.line(5 + d, 12, 12 + d, 3, GREEN)
    g.line(10, 10, 13, 13, MAROON)
    g.line(13, 10, 10, 13, MAROON)
    return g


def order_status(fill, mark):
    # An order sheet with the status's mark in its corner.
    g = Glyph()
    g.box(1, 0, 11, 14, WHITE, BLACK)
    for y in (3, 6, 9):
        g.line(3, y, 9, y, SILVER)
    g.box(8, 8, 15, 15, fill, BLACK)
    mark(g)
    return g


def planned():
    # A dotted outline: only planned.
    return order_status(WHITE, lambda g: [g.dot(x, 11 + (x % 2), GREY) for x in range(10, 14)])


def firm_planned():
    # A pin: planned and fixed.
    def mark(g):
        g.fill(11, 10, 12, 11, RED)
        g.line(11, 12, 11, 14, BLACK)
    return order_status(YELLOW, mark)


def confirmed():
    # A check mark.
    def mark(g):
        g.line(9, 11, 11, 13, BLACK)
        g.line(11, 13, 14, 9, BLACK)
    return order_status(LIME, mark)


def released():
    # An arrow out of the sheet.
    def mark(g):
        g.line(9, 12, 14, 12, WHITE)
        g.line(12, 10, 14, 12, WHITE)
        g.line(12, 14, 14, 12, WHITE)
    return order_status(BLUE, mark)


def check_all():
    # Ticked rows of a list.
    g = Glyph()
    g.box(1, 1, 14, 14, WHITE, BLACK)
    for y in (4, 8, 12):
        g.line(3, y, 4, y + 1, GREEN)
        g.line(4, y + 1, 7, y - 2, GREEN)
        g.line(9, y, 12, y, GREY)
    return g


def uncheck_all():
    # Crossed rows of a list.
    g = Glyph()
    g.box(1, 1, 14, 14, WHITE, BLACK)
    for y in (4, 8, 12):
        g.line(3, y - 1, 6, y + 1, RED)
        g.line(3, y + 1, 6, y - 1, RED)
        g.line(9, y, 12, y, GREY)
    return g


def tree_view():
    # A root with two branches.
    g = Glyph()
    g.box(1, 1, 5, 4, YELLOW, BLACK)
    g.line(3, 5, 3, 12, GREY)
    for y in (7, 12):
        g.line(4, y, 7, y, GREY)
        g.box(8, y - 2, 14, y + 1, WHITE, BLACK)
    return g


def add():
    g = Glyph()
    g.fill(7, 3, 8, 12, GREEN)
    g.fill(3, 7, 12, 8, GREEN)
    return g


def delete():
    g = Glyph()
    for d in (0, 1):
        g.line(3 + d, 3, 12 + d, 12, RED)
        g.line(12 + d, 3, 3 + d, 12, RED)
    return g


def constraint_type():
    # A machine held by a clamp.
    g = Glyph()
    g.box(2, 7, 13, 13, SILVER, BLACK)
    g.fill(4, 9, 11, 11, BLUE)
    g.line(1, 3, 14, 3, MAROON)
    g.line(1, 3, 1, 6, MAROON)
    g.line(14, 3, 14, 6, MAROON)
    return g


if __name__ == "__main__":
    for name, draw in [("{31C768F1-AD49-11D1-BC5D-00805F536E80}", plug_in),
                       ("{32B68601-6115-11D1-BEE9-00805F5AAA72}", calendars),
                       ("{986C5DB2-6825-11D1-BC3F-00805F536E80}", resources),
                       ("{32B68603-6115-11D1-BEE9-00805F5AAA72}", supply_plan),
                       ("{11E053DF-0ACB-11D2-B712-006008058B23}", supply_recommendations),
                       ("COVBMP_CMN_PLANNED", planned), ("COVBMP_CMN_FIRM_PLANNED", firm_planned),
                       ("COVBMP_CMN_CONFIRMED", confirmed), ("COVBMP_CMN_RELEASED", released),
                       ("COVBMP_CMN_CHECK_ALL", check_all), ("COVBMP_CMN_UNCHECK_ALL", uncheck_all),
                       ("COVBMP_CMN_TREE_VIEW", tree_view), ("COVBMP_CMN_ADD", add), ("COVBMP_CMN_DELETE", delete),
                       ("COVBMP_CMN_CONSTRAINT_TYPE", constraint_type), ("COVBMP_CLASS_CALENDAR", calendars)]:
        draw().save(name, HERE)
