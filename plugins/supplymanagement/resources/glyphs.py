"""The supply management plug-in's 16x16 glyphs: the plug-in and its menu verbs, named by their
GUIDs, the Supply Plan's order status buttons and the Supply Recommendations' confirm and reject
buttons, in the 16 standard colours (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, MAROON, GREEN, NAVY, GREY, SILVER, RED, LIME, YELLOW, BLUE, WHITE

CALENDARS = ([("box", 1, 2, 14, 14, WHITE, BLACK), ("fill", 2, 3, 13, 5, RED)]
             + [("dot", x, y, NAVY) for y in range(7, 14, 2) for x in range(3, 13, 3)])


def order_status(fill, mark):
    # An order sheet with the status's mark in its corner.
    return ([("box", 1, 0, 11, 14, WHITE, BLACK)] + [("line", 3, y, 9, y, SILVER) for y in (3, 6, 9)]
            + [("box", 8, 8, 15, 15, fill, BLACK)] + mark)


GLYPHS = [
    # A truck under way.
    ("{31C768F1-AD49-11D1-BC5D-00805F536E80}", [("box", 0, 4, 9, 11, SILVER, BLACK), ("box", 10, 6, 15, 11, BLUE, BLACK),
                                                ("fill", 12, 7, 14, 8, WHITE)]
     + [("box", x - 1, 11, x + 1, 13, GREY, BLACK) for x in (3, 12)]),
    ("{32B68601-6115-11D1-BEE9-00805F5AAA72}", CALENDARS),
    # A machine with its gear.
    ("{986C5DB2-6825-11D1-BC3F-00805F536E80}", [("box", 1, 8, 14, 14, SILVER, BLACK), ("fill", 3, 10, 6, 12, GREEN),
                                                ("box", 8, 1, 13, 6, YELLOW, BLACK), ("fill", 10, 3, 11, 4, BLACK),
                                                ("line", 10, 7, 10, 8, BLACK)]),
    # Orders in a grid.
    ("{32B68603-6115-11D1-BEE9-00805F5AAA72}", [("box", 0, 1, 15, 14, WHITE, BLACK), ("fill", 1, 2, 14, 3, NAVY)]
     + [("line", 1, y, 14, y, SILVER) for y in (6, 9, 12)] + [("line", 5, 4, 5, 13, SILVER)]
     + [("fill", 7, y - 1, 12, y - 1, GREEN) for y in (5, 8, 11)]),
    # A check mark over a cross: confirm or reject.
    ("{11E053DF-0ACB-11D2-B712-006008058B23}", [("box", 0, 0, 15, 15, WHITE, GREY)]
     + [s for d in (0, 1) for s in (("line", 2 + d, 8, 5 + d, 12, GREEN), ("line", 5 + d, 12, 12 + d, 3, GREEN))]
     + [("line", 10, 10, 13, 13, MAROON), ("line", 13, 10, 10, 13, MAROON)]),
    # A dotted outline: only planned.
    ("COVBMP_CMN_PLANNED", order_status(WHITE, [("dot", x, 11 + (x % 2), GREY) for x in range(10, 14)])),
    # A pin: planned and fixed.
    ("COVBMP_CMN_FIRM_PLANNED", order_status(YELLOW, [("fill", 11, 10, 12, 11, RED), ("line", 11, 12, 11, 14, BLACK)])),
    # A check mark.
    ("COVBMP_CMN_CONFIRMED", order_status(LIME, [("line", 9, 11, 11, 13, BLACK), ("line", 11, 13, 14, 9, BLACK)])),
    # An arrow out of the sheet.
    ("COVBMP_CMN_RELEASED", order_status(BLUE, [("arrow", 9, 14, 12, WHITE)])),
    # Ticked rows of a list.
    ("COVBMP_CMN_CHECK_ALL", [("box", 1, 1, 14, 14, WHITE, BLACK)]
     + [s for y in (4, 8, 12) for s in (("line", 3, y, 4, y + 1, GREEN), ("line", 4, y + 1, 7, y - 2, GREEN),
                                        ("line", 9, y, 12, y, GREY))]),
    # Crossed rows of a list.
    ("COVBMP_CMN_UNCHECK_ALL", [("box", 1, 1, 14, 14, WHITE, BLACK)]
     + [s for y in (4, 8, 12) for s in (("line", 3, y - 1, 6, y + 1, RED), ("line", 3, y + 1, 6, y - 1, RED),
                                        ("line", 9, y, 12, y, GREY))]),
    # A root with two branches.
    ("COVBMP_CMN_TREE_VIEW", [("box", 1, 1, 5, 4, YELLOW, BLACK), ("line", 3, 5, 3, 12, GREY)]
     + [s for y in (7, 12) for s in (("line", 4, y, 7, y, GREY), ("box", 8, y - 2, 14, y + 1, WHITE, BLACK))]),
    ("COVBMP_CMN_ADD", [("plus", 3, 3, 12, 12, GREEN)]),
    ("COVBMP_CMN_DELETE", [("cross", 3, 3, 12, 12, RED)]),
    # A machine held by a clamp.
    ("COVBMP_CMN_CONSTRAINT_TYPE", [("box", 2, 7, 13, 13, SILVER, BLACK), ("fill", 4, 9, 11, 11, BLUE),
                                    ("line", 1, 3, 14, 3, MAROON), ("line", 1, 3, 1, 6, MAROON),
                                    ("line", 14, 3, 14, 6, MAROON)]),
    ("COVBMP_CLASS_CALENDAR", CALENDARS),
]
