#!/usr/bin/env python3
"""Draws the demo plug-in's glyphs (16x16): one per GUID of the plug-in and of
its first six verbs, and the Toolbar Test's bitmap; and the PELNO 4 picture,
as a bitmap and as a JPEG (through netpbm's pngtopnm and pnmtojpeg)."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
from draw_bitmaps import Glyph  # noqa: E402

DARK = (40, 40, 40)
PAPER = (255, 255, 240)
RED = (210, 40, 40)
GREEN = (40, 150, 60)
BLUE = (50, 90, 200)
YELLOW = (240, 200, 40)
GREY = (150, 150, 150)


def star(g):
    g.line(8, 1, 8, 14, YELLOW)
    g.line(1, 8, 14, 8, YELLOW)
    g.line(3, 3, 12, 12, RED)
    g.line(12, 3, 3, 12, RED)
    g.box(6, 6, 10, 10, YELLOW, DARK)


def window(g, color):
    g.box(1, 2, 14, 13, PAPER, DARK)
    g.fill(2, 3, 13, 4, color)


def split(g):
    window(g, BLUE)
    g.line(2, 8, 13, 8, DARK)


def letters(g):
    window(g, GREEN)
    g.line(4, 11, 6, 6, DARK)
    g.line(6, 6, 8, 11, DARK)
    g.line(10, 6, 10, 11, DARK)
    g.line(10, 6, 12, 7, DARK)


def trace(g):
    window(g, RED)
    for y in (7, 9, 11):
        g.line(3, y, 12, y, GREY)


def nested(g):
    window(g, YELLOW)
    g.box(5, 7, 12, 12, PAPER, DARK)
    g.box(8, 9, 11, 11, YELLOW, DARK)


def screen(g):
    g.box(1, 2, 14, 11, (20, 60, 30), DARK)
    g.line(3, 5, 7, 5, (90, 230, 120))
    g.line(3, 7, 10, 7, (90, 230, 120))
    g.fill(5, 12, 10, 13, GREY)


def toolbar(g):
    g.box(1, 4, 14, 11, GREY, DARK)
    for x in (3, 7, 11):
        g.box(x, 6, x + 2, 9, BLUE, DARK)


def pelno(g):
    w, h = g.width, g.height
    for y in range(h):
        shade = 60 + y * 120 // h
        g.fill(0, y, w - 1, y, (shade // 3, shade // 2, shade))
    g.box(20, 20, w - 21, h - 31, (20, 60, 30), DARK)
    for i, y in enumerate(range(32, h - 50, 14)):
        g.fill(32, y, 32 + (i * 37) % (w - 90) + 20, y + 5, (90, 230, 120))
    g.fill(w // 2 - 30, h - 28, w // 2 + 30, h - 14, GREY)


def save(name, draw, width=16, height=16):
    g = Glyph(width, height)
    draw(g)
    g.save(name, HERE)


def main():
    save("{DF6003E2-7007-11D1-9B93-00805F4955AC}", star)
    save("{2A1826C0-71A9-11D1-9B94-00805F4955AC}", split)
    save("{717C0A45-6750-11D1-9B91-00805F4955AC}", letters)
    save("{06650CF1-7569-11D1-9B94-00805F4955AC}", trace)
    save("{8E220810-6CF2-11D1-9B93-00805F4955AC}", nested)
    save("{479E5CF0-77AE-11D1-9B94-00805F4955AC}", screen)
    save("{F4521A31-77B9-11D1-9B94-00805F4955AC}", toolbar)
    save("COVBMP_DEMO_TOOLBAR_TEST", toolbar)
    save("COVBMP_DEMO_PELNO4", pelno, 320, 240)
    png = os.path.join(HERE, "COVBMP_DEMO_PELNO4.png")
    with open(os.path.join(HERE, "COVBMP_DEMO_PELNO4.jpg"), "wb") as jpeg:
        pnm = subprocess.run(["pngtopnm", png], check=True, capture_output=True).stdout
        jpeg.write(subprocess.run(["pnmtojpeg", "--quality=85"], input=pnm, check=True, capture_output=True).stdout)


if __name__ == "__main__":
    main()
