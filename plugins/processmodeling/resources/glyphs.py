"""The process modelling plug-in's 16x16 glyphs: the plug-in, its verbs and the Sourcing
Processes applet's toolbar buttons (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, NAVY, GREEN, BLUE, RED, SILVER

# Four squares in a diamond.
STEPS = [("line", 3, 8, 8, 3, BLACK), ("line", 3, 8, 8, 13, BLACK), ("line", 8, 3, 12, 8, BLACK),
         ("line", 8, 13, 12, 8, BLACK), ("box", 1, 6, 5, 10, GREEN, BLACK), ("box", 6, 1, 10, 5, BLUE, BLACK),
         ("box", 6, 11, 10, 15, BLUE, BLACK), ("box", 11, 6, 15, 10, RED, BLACK)]

GLYPHS = [
    ("{B2D24241-AC88-11D1-BC53-00805F53AEEF}", STEPS),
    ("{75B666C2-8E81-11D1-BC57-00805F53AE3F}", STEPS),
    ("{75B666C1-8E81-11D1-BC57-00805F53AE3F}", [("gear", 8, 8, NAVY)]),
    ("{75B666C3-8E81-11D1-BC57-00805F53AE3F}", [("gear", 8, 8, GREEN)]),
    ("COVBMP_CMN_TREE_VIEW", [("node_tree",)]),
    ("COVBMP_CMN_OPTIONS", [("sliders",)]),
    # A second operation drawn from the first.
    ("COVBMP_CMN_SPECIALIZE_OP", [("box", 1, 1, 8, 8, SILVER, BLACK), ("box", 7, 7, 14, 14, BLUE, BLACK),
                                  ("line", 5, 9, 5, 12, BLACK), ("line", 5, 12, 6, 12, BLACK)]),
    # An arrow back to the standard operation.
    ("COVBMP_CMN_REVERT_BACK_OP", [("box", 1, 1, 8, 8, SILVER, BLACK), ("line", 14, 12, 5, 12, GREEN),
                                   ("line", 5, 12, 5, 9, GREEN), ("line", 4, 10, 6, 10, GREEN),
                                   ("line", 3, 11, 7, 11, GREEN)]),
]
