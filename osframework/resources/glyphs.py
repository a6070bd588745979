"""The data applets' common toolbar glyphs (16x16): the column selector, select-all-records,
and the data browser's grid and entry-form views (scripts/draw_glyphs.py)."""
from glyph_colours import SILVER, WHITE, NAVY

DARK = (40, 40, 40)
GREEN = (0, 150, 0)
HIGHLIGHT = (60, 110, 220)
PICKED = (200, 220, 255)

GLYPHS = [
    # A grid with one column picked and a check mark.
    ("COVBMP_CMN_COLUMN_SELECTOR", [("box", 0, 0, 12, 12, WHITE, DARK), ("fill", 1, 1, 11, 2, NAVY)]
     + [("line", x, 3, x, 11, SILVER) for x in (4, 8)] + [("fill", 5, 3, 7, 11, PICKED), ("check", 9, 12, GREEN)]),
    # Every row of a grid highlighted.
    ("COVBMP_CMN_SELECT_ALL_RECORDS", [("box", 0, 0, 15, 15, WHITE, DARK), ("fill", 1, 1, 14, 2, NAVY)]
     + [("fill", 2, y, 13, y + 1, HIGHLIGHT) for y in (4, 7, 10, 13)]),
    # A table of cells.
    ("COVBMP_OSAPP_GRID_VIEW", [("box", 0, 1, 15, 14, WHITE, DARK), ("fill", 1, 2, 14, 4, NAVY)]
     + [("line", 1, y, 14, y, SILVER) for y in (7, 10)] + [("line", x, 5, x, 13, SILVER) for x in (5, 10)]),
    # Labels beside their entry boxes.
    ("COVBMP_OSAPP_LIST_VIEW", [s for y in (2, 7, 12)
                                for s in (("fill", 1, y, 4, y + 1, NAVY), ("box", 6, y - 1, 15, y + 2, WHITE, DARK))]),
]
