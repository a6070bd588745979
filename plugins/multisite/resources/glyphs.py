"""The multi-site plug-in's 16x16 glyphs: the plug-in, its menu verbs and the Distribution
Networks applet's toolbar buttons (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, BLUE, GREEN, RED, GRAY

ORANGE = (255, 128, 0)
SEA = (216, 232, 244)

# Three nodes joined.
NETWORK = [("line", 3, 12, 8, 3, BLACK), ("line", 8, 3, 13, 12, BLACK), ("line", 3, 12, 13, 12, BLACK),
           ("box", 1, 10, 5, 14, BLUE, BLACK), ("box", 6, 1, 10, 5, ORANGE, BLACK), ("box", 11, 10, 15, 14, BLUE, BLACK)]
MAP_SHEET = [("box", 1, 2, 14, 13, SEA, BLACK), ("line", 2, 9, 6, 6, GREEN), ("line", 6, 6, 10, 9, GREEN),
             ("line", 10, 9, 13, 5, GREEN)]

GLYPHS = [
    ("{D5F91FC1-AC8A-11D1-BC6E-00805F53AE3F}", NETWORK),
    ("{6BD8BC72-6FFC-11D1-BC41-00805F53AE3F}", NETWORK),
    ("{86632722-1FD2-11D2-BC6A-00805F53AEEF}", NETWORK),
    ("{781B6511-2DF7-11D2-BC6C-00805F53AEEF}", MAP_SHEET),
    ("{7C8044E2-3EAA-11D2-BC6C-00805F53AEEF}", MAP_SHEET),
    ("{E7D3AD20-472B-11D2-BC6C-00805F53AEEF}", [("line", 3, 8, 12, 8, BLACK), ("line", 3, 4, 12, 4, BLACK),
                                                ("box", 1, 2, 4, 10, BLUE, BLACK), ("box", 11, 2, 14, 10, BLUE, BLACK)]),
    ("{7C8044E4-3EAA-11D2-BC6C-00805F53AEEF}", [("arrow", 3, 12, 8, RED), ("box", 0, 6, 3, 10, BLUE, BLACK),
                                                ("box", 13, 6, 15, 10, BLUE, BLACK)]),
    ("{7C8044E3-3EAA-11D2-BC6C-00805F53AEEF}", [("line", 3, 2 + k, 3 + k, 2 + k, BLACK) for k in range(9)]
     + [("line", 6, 10, 9, 14, BLACK)]),
    ("{CC40FF41-E132-11D2-BC93-00805F53AEEF}", [("box", 1, 1, 5, 5, BLUE, BLACK), ("line", 5, 5, 12, 12, BLACK),
                                                ("line", 12, 8, 12, 14, GREEN), ("line", 9, 11, 15, 11, GREEN)]),
    ("COVBMP_CMN_LEGEND", [s for y, color in ((3, BLACK), (8, BLUE), (13, GREEN))
                           for s in (("line", 1, y, 5, y, color), ("line", 1, y + 1, 5, y + 1, color),
                                     ("line", 8, y, 14, y, GRAY))]),
    ("COVBMP_CMN_TREE_VIEW", [("node_tree",)]),
    ("COVBMP_CMN_OPTIONS", [("sliders",)]),
    # The Site Detail applet's override button and the levels of its overrides.
    ("COVBMP_CMN_PARAM_OVERRIDE_SITE", [("site",), ("override_arrow",)]),
    ("COVBMP_CLASS_SITE", [("site",)]),
    ("COVBMP_CLASS_ITEM_GROUP", [("item_group",)]),
    ("COVBMP_CLASS_ITEM", [("item",)]),
    ("COVBMP_CLASS_SITE_GROUP", [("site_group",)]),
]
