"""The delivery analysis plug-in's 16x16 glyphs: the plug-in, its verbs and the Order Lateness
and Supply Network toolbar buttons (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, NAVY, GREEN, BLUE, RED, YELLOW, GRAY, SILVER, WHITE

AXES = [("line", 1, 1, 1, 14, BLACK), ("line", 1, 14, 14, 14, BLACK)]
BUBBLES = AXES + [("box", x - r, y - r, x + r, y + r, color, BLACK)
                  for x, y, r, color in ((4, 10, 2, GREEN), (9, 5, 3, RED), (12, 11, 1, BLUE))]
NETWORK = ([("line", 4, 4, 11, 8, BLACK), ("line", 4, 12, 11, 8, BLACK)]
           + [("box", x, y, x + 4, y + 4, YELLOW, BLACK) for x, y in ((1, 2), (1, 10), (10, 6))])

GLYPHS = [
    ("{A28B9988-9981-11D1-83B4-006097B00644}", BUBBLES),
    ("{E4690A01-6CF1-11D1-B5E7-00805F4905F0}", BUBBLES),
    ("{0F479891-98B6-11D1-B5FC-00805F4905F0}", NETWORK),
    ("COVBMP_CMN_TREE_VIEW", [("node_tree",)]),
    ("COVBMP_CMN_LEGEND", [("box", 0, 1, 15, 14, WHITE, BLACK)]
     + [s for y, color in ((4, RED), (8, GREEN), (11, BLUE))
        for s in (("fill", 2, y - 1, 4, y + 1, color), ("line", 6, y, 13, y, GRAY))]),
    ("COVBMP_CMN_METRICS", [("box", 1, 1, 14, 14, SILVER, BLACK)]
     + [s for y in (4, 8, 12) for s in (("box", 7, y - 1, 13, y + 1, WHITE, GRAY), ("line", 2, y, 5, y, BLACK))]),
    ("COVBMP_CMN_SERIES_DATA", [("box", 0, 1, 15, 14, WHITE, BLACK)] + [("line", 1, y, 14, y, GRAY) for y in (5, 9)]
     + [("line", x, 2, x, 13, GRAY) for x in (5, 10)] + [("fill", 1, 2, 14, 4, NAVY)]),
    ("COVBMP_OLG_REQUEST", [("box", 2, 0, 13, 15, WHITE, BLACK)] + [("line", 4, y, 11, y, NAVY) for y in (3, 6, 9, 12)]),
    ("COVBMP_OLG_ORDER_LATENESS_GRAPH", BUBBLES),
    ("COVBMP_OLG_EXPEDITE", [("wide_arrow", 1, 14, 8, RED), ("wide_arrow", 1, 10, 4, RED),
                             ("wide_arrow", 1, 10, 12, RED)]),
    ("COVBMP_CMN_OPTIONS", [("sliders",)]),
    ("COVBMP_CMN_COLUMN_SELECTOR", [("column_pick",)]),
    ("COVBMP_SUPN_NAVIGATION", [("wide_arrow", 8, 14, 8, NAVY), ("line", 1, 8, 6, 3, NAVY), ("line", 1, 8, 6, 13, NAVY)]),
    ("COVBMP_SUPN_SHOWHIDE_GRAPH", AXES + [("fill", 3, 3, 8, 5, GREEN), ("fill", 6, 7, 12, 9, BLUE),
                                           ("fill", 9, 11, 13, 12, RED)]),
    ("COVBMP_SUPN_NET_CONSTRAINTS", [("box", 0, 1, 15, 14, WHITE, BLACK), ("line", 1, 5, 14, 5, GRAY),
                                     ("line", 1, 9, 14, 9, GRAY), ("line", 8, 2, 8, 13, RED)]),
    ("COVBMP_SUPN_FOLLOW_NEW_LINKS", [("box", 1, 2, 5, 6, YELLOW, BLACK), ("line", 5, 4, 10, 10, BLACK),
                                      ("box", 10, 9, 14, 13, WHITE, BLACK), ("wide_arrow", 8, 14, 4, GREEN)]),
]
