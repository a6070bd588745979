#!/usr/bin/env python3
"""Draws the cash-flow analysis plug-in's 16x16 glyphs (the plug-in and its
Profitability verb) into this folder; the applet's toolbar glyphs are the core
and inventory analysis plug-ins'."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
GREEN = (0, 128, 0)
RED = (255, 0, 0)
BLUE = (0, 0, 255)
WHITE = (255, 255, 255)


def bars(rising):
    """Revenue and expense bars over a base line, and the balance line."""
    g = core.Glyph()
    g.box(0, 0, 15, 15, WHITE, BLACK)
    g.fill(3, 8, 4, 13, BLUE)
    g.fill(6, 10, 7, 13, RED)
    g.fill(9, 5, 10, 13, BLUE)
    g.fill(12, 9, 13, 13, RED)
    g.line(2, 11 if rising else 5, 13, 3 if rising else 9, GREEN)
    return g


if __name__ == "__main__":
    bars(True).save("{D6FF91D4-8CF9-11D1-BC46-00805F53AEEF}", HERE)
    bars(False).save("{DB86ADC0-8D0B-11D1-BC46-00805F53AEEF}", HERE)
    for name in ["COVBMP_PRF_REQUEST_INFO", "COVBMP_PRF_GRAPH"]:
        g = core.Glyph()
        if name.endswith("GRAPH"):
            g = bars(True)
        else:
            g.box(1, 1, 14, 14, WHITE, BLACK)
            for y in (4, 7, 10):
                g.line(3, y, 12, y, BLUE)
        g.save(name, HERE)
