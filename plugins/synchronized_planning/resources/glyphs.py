"""The synchronized planning plug-in's 16x16 glyphs, in the 16 standard colours: the plug-in's
and its three menu verbs' (named by their GUIDs), the last requirements run's button and the
master plan's toolbar buttons (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, NAVY, TEAL, GREEN, LIME, YELLOW, WHITE, RED, GRAY


def cog(cx, cy, color):
    # A small cog: a ring with four teeth.
    return ([("dot", cx + x, cy + y, color) for x, y in ((0, -3), (0, 3), (-3, 0), (3, 0))]
            + [("box", cx - 2, cy - 2, cx + 2, cy + 2, color, BLACK), ("dot", cx, cy, WHITE)])


def group(columns):
    # A calendar page split into the bucket's columns.
    step = 13 // columns
    return ([("box", 1, 2, 14, 14, WHITE, BLACK), ("box", 1, 2, 14, 4, RED, BLACK)]
            + [("line", 1 + k * step, 5, 1 + k * step, 13, GRAY) for k in range(1, columns)])


GLYPHS = [
    # Two linked cogs: the engines in step.
    ("{F4AB298B-7305-11D1-B6F5-006008058B23}", cog(5, 5, TEAL) + cog(10, 10, NAVY)),
    # A grid with a highlighted row.
    ("{F4AB298D-7305-11D1-B6F5-006008058B23}", [("box", 1, 2, 14, 13, WHITE, BLACK)]
     + [("line", 1, y, 14, y, GRAY) for y in (5, 8, 11)]
     + [("line", 5, 2, 5, 13, GRAY), ("box", 6, 6, 13, 7, YELLOW, YELLOW)]),
    # A bill of material's levels with a cog.
    ("{F4AB298E-7305-11D1-B6F5-006008058B23}", [("box", 5, 1, 10, 4, YELLOW, BLACK), ("line", 7, 5, 7, 7, BLACK),
                                                ("line", 3, 7, 12, 7, BLACK), ("box", 1, 8, 5, 11, YELLOW, BLACK),
                                                ("box", 10, 8, 14, 11, YELLOW, BLACK)] + cog(8, 12, RED)),
    # Bars on a time line with a cog.
    ("{76F9C1D1-9BE5-11D1-BC57-00805F536E80}", [("line", 1, 14, 14, 14, BLACK), ("box", 1, 2, 8, 4, LIME, BLACK),
                                                ("box", 4, 6, 12, 8, GREEN, BLACK)] + cog(11, 11, NAVY)),
    # A page of counts with an "i".
    ("COVBMP_LAST_MRP_RUN_INFO", [("box", 2, 1, 12, 14, WHITE, BLACK)] + [("line", 4, y, 10, y, GRAY) for y in (4, 7, 10)]
     + [("box", 9, 9, 14, 14, NAVY, NAVY), ("dot", 11, 10, WHITE), ("line", 11, 12, 11, 13, WHITE)]),
    ("COVBMP_CMN_TREE_VIEW", [("branch_tree", YELLOW, WHITE, BLACK)]),
    # A panel of lines.
    ("COVBMP_CMN_LIST_VIEW", [("box", 1, 2, 14, 13, WHITE, BLACK)] + [("line", 3, y, 12, y, NAVY) for y in (5, 8, 11)]),
    ("COVBMP_CMN_GROUP_DAY", group(7)),
    ("COVBMP_CMN_GROUP_WEEK", group(4)),
    ("COVBMP_CMN_GROUP_MONTH", group(3)),
    ("COVBMP_CMN_GROUP_YEAR", group(1)),
    # A bucket column with a pencil.
    ("COVBMP_CMN_MODIFY_BUCKET", [("box", 2, 1, 8, 14, WHITE, BLACK), ("box", 3, 8, 7, 13, LIME, LIME)]
     + [s for k in range(6) for s in (("dot", 9 + k // 2 + 1, 12 - k, YELLOW), ("dot", 10 + k // 2 + 1, 12 - k, BLACK))]),
]
