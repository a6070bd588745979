"""The debug plug-in's glyphs (16x16): one per GUID of the plug-in and of its verbs (Auto Tests
has none) and the tool bitmaps of its applets (scripts/draw_glyphs.py)."""
DARK = (40, 40, 40)
PAPER = (255, 255, 240)
RED = (210, 40, 40)
GREEN = (40, 150, 60)
BLUE = (50, 90, 200)
YELLOW = (240, 200, 40)
GREY = (150, 150, 150)
CARTON = (222, 180, 110)

BUG = ([("box", 5, 4, 10, 12, GREEN, DARK)]
       + [s for y in (5, 8, 11) for s in (("line", 2, y, 4, y, DARK), ("line", 11, y, 13, y, DARK))]
       + [("line", 6, 2, 7, 4, DARK), ("line", 9, 2, 8, 4, DARK)])


def grid(color):
    return ([("box", 1, 2, 14, 13, PAPER, DARK), ("fill", 2, 3, 13, 4, color)]
            + [("line", 2, y, 13, y, GREY) for y in (7, 10)] + [("line", 6, 3, 6, 12, GREY)])


def lines(color):
    return [("box", 1, 1, 14, 14, PAPER, DARK)] + [("line", 3 + (i % 3) * 2, y, 12, y, color)
                                                   for i, y in enumerate(range(3, 13, 2))]


def tree(color):
    return [("branch_tree", color, color, DARK)]


GLYPHS = [
    ("{F30AD6A7-EC35-11D2-8FD8-0008C70A56B5}", BUG),
    ("{F30AD6A8-EC35-11D2-8FD8-0008C70A56B5}", grid(BLUE)),
    ("{8286FEC0-6A2E-11D3-9001-0008C70A56B5}", tree(YELLOW)),
    ("{BF407152-EE1C-11D2-8FD8-0008C70A56B5}", lines(GREEN)),
    ("{165865A1-34A2-11D3-8FF6-0008C70A56B5}", tree(GREEN)),
    ("{0C1AB200-34BD-11D3-8FF6-0008C70A56B5}", tree(BLUE)),
    ("{E2649903-4527-11D3-8FFA-0008C70A56B5}", tree(RED)),
    ("{A62F5525-4139-11D3-9A88-0004AC9682E7}", grid(RED)),
    ("{5CF665B7-5183-11D3-9A8D-0004AC9682E7}", lines(RED)),
    ("{4C405583-CC8A-4810-B03E-291680E32DA5}", grid(YELLOW)),
    ("COVBMP_DBG_CLEAR", [("box", 3, 3, 12, 12, PAPER, DARK), ("line", 4, 4, 11, 11, RED), ("line", 11, 4, 4, 11, RED)]),
    ("COVBMP_DBG_TRACE_ENTER_EXIT", [("line", 2, 4, 13, 4, DARK), ("line", 5, 8, 13, 8, BLUE),
                                     ("line", 2, 12, 13, 12, DARK)]),
    ("COVBMP_DBG_EXPORT_TRACE", lines(GREEN) + [("arrow", 8, 14, 8, RED)]),
    ("COVBMP_DBG_DEFAULT_SERVICE_IMAGE", [("box", 3, 3, 12, 12, YELLOW, DARK), ("fill", 6, 6, 9, 9, DARK)]),
    ("COVBMP_DBG_DEFAULT_PACKAGE_IMAGE", [("box", 2, 4, 13, 13, CARTON, DARK), ("line", 2, 4, 7, 1, DARK),
                                          ("line", 13, 4, 8, 1, DARK)]),
    ("COVBMP_DBG_TEST_SUBJECT", [("box", 3, 3, 12, 12, BLUE, DARK), ("line", 6, 8, 9, 8, PAPER)]),
    ("COVBMP_DBG_TEST", [("line", 3, 8, 6, 12, GREEN), ("line", 6, 12, 13, 3, GREEN)]),
]
