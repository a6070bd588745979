"""The cash-flow analysis plug-in's 16x16 glyphs: the plug-in, its Profitability verb and the
applet's page buttons (scripts/draw_glyphs.py); its toolbar glyphs are the core and inventory
analysis plug-ins'."""
from glyph_colours import BLACK, GREEN, RED, BLUE, WHITE


def bars(rising):
    # Revenue and expense bars over a base line, and the balance line.
    return [("box", 0, 0, 15, 15, WHITE, BLACK), ("fill", 3, 8, 4, 13, BLUE), ("fill", 6, 10, 7, 13, RED),
            ("fill", 9, 5, 10, 13, BLUE), ("fill", 12, 9, 13, 13, RED),
            ("line", 2, 11 if rising else 5, 13, 3 if rising else 9, GREEN)]


GLYPHS = [
    ("{D6FF91D4-8CF9-11D1-BC46-00805F53AEEF}", bars(True)),
    ("{DB86ADC0-8D0B-11D1-BC46-00805F53AEEF}", bars(False)),
    ("COVBMP_PRF_REQUEST_INFO", [("box", 1, 1, 14, 14, WHITE, BLACK)] + [("line", 3, y, 12, y, BLUE) for y in (4, 7, 10)]),
    ("COVBMP_PRF_GRAPH", bars(True)),
]
