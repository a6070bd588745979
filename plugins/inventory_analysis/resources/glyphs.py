"""The inventory analysis plug-in's 16x16 glyphs: the plug-in, its verbs, the chart kinds and
the applets' toolbar buttons (scripts/draw_glyphs.py); the toolbar buttons it shares with the
resource utilisation and delivery analyses are the drawer's shapes."""
from glyph_colours import BLACK, NAVY, GREEN, BLUE, RED, YELLOW, WHITE, TEAL

BASE = [("line", 1, 14, 14, 14, BLACK)]
AREA = BASE + [("fill", x, top, x + 1, 13, TEAL) for x, top in ((1, 9), (3, 7), (5, 8), (7, 5), (9, 6), (11, 3), (13, 4))]
LINE = BASE + [("line", 1, 11, 5, 6, RED), ("line", 5, 6, 9, 9, RED), ("line", 9, 9, 14, 3, RED)]
SIDE_BARS = BASE + [("box", x, top, x + 2, 13, color, BLACK)
                    for x, top, color in ((1, 6, BLUE), (4, 9, RED), (8, 4, BLUE), (11, 8, RED))]
USE_UP = BASE + [("line", 1, 3, 13, 13, RED), ("box", 9, 2, 13, 6, YELLOW, BLACK)]
BOXES = [("box", x, y, x + 4, y + 4, color, BLACK)
         for x, y, color in ((1, 8, YELLOW), (6, 8, YELLOW), (11, 8, YELLOW), (3, 3, NAVY), (8, 3, NAVY))]

GLYPHS = [
    ("{14A37512-70A4-11D1-BC42-00805F53AEEF}", BOXES),
    ("{7FC9B2A0-6D88-11D1-BC42-00805F53AEEF}", AREA),
    ("{E688CB81-6FDE-11D1-BC42-00805F53AEEF}", LINE),
    ("{80100FBB-209D-11D2-83D2-006097B00644}", USE_UP),
    ("{0A97BC34-C523-11D2-BCA0-0008C710586E}", SIDE_BARS),
    ("COVBMP_AREASERIES_GRAPH", AREA),
    ("COVBMP_BARSERIES_GRAPH", [("rising_bars", [BLUE] * 3)]),
    ("COVBMP_LINESERIES_GRAPH", LINE),
    ("COVBMP_SIDE_BAR_GRAPH", SIDE_BARS),
    ("COVBMP_STATSERIES_GRAPH", [("rising_bars", [GREEN] * 3), ("line", 1, 4, 14, 4, RED), ("line", 1, 8, 14, 8, BLUE)]),
    ("COVBMP_IUO_USE_UP_OPTIMIZATION_GRAPH", USE_UP),
    ("COVBMP_IUO_USE_UP_OPTIMIZATION_REQUEST", [("request_form",)]),
    ("COVBMP_CMN_TREE_VIEW", [("node_tree",)]),
    ("COVBMP_CMN_LEGEND", [("boxed_legend", (RED, GREEN, BLUE))]),
    ("COVBMP_CMN_METRICS", [("metric_fields",)]),
    ("COVBMP_CMN_SERIES_DATA", [("series_grid",)]),
    ("COVBMP_CMN_GROUP_DAY", [("calendar_cells", 1, RED, NAVY)]),
    ("COVBMP_CMN_GROUP_WEEK", [("calendar_cells", 4, RED, NAVY)]),
    ("COVBMP_CMN_GROUP_MONTH", [("calendar_cells", 8, RED, NAVY)]),
    ("COVBMP_CMN_GROUP_YEAR", [("calendar_cells", 12, RED, NAVY)]),
    # A calendar cut into periods of their own lengths.
    ("COVBMP_CMN_GROUP_USER", [("box", 1, 2, 14, 14, WHITE, BLACK), ("fill", 2, 3, 13, 4, RED),
                               ("fill", 3, 6, 7, 7, NAVY), ("fill", 9, 6, 12, 7, TEAL), ("fill", 3, 9, 4, 10, TEAL),
                               ("fill", 6, 9, 12, 10, NAVY), ("fill", 3, 12, 9, 13, TEAL)]),
    ("COVBMP_CMN_OPTIONS", [("sliders",)]),
    ("COVBMP_CMN_COLUMN_SELECTOR", [("column_pick",)]),
]
