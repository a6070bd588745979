"""The Item Detail applet's 16x16 glyphs (the parameter level images and the override buttons,
the planning item group's level image), the Items applet's selector button and the allocation
applets' remove button, in the 16 standard colours (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, YELLOW, RED

# A folder with a pin.
PROJECT = [("box", 1, 4, 14, 13, YELLOW, BLACK), ("box", 1, 2, 6, 4, YELLOW, BLACK), ("box", 10, 6, 12, 8, RED, BLACK),
           ("line", 11, 9, 11, 11, BLACK)]

GLYPHS = [
    ("COVBMP_CLASS_PROJECT", PROJECT),
    ("COVBMP_CLASS_SITE", [("site",)]),
    ("COVBMP_CLASS_ITEM", [("item",)]),
    ("COVBMP_CLASS_SITE_GROUP", [("site_group",)]),
    ("COVBMP_CLASS_ITEM_GROUP", [("item_group",)]),
    ("COVBMP_CMN_TREE_VIEW", [("node_tree",)]),
    # A red cross: the link goes.
    ("COVBMP_CMN_REMOVE", [("cross", 3, 3, 12, 12, RED)]),
    ("COVBMP_CMN_PARAM_OVERRIDE_ITEM", [("item",), ("override_arrow",)]),
    ("COVBMP_CMN_PARAM_OVERRIDE_PROJECT", PROJECT + [("override_arrow",)]),
]
