"""The resource utilisation analysis plug-in's 16x16 glyphs: the plug-in, its verbs and the
Resource Utilization applet's toolbar buttons (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, NAVY, GREEN, BLUE, RED, YELLOW, GRAY, WHITE

LOAD_LINE = [("rising_bars", [GREEN] * 3), ("line", 1, 6, 14, 6, RED)]
STACKED = [("line", 1, 14, 14, 14, BLACK)] + [s for x, split, top in ((2, 10, 6), (7, 9, 3), (12, 11, 8))
                                              for s in (("box", x, top, x + 2, split, BLUE, BLACK),
                                                        ("box", x, split, x + 2, 13, YELLOW, BLACK))]
GANTT = [("box", x0, y, x1, y + 2, color, BLACK)
         for y, x0, x1, color in ((3, 1, 7, BLUE), (7, 5, 12, GREEN), (11, 9, 14, RED))]


def moved(color):
    # A bar moved to another row.
    return GANTT + [("line", 8, 1, 8, 6, color), ("line", 6, 4, 8, 6, color), ("line", 10, 4, 8, 6, color)]


GLYPHS = [
    ("{A28B9987-9981-11D1-83B4-006097B00644}", [("rising_bars", [RED, YELLOW, GREEN])]),
    ("{F30ED73F-6735-11D1-83A6-006097B00644}", LOAD_LINE),
    ("{F30ED740-6735-11D1-83A6-006097B00644}", GANTT),
    ("{1D1690FD-DD86-11D2-BCA8-0008C710586E}", [("rising_bars", [NAVY, BLUE, NAVY])]),
    ("COVBMP_CMN_TREE_VIEW", [("node_tree",)]),
    ("COVBMP_CMN_LEGEND", [("boxed_legend", (RED, GREEN, BLUE))]),
    ("COVBMP_CMN_METRICS", [("metric_fields",)]),
    ("COVBMP_CMN_SERIES_DATA", [("series_grid",)]),
    ("COVBMP_RUG_REQUEST", [("request_form",)]),
    ("COVBMP_RUG_RESOURCE_GRAPH", LOAD_LINE),
    ("COVBMP_RUG_DETAILLED_GRAPH", STACKED),
    ("COVBMP_CMN_GROUP_DAY", [("calendar_cells", 1, RED, NAVY)]),
    ("COVBMP_CMN_GROUP_WEEK", [("calendar_cells", 4, RED, NAVY)]),
    ("COVBMP_CMN_GROUP_MONTH", [("calendar_cells", 8, RED, NAVY)]),
    ("COVBMP_CMN_GROUP_YEAR", [("calendar_cells", 12, RED, NAVY)]),
    ("COVBMP_CMN_OPTIONS", [("sliders",)]),
    ("COVBMP_RUG_PLAN_REQUEST", [("request_form",)]),
    ("COVBMP_RUG_PLAN_GRAPH", GANTT),
    ("COVBMP_RUG_SUBCONTRACT", [("box", 1, 5, 8, 9, BLUE, BLACK), ("arrow", 9, 14, 7, BLACK)]),
    ("COVBMP_RUG_ALT_SITE", moved(GREEN)),
    ("COVBMP_RUG_ALT_RSC", moved(RED)),
    ("COVBMP_RUG_IBOR", GANTT + [("line", 1, 15, 14, 15, RED)]),
    ("COVBMP_CMN_COLUMN_SELECTOR", [("box", 1, 2, 14, 13, WHITE, BLACK)] + [("line", x, 2, x, 13, GRAY) for x in (5, 10)]
     + [("fill", 6, 3, 9, 12, NAVY)]),
    ("COVBMP_RUG_CAPACITY_GLOBAL", [("rising_bars", [NAVY, BLUE, NAVY])]),
    ("COVBMP_RUG_CAPACITY_RSC", [("rising_bars", [GREEN, BLUE, RED])]),
    ("COVBMP_RUG_CAPACITY_UOM", STACKED),
]
