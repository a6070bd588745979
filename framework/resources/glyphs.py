"""The framework's common default images (16x16): the blank menu image and the images of
plug-ins, applets, tools and floaters that bring none of their own (scripts/draw_glyphs.py)."""
from glyph_colours import SILVER, WHITE, NAVY, TEAL, GREY

DARK = (40, 40, 40)
GREEN = (0, 150, 0)
YELLOW = (255, 220, 40)

GLYPHS = [
    ("COVBMP_CMN_BLANK", []),
    # A puzzle piece.
    ("COVBMP_CMN_DEFAULT_PLUGIN_IMAGE", [("box", 1, 4, 12, 15, GREEN, DARK), ("box", 5, 0, 8, 4, GREEN, DARK),
                                         ("box", 12, 8, 15, 11, GREEN, DARK)]),
    ("COVBMP_CMN_DEFAULT_APPLET_IMAGE", [("box", 0, 1, 15, 14, WHITE, DARK), ("fill", 1, 2, 14, 4, NAVY),
                                         ("fill", 3, 7, 12, 8, SILVER), ("fill", 3, 10, 9, 11, SILVER)]),
    ("COVBMP_CMN_DEFAULT_TOOL_IMAGE", [("box", 0, 1, 15, 14, WHITE, DARK), ("fill", 1, 2, 5, 13, TEAL)]
     + [("line", 7, y, 13, y, GREY) for y in (5, 8, 11)]),
    ("COVBMP_CMN_DEFAULT_FLOATER_IMAGE", [("box", 3, 0, 15, 11, YELLOW, DARK), ("fill", 4, 1, 14, 2, NAVY),
                                          ("line", 0, 13, 10, 13, GREY), ("line", 1, 15, 12, 15, GREY)]),
]
