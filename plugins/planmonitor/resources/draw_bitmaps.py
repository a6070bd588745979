#!/usr/bin/env python3
"""Draws the plan monitor plug-in's 16x16 glyphs (the plug-in and its four verbs)
into this folder; the filter and options glyphs are the core plug-in's."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "resources"))
import draw_bitmaps as core  # noqa: E402

BLACK = (0, 0, 0)
GREEN = (0, 128, 0)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
WHITE = (255, 255, 255)


def gauge(needle):
    """A dial with a coloured scale and its needle at the end given."""
    g = core.Glyph()
    g.box(0, 3, 15, 13, WHITE, BLACK)
    g.fill(2, 5, 5, 6, GREEN)
    g.fill(6, 5, 9, 6, YELLOW)
    g.fill(10, 5, 13, 6, RED)
    g.line(8, 12, needle[0], needle[1], BLACK)
    return g


if __name__ == "__main__":
    for name, needle in [("{D9CAD625-9F1D-11D1-B858-00805F49559B}", (11, 7)),
                         ("{D9CAD627-9F1D-11D1-B858-00805F49559B}", (4, 7)),
                         ("{D9CAD629-9F1D-11D1-B858-00805F49559B}", (8, 7)),
                         ("{D9CAD62A-9F1D-11D1-B858-00805F49559B}", (12, 8)),
                         ("{D9CAD62B-9F1D-11D1-B858-00805F49559B}", (6, 7))]:
        gauge(needle).save(name, HERE)
