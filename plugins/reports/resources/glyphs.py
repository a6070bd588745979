"""The reports plug-in's 16x16 glyphs: the plug-in and its report verbs, named by their GUIDs,
and the report previewer's toolbar buttons, in the 16 standard colours (scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, MAROON, GREEN, NAVY, TEAL, GREY, SILVER, RED, YELLOW, BLUE, WHITE


def sheet(x0=2, y0=0, x1=13, y1=15):
    return [("box", x0, y0, x1, y1, WHITE, BLACK)]


def text_lines(x0, x1, ys):
    return [("line", x0, y, x1, y, GREY) for y in ys]


def report(mark):
    return sheet() + text_lines(4, 11, (2, 4)) + mark


def magnifier(mark):
    return [("box", 1, 1, 10, 10, WHITE, BLACK)] + [("fill", 10 + i, 10 + i, 11 + i, 11 + i, MAROON)
                                                    for i in range(4)] + mark


def arrow(direction, bar):
    # A triangle pointing left (-1) or right (1), with a stop bar.
    steps = [("line", 5 + i if direction < 0 else 10 - i, 8 - i, 5 + i if direction < 0 else 10 - i, 7 + i, NAVY)
             for i in range(6)]
    if bar:
        x = 3 if direction < 0 else 12
        steps.append(("fill", x, 2, x + 1, 13, NAVY))
    return steps


def printer(mark):
    return sheet(4, 0, 11, 6) + [("box", 0, 6, 15, 12, SILVER, BLACK), ("fill", 3, 12, 12, 14, WHITE),
                                 ("frame", 3, 12, 12, 14, BLACK)] + mark


ZOOM_LINES = [("line", 3, 5, 8, 5, BLACK), ("line", 3, 6, 8, 6, BLACK)]

GLYPHS = [
    # A printed sheet coming out of a printer.
    ("{EE50FCC3-927E-11D1-BC55-00805F536E80}", sheet(4, 0, 11, 8) + text_lines(6, 9, (2, 4, 6))
     + [("box", 0, 8, 15, 13, SILVER, BLACK), ("fill", 2, 10, 13, 11, GREY), ("dot", 13, 9, GREEN)]),
    # Dispatch: schedule bars.
    ("{EE50FCC4-927E-11D1-BC55-00805F536E80}", report([("fill", 4, 7, 9, 8, BLUE), ("fill", 6, 10, 11, 11, GREEN),
                                                       ("fill", 4, 13, 7, 13, RED)])),
    ("{EE50FCC5-927E-11D1-BC55-00805F536E80}", report([("fill", x, 14 - h, x + 1, 14, NAVY)
                                                       for x, h in ((4, 3), (6, 5), (8, 4), (10, 7))])),
    ("{BEE92801-F738-11D1-BC4B-0008C710586E}", report([("line", 4, 10, 6, 12, GREEN), ("line", 6, 12, 11, 7, GREEN)])),
    ("{0D1518E1-0ACA-11D2-B75C-00805F0A9D5C}", report([("fill", 4, 6, 6, 7, MAROON), ("line", 5, 8, 5, 13, BLACK),
                                                       ("line", 5, 10, 8, 10, BLACK), ("line", 5, 13, 8, 13, BLACK),
                                                       ("fill", 9, 9, 11, 10, TEAL), ("fill", 9, 12, 11, 13, TEAL)])),
    ("{9F1A2B71-0F4E-11D2-B75C-00805F0A9D5C}", report([("fill", 4, 12, 6, 13, MAROON), ("line", 5, 7, 5, 11, BLACK),
                                                       ("fill", 8, 6, 11, 8, TEAL), ("line", 5, 7, 8, 7, BLACK)])),
    ("{A31D5B61-3EA7-11D2-BC61-0008C710586E}", report([("fill", 7, 6, 8, 10, RED), ("fill", 7, 12, 8, 13, RED)])),
    ("{10194002-D8C8-4530-9F73-6A8D06135569}", report([("fill", 4, 8, 6, 14, NAVY), ("fill", 8, 10, 10, 14, TEAL),
                                                       ("line", 4, 7, 11, 7, RED)])),
    ("{E22AF463-BEB5-4C57-A565-8145B8189989}", report([("frame", 4, 6, 11, 13, BLACK), ("line", 7, 8, 7, 10, BLACK),
                                                       ("line", 7, 10, 9, 11, BLACK), ("dot", 11, 14, RED)])),
    ("COVBMP_CMN_LIST_VIEW", [s for y in (2, 6, 10)
                              for s in (("fill", 1, y, 3, y + 2, NAVY), ("line", 5, y + 1, 14, y + 1, BLACK))]),
    ("COVBMP_RPT_ZOOM_FIT", magnifier([("frame", 3, 3, 8, 8, BLUE)])),
    ("COVBMP_RPT_ZOOM_100", magnifier([("line", 3, 3, 3, 8, BLACK), ("frame", 5, 3, 8, 8, BLACK)])),
    ("COVBMP_RPT_ZOOM_IN", magnifier([("line", 3, 5, 8, 5, BLACK), ("line", 5, 3, 5, 8, BLACK),
                                      ("line", 3, 6, 8, 6, BLACK), ("line", 6, 3, 6, 8, BLACK)])),
    ("COVBMP_RPT_ZOOM_OUT", magnifier(ZOOM_LINES)),
    ("COVBMP_RPT_FIRST", arrow(-1, True)),
    ("COVBMP_RPT_PREVIOUS", arrow(-1, False)),
    ("COVBMP_RPT_NEXT", arrow(1, False)),
    ("COVBMP_RPT_LAST", arrow(1, True)),
    ("COVBMP_RPT_PREVIEW", sheet(1, 0, 10, 13) + text_lines(3, 8, (2, 4, 6))
     + [("box", 7, 7, 12, 12, SILVER, BLACK), ("line", 12, 12, 15, 15, MAROON)]),
    ("COVBMP_RPT_CLEAR", sheet() + text_lines(4, 11, (2, 4, 6)) + [("line", 3, 8, 12, 15, RED),
                                                                    ("line", 12, 8, 3, 15, RED)]),
    ("COVBMP_RPT_PRINT", printer([("dot", 13, 8, GREEN)])),
    ("COVBMP_RPT_PRINT_SETUP", printer([("fill", 11, 1, 14, 4, YELLOW), ("frame", 11, 1, 14, 4, BLACK)])),
]
