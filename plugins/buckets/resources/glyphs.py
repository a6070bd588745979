"""The buckets plug-in's 16x16 glyphs: the plug-in, its verb and the editor's toolbar buttons
(scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, GREEN, WHITE

RED = (200, 0, 0)
BLUE = (0, 0, 200)

CALENDAR = ([("box", 1, 2, 14, 14, WHITE, BLACK), ("fill", 1, 2, 14, 4, BLUE)]
            + [("dot", x, y, BLACK) for x in (4, 8, 12) for y in (7, 10, 13)])
PERIODS = [("fill", x, 6, x + 1, 13, GREEN) for x in (3, 7, 11)]

GLYPHS = [
    ("{E6422F87-E771-11D2-BC94-00805F53AEEF}", CALENDAR),
    ("{E6422F86-E771-11D2-BC94-00805F53AEEF}", CALENDAR + PERIODS),
    ("COVBMP_CMN_ADD", [("plus", 4, 5, 11, 12, GREEN)]),
    ("COVBMP_CMN_DELETE", [("fill", 4, 8, 11, 9, RED)]),
    ("COVBMP_BUCKETS_GENERATE_PERIODS", CALENDAR + PERIODS),
]
