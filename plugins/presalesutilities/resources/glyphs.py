"""The presales utilities plug-in's tool glyphs (16x16, scripts/draw_glyphs.py)."""
DARK = (40, 40, 40)
PAPER = (255, 255, 240)
GREEN = (40, 150, 60)
BLUE = (50, 90, 200)
YELLOW = (240, 200, 40)
RED = (210, 40, 40)

SHEET = ([("box", 1, 1, 10, 14, PAPER, GREEN)] + [("line", 2, y, 9, y, GREEN) for y in (4, 7, 10)]
         + [("line", 5, 2, 5, 13, GREEN)])

GLYPHS = [
    ("COVBMP_PSU_TREE_VIEW", [("branch_tree", YELLOW, BLUE, DARK)]),
    ("COVBMP_PSU_STAT_VIEW", [("line", 1, 14, 14, 14, DARK), ("fill", 2, 9, 4, 13, BLUE), ("fill", 6, 5, 8, 13, GREEN),
                              ("fill", 10, 2, 12, 13, RED)]),
    ("COVBMP_PSU_EXPORT_TO_EXCEL", SHEET + [("arrow", 8, 14, 8, DARK)]),
    ("COVBMP_PSU_IMPORT_FROM_EXCEL", SHEET + [("line", 9, 8, 14, 8, DARK), ("line", 11, 6, 9, 8, DARK),
                                              ("line", 11, 10, 9, 8, DARK)]),
]
