#!/usr/bin/env python3
"""Draws the main window's menu glyphs (16x16) and the application logo of its
status bar (48x16) into this folder, and the desktop icon (48x48) into ../desktop."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "plugins", "core", "resources"))
from draw_bitmaps import Glyph  # noqa: E402

BLACK = (0, 0, 0)
DARK = (40, 40, 40)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
WHITE = (255, 255, 255)
NAVY = (0, 0, 128)
BLUE = (40, 90, 210)
TEAL = (0, 128, 128)
GREEN = (0, 150, 0)
RED = (210, 30, 30)
YELLOW = (255, 220, 40)
PAPER = (255, 255, 240)
BROWN = (150, 100, 40)


def page(g, x0, y0, x1, y1):
    g.box(x0, y0, x1, y1, PAPER, DARK)
    for y in range(y0 + 3, y1 - 1, 2):
        g.line(x0 + 2, y, x1 - 2, y, SILVER)


def window(g, x0, y0, x1, y1, title=NAVY):
    g.box(x0, y0, x1, y1, WHITE, DARK)
    g.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 2, title)


def arrow_right(g, x0, x1, y, color):
    g.line(x0, y, x1, y, color)
    g.line(x1 - 2, y - 2, x1, y, color)
    g.line(x1 - 2, y + 2, x1, y, color)


def circular_arrow(g, color):
    g.line(4, 3, 11, 3, color)
    g.line(12, 4, 12, 10, color)
    g.line(11, 11, 4, 11, color)
    g.line(3, 10, 3, 6, color)
    g.line(1, 8, 3, 6, color)
    g.line(5, 8, 3, 6, color)


def star(g, cx, cy, color):
    g.line(cx - 3, cy, cx + 3, cy, color)
    g.line(cx, cy - 3, cx, cy + 3, color)
    g.line(cx - 2, cy - 2, cx + 2, cy + 2, color)
    g.line(cx - 2, cy + 2, cx + 2, cy - 2, color)


def documents():
    g = Glyph()
    page(g, 5, 0, 14, 11)
    page(g, 1, 4, 10, 15)
    return g


def dock():
    g = Glyph()
    window(g, 0, 0, 15, 15)
    g.fill(1, 3, 5, 14, SILVER)
    arrow_right(g, 13, 7, 9, BLUE)
    g.line(7, 9, 9, 7, BLUE)
    g.line(7, 9, 9, 11, BLUE)
    return g


def undock():
    g = Glyph()
    window(g, 0, 4, 10, 15)
    window(g, 6, 0, 15, 9, TEAL)
    return g


def refresh_doc():
    g = Glyph()
    page(g, 2, 1, 13, 14)
    circular_arrow(g, GREEN)
    return g


def refresh_all_doc():
    g = Glyph()
    page(g, 4, 0, 15, 11)
    page(g, 0, 4, 11, 15)
    circular_arrow(g, GREEN)
    return g


def commit_all_data():
    # Two disks.
    g = Glyph()
    for x, y in ((5, 0), (0, 5)):
        g.box(x, y, x + 10, y + 10, NAVY, BLACK)
        g.fill(x + 2, y + 1, x + 8, y + 4, WHITE)
        g.fill(x + 3, y + 7, x + 7, y + 10, SILVER)
    return g


def cut():
    g = Glyph()
    g.line(4, 0, 9, 9, GREY)
    g.line(11, 0, 6, 9, GREY)
    for cx in (4, 11):
        g.frame(cx - 2, 10, cx + 2, 14, RED)
    return g


def copy():
    g = Glyph()
    page(g, 0, 0, 9, 11)
    page(g, 6, 4, 15, 15)
    return g


def paste():
    g = Glyph()
    g.box(1, 2, 11, 15, BROWN, BLACK)
    g.box(4, 0, 8, 3, SILVER, BLACK)
    page(g, 6, 6, 15, 15)
    return g


def views():
    g = Glyph()
    window(g, 0, 0, 15, 15)
    g.line(8, 3, 8, 14, DARK)
    g.line(1, 9, 15, 9, DARK)
    return g


def status_bar():
    g = Glyph()
    window(g, 0, 0, 15, 15)
    g.fill(1, 12, 14, 14, SILVER)
    g.line(9, 12, 9, 14, GREY)
    return g


def explorer_bar():
    g = Glyph()
    window(g, 0, 0, 15, 15)
    g.fill(1, 3, 5, 14, (220, 230, 255))
    for y in (5, 8, 11):
        g.line(2, y, 4, y, BLUE)
    return g


def full_screen():
    g = Glyph()
    g.box(2, 2, 13, 13, WHITE, DARK)
    for x, y, dx, dy in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        g.line(x, y, x + 4 * dx, y, BLUE)
        g.line(x, y, x, y + 4 * dy, BLUE)
    return g


def add_view():
    g = Glyph()
    window(g, 0, 0, 12, 12)
    g.fill(11, 7, 15, 9, GREEN)
    g.fill(12, 6, 14, 10, GREEN)
    g.line(13, 4, 13, 12, GREEN)
    g.line(9, 8, 15, 8, GREEN)
    return g


def delete_view():
    g = Glyph()
    window(g, 0, 0, 12, 12)
    for d in (0, 1):
        g.line(8 + d, 8, 14 + d, 14, RED)
        g.line(14 + d, 8, 8 + d, 14, RED)
    return g


def bring_to_top():
    g = Glyph()
    window(g, 0, 5, 10, 15, GREY)
    window(g, 5, 0, 15, 10)
    g.line(10, 4, 10, 9, GREEN)
    g.line(8, 6, 10, 4, GREEN)
    g.line(12, 6, 10, 4, GREEN)
    return g


def add_to_favorites():
    g = Glyph()
    g.box(0, 2, 11, 15, YELLOW, BROWN)
    star(g, 6, 9, RED)
    g.line(13, 0, 13, 6, GREEN)
    g.line(10, 3, 15, 3, GREEN)
    return g


def manage_favorites():
    g = Glyph()
    g.box(0, 2, 14, 15, YELLOW, BROWN)
    g.fill(1, 3, 6, 4, BROWN)
    star(g, 8, 9, RED)
    return g


def tools():
    # A spanner.
    g = Glyph()
    for d in (0, 1):
        g.line(3 + d, 12, 10 + d, 5, GREY)
    g.frame(9, 1, 14, 6, DARK)
    g.fill(11, 1, 12, 3, (0, 0, 0, 0))
    g.frame(1, 11, 4, 14, DARK)
    return g


def help_book():
    g = Glyph()
    g.box(2, 0, 13, 15, BLUE, NAVY)
    g.line(4, 1, 4, 14, WHITE)
    g.line(7, 4, 10, 4, YELLOW)
    g.line(10, 4, 10, 7, YELLOW)
    g.line(10, 7, 8, 8, YELLOW)
    g.line(8, 8, 8, 10, YELLOW)
    g.dot(8, 12, YELLOW)
    return g


def hint():
    # A speech balloon.
    g = Glyph()
    g.box(0, 1, 15, 10, (255, 255, 200), DARK)
    g.line(4, 11, 4, 14, DARK)
    g.line(4, 14, 8, 10, DARK)
    for x in (4, 7, 10):
        g.dot(x, 5, DARK)
    return g


def tips():
    # A light bulb.
    g = Glyph()
    g.box(4, 1, 11, 9, YELLOW, BROWN)
    g.fill(6, 10, 9, 11, YELLOW)
    g.box(5, 12, 10, 14, SILVER, DARK)
    g.line(7, 15, 8, 15, DARK)
    return g


def about():
    g = Glyph()
    g.box(2, 2, 13, 13, BLUE, NAVY)
    g.fill(7, 4, 8, 5, WHITE)
    g.fill(7, 7, 8, 11, WHITE)
    g.fill(6, 7, 6, 7, WHITE)
    g.fill(6, 11, 9, 11, WHITE)
    return g


# A 3x5 pixel font for the logo's letters.
LETTERS = {
    "F": ["###", "#..", "##.", "#..", "#.."],
    "Q": [".#.", "#.#", "#.#", "#.#", ".##"],
}


def logo():
    # "FQ" on a blue plate with a supply arrow.
    g = Glyph(48, 16)
    g.box(0, 0, 47, 15, NAVY, DARK)
    for i, letter in enumerate("FQ"):
        for y, row in enumerate(LETTERS[letter]):
            for x, mark in enumerate(row):
                if mark == "#":
                    g.fill(4 + i * 10 + 2 * x, 3 + 2 * y, 5 + i * 10 + 2 * x, 4 + 2 * y, WHITE)
    for d in (0, 1):
        g.line(27, 7 + d, 43, 7 + d, YELLOW)
    g.line(40, 4, 44, 8, YELLOW)
    g.line(40, 11, 44, 7, YELLOW)
    g.fill(27, 11, 31, 12, GREEN)
    g.fill(33, 11, 37, 12, GREEN)
    return g


def icon():
    # The desktop entry's icon: the logo on a square plate.
    g = Glyph(48, 48)
    g.box(0, 0, 47, 47, NAVY, DARK)
    plate = logo()
    for y in range(plate.height):
        for x in range(plate.width):
            g.pixels[16 + y][x] = plate.pixels[y][x]
    return g


if __name__ == "__main__":
    icon().save("fennmoor-quorvin", os.path.join(HERE, "..", "desktop"))
    for name, draw in [("COVBMP_CMN_DOCUMENTS", documents), ("COVBMP_CMN_DOCK", dock),
                       ("COVBMP_CMN_UNDOCK", undock), ("COVBMP_CMN_REFRESH_DOC", refresh_doc),
                       ("COVBMP_CMN_REFRESH_ALL_DOC", refresh_all_doc),
                       ("COVBMP_CMN_COMMITALLDATA", commit_all_data), ("COVBMP_CMN_CUT", cut),
                       ("COVBMP_CMN_COPY", copy), ("COVBMP_CMN_PASTE", paste), ("COVBMP_CMN_VIEWS", views),
                       ("COVBMP_CMN_STATUSBAR", status_bar), ("COVBMP_CMN_EXPLORERBAR", explorer_bar),
                       ("COVBMP_CMN_FULLSCREEN", full_screen), ("COVBMP_CMN_ADD_VIEW", add_view),
                       ("COVBMP_CMN_DELETE_VIEW", delete_view), ("COVBMP_CMN_BRINGTOTOP", bring_to_top),
                       ("COVBMP_CMN_ADDTOFAV", add_to_favorites), ("COVBMP_CMN_MANAGEFAV", manage_favorites),
                       ("COVBMP_CMN_TOOLS", tools), ("COVBMP_CMN_HELP", help_book), ("COVBMP_CMN_HINT", hint),
                       ("COVBMP_CMN_TIPS", tips), ("COVBMP_CMN_ABOUT", about),
                       ("COVBMP_APPLICATION_LOGO", logo)]:
        draw().save(name, HERE)
