"""The plan monitor plug-in's 16x16 glyphs, the plug-in and its four verbs
(scripts/draw_glyphs.py); the filter and options glyphs are the core plug-in's."""
from glyph_colours import BLACK, GREEN, RED, YELLOW, WHITE


def gauge(x, y):
    # A dial with a coloured scale and its needle ending at x, y.
    return [("box", 0, 3, 15, 13, WHITE, BLACK), ("fill", 2, 5, 5, 6, GREEN), ("fill", 6, 5, 9, 6, YELLOW),
            ("fill", 10, 5, 13, 6, RED), ("line", 8, 12, x, y, BLACK)]


GLYPHS = [
    ("{D9CAD625-9F1D-11D1-B858-00805F49559B}", gauge(11, 7)),
    ("{D9CAD627-9F1D-11D1-B858-00805F49559B}", gauge(4, 7)),
    ("{D9CAD629-9F1D-11D1-B858-00805F49559B}", gauge(8, 7)),
    ("{D9CAD62A-9F1D-11D1-B858-00805F49559B}", gauge(12, 8)),
    ("{D9CAD62B-9F1D-11D1-B858-00805F49559B}", gauge(6, 7)),
]
