#!/usr/bin/env python3
"""Draws the signal administration plug-in's glyphs into this folder: the
plug-in and its verbs, the Signals applet's toolbar buttons (16x16) and its
14x14 LEDs in three colours, lit and unlit, with the pause mark."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREEN = (0, 128, 0)
RED = (200, 0, 0)
BLUE = (0, 0, 200)
GREY = (128, 128, 128)
LEDS = {"RED": ((255, 40, 40), (110, 0, 0)), "YELLOW": ((255, 240, 0), (120, 110, 0)),
        "GREEN": ((40, 230, 40), (0, 90, 0))}


def disc(g, cx, cy, r, inside, edge):
    for y in range(g.height):
        for x in range(g.width):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= r * r:
                g.dot(x, y, edge if d > (r - 1) * (r - 1) else inside)


def led(color, lit):
    g = core.Glyph(14, 14)
    disc(g, 6.5, 6.5, 6, color, BLACK)
    if lit:
        g.fill(4, 3, 5, 4, WHITE)
    return g


def pause(color=BLACK):
    g = core.Glyph(14, 14)
    g.fill(4, 3, 5, 10, color)
    g.fill(8, 3, 9, 10, color)
    return g


def signal(mark=None):
    g = core.Glyph()
    disc(g, 7.5, 7.5, 6, LEDS["RED"][0], BLACK)
    g.fill(6, 4, 7, 5, WHITE)
    if mark:
        mark(g)
    return g


if __name__ == "__main__":
    for name, (on, off) in LEDS.items():
        led(on, True).save("COVBMP_SAD_%s_LED_ON" % name, HERE)
        led(off, False).save("COVBMP_SAD_%s_LED_OFF" % name, HERE)
    pause().save("COVBMP_SAD_SMALL_PAUSE", HERE)
    pause(WHITE).save("COVBMP_SAD_SMALL_PAUSE_MASK", HERE)
    signal().save("{4FC76F04-FFE3-11D1-BCAD-00805F536E80}", HERE)
    signal().save("{4FC76F05-FFE3-11D1-BCAD-00805F536E80}", HERE)
    add = core.Glyph()
    add.fill(7, 3, 8, 12, GREEN)
    add.fill(3, 7, 12, 8, GREEN)
    add.save("COVBMP_CMN_ADD", HERE)
    delete = core.Glyph()
    delete.line(3, 3, 12, 12, RED)
    delete.line(4, 3, 13, 12, RED)
    delete.line(12, 3, 3, 12, RED)
    delete.line(13, 3, 4, 12, RED)
    delete.save("COVBMP_CMN_DELETE", HERE)
    signal(lambda g: (g.line(9, 14, 14, 9, BLUE), g.line(10, 14, 15, 9, BLUE))).save("COVBMP_SAD_EDIT_SIGNAL", HERE)
    resume = core.Glyph()
    for i in range(6):
        resume.line(4 + i, 2 + i, 4 + i, 13 - i, GREEN)
    resume.save("COVBMP_SAD_RESUME", HERE)
    paused = core.Glyph()
    paused.fill(4, 2, 6, 13, BLUE)
    paused.fill(9, 2, 11, 13, BLUE)
    paused.save("COVBMP_SAD_PAUSE", HERE)
    now = core.Glyph()
    disc(now, 7.5, 7.5, 7, WHITE, BLACK)
    now.line(7, 7, 7, 3, BLACK)
    now.line(7, 7, 11, 7, BLACK)
    now.save("COVBMP_SAD_EVALUATE_NOW", HERE)
    stop = signal(lambda g: g.line(1, 14, 14, 1, BLACK))
    stop.save("COVBMP_SAD_STOP_ALL_BLINK", HERE)
