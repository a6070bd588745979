#!/usr/bin/env python3
"""Draws the buckets plug-in's 16x16 glyphs (the plug-in, its verb and the
editor's toolbar buttons) into this folder."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
GREEN = (0, 128, 0)
RED = (200, 0, 0)
BLUE = (0, 0, 200)
WHITE = (255, 255, 255)


def calendar(mark=None):
    g = core.Glyph()
    g.box(1, 2, 14, 14, WHITE, BLACK)
    g.fill(1, 2, 14, 4, BLUE)
    for x in (4, 8, 12):
        for y in (7, 10, 13):
            g.dot(x, y, BLACK)
    if mark:
        mark(g)
    return g


def plus(g):
    g.fill(7, 5, 8, 12, GREEN)
    g.fill(4, 8, 11, 9, GREEN)


def minus(g):
    g.fill(4, 8, 11, 9, RED)


def periods(g):
    for x in (3, 7, 11):
        g.fill(x, 6, x + 1, 13, GREEN)


if __name__ == "__main__":
    calendar().save("{E6422F87-E771-11D2-BC94-00805F53AEEF}", HERE)
    calendar(periods).save("{E6422F86-E771-11D2-BC94-00805F53AEEF}", HERE)
    add = core.Glyph()
    plus(add)
    add.save("COVBMP_CMN_ADD", HERE)
    delete = core.Glyph()
    minus(delete)
    delete.save("COVBMP_CMN_DELETE", HERE)
    calendar(periods).save("COVBMP_BUCKETS_GENERATE_PERIODS", HERE)
