"""The main window's menu glyphs (16x16), the application logo of its status bar (48x16) and
the desktop icon (48x48, in ../desktop), drawn by scripts/draw_glyphs.py."""
from glyph_colours import BLACK, GREY, SILVER, WHITE, NAVY, TEAL

DARK = (40, 40, 40)
BLUE = (40, 90, 210)
GREEN = (0, 150, 0)
RED = (210, 30, 30)
YELLOW = (255, 220, 40)
PAPER = (255, 255, 240)
BROWN = (150, 100, 40)
PALE_BLUE = (220, 230, 255)
BALLOON = (255, 255, 200)
CLEAR = (0, 0, 0, 0)


def page(x0, y0, x1, y1):
    return [("box", x0, y0, x1, y1, PAPER, DARK)] + [("line", x0 + 2, y, x1 - 2, y, SILVER)
                                                     for y in range(y0 + 3, y1 - 1, 2)]


def window(x0, y0, x1, y1, title=NAVY):
    return [("box", x0, y0, x1, y1, WHITE, DARK), ("fill", x0 + 1, y0 + 1, x1 - 1, y0 + 2, title)]


CIRCULAR_ARROW = [("line", 4, 3, 11, 3, GREEN), ("line", 12, 4, 12, 10, GREEN), ("line", 11, 11, 4, 11, GREEN),
                  ("line", 3, 10, 3, 6, GREEN), ("line", 1, 8, 3, 6, GREEN), ("line", 5, 8, 3, 6, GREEN)]


def star(cx, cy, color):
    return [("line", cx - 3, cy, cx + 3, cy, color), ("line", cx, cy - 3, cx, cy + 3, color),
            ("line", cx - 2, cy - 2, cx + 2, cy + 2, color), ("line", cx - 2, cy + 2, cx + 2, cy - 2, color)]


# A 3x5 pixel font for the logo's letters.
LETTERS = {
    "F": ["###", "#..", "##.", "#..", "#.."],
    "Q": [".#.", "#.#", "#.#", "#.#", ".##"],
}
# "FQ" on a blue plate with a supply arrow.
LOGO = ([("box", 0, 0, 47, 15, NAVY, DARK)]
        + [("fill", 4 + i * 10 + 2 * x, 3 + 2 * y, 5 + i * 10 + 2 * x, 4 + 2 * y, WHITE)
           for i, letter in enumerate("FQ") for y, row in enumerate(LETTERS[letter])
           for x, mark in enumerate(row) if mark == "#"]
        + [("line", 27, 7 + d, 43, 7 + d, YELLOW) for d in (0, 1)]
        + [("line", 40, 4, 44, 8, YELLOW), ("line", 40, 11, 44, 7, YELLOW), ("fill", 27, 11, 31, 12, GREEN),
           ("fill", 33, 11, 37, 12, GREEN)])

GLYPHS = [
    # The desktop entry's icon: the logo on a square plate.
    ("../desktop/fennmoor-quorvin", [("box", 0, 0, 47, 47, NAVY, DARK), ("paste", "COVBMP_APPLICATION_LOGO", 0, 16)],
     (48, 48)),
    ("COVBMP_CMN_DOCUMENTS", page(5, 0, 14, 11) + page(1, 4, 10, 15)),
    ("COVBMP_CMN_DOCK", window(0, 0, 15, 15) + [("fill", 1, 3, 5, 14, SILVER), ("arrow", 13, 7, 9, BLUE),
                                                ("line", 7, 9, 9, 7, BLUE), ("line", 7, 9, 9, 11, BLUE)]),
    ("COVBMP_CMN_UNDOCK", window(0, 4, 10, 15) + window(6, 0, 15, 9, TEAL)),
    ("COVBMP_CMN_REFRESH_DOC", page(2, 1, 13, 14) + CIRCULAR_ARROW),
    ("COVBMP_CMN_REFRESH_ALL_DOC", page(4, 0, 15, 11) + page(0, 4, 11, 15) + CIRCULAR_ARROW),
    # Two disks.
    ("COVBMP_CMN_COMMITALLDATA", [s for x, y in ((5, 0), (0, 5))
                                  for s in (("box", x, y, x + 10, y + 10, NAVY, BLACK),
                                            ("fill", x + 2, y + 1, x + 8, y + 4, WHITE),
                                            ("fill", x + 3, y + 7, x + 7, y + 10, SILVER))]),
    ("COVBMP_CMN_CUT", [("line", 4, 0, 9, 9, GREY), ("line", 11, 0, 6, 9, GREY)]
     + [("frame", cx - 2, 10, cx + 2, 14, RED) for cx in (4, 11)]),
    ("COVBMP_CMN_COPY", page(0, 0, 9, 11) + page(6, 4, 15, 15)),
    ("COVBMP_CMN_PASTE", [("box", 1, 2, 11, 15, BROWN, BLACK), ("box", 4, 0, 8, 3, SILVER, BLACK)] + page(6, 6, 15, 15)),
    ("COVBMP_CMN_VIEWS", window(0, 0, 15, 15) + [("line", 8, 3, 8, 14, DARK), ("line", 1, 9, 15, 9, DARK)]),
    ("COVBMP_CMN_STATUSBAR", window(0, 0, 15, 15) + [("fill", 1, 12, 14, 14, SILVER), ("line", 9, 12, 9, 14, GREY)]),
    ("COVBMP_CMN_EXPLORERBAR", window(0, 0, 15, 15) + [("fill", 1, 3, 5, 14, PALE_BLUE)]
     + [("line", 2, y, 4, y, BLUE) for y in (5, 8, 11)]),
    ("COVBMP_CMN_FULLSCREEN", [("box", 2, 2, 13, 13, WHITE, DARK)]
     + [s for x, y, dx, dy in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1))
        for s in (("line", x, y, x + 4 * dx, y, BLUE), ("line", x, y, x, y + 4 * dy, BLUE))]),
    ("COVBMP_CMN_ADD_VIEW", window(0, 0, 12, 12) + [("fill", 11, 7, 15, 9, GREEN), ("fill", 12, 6, 14, 10, GREEN),
                                                    ("line", 13, 4, 13, 12, GREEN), ("line", 9, 8, 15, 8, GREEN)]),
    ("COVBMP_CMN_DELETE_VIEW", window(0, 0, 12, 12) + [("cross", 8, 8, 14, 14, RED)]),
    ("COVBMP_CMN_BRINGTOTOP", window(0, 5, 10, 15, GREY) + window(5, 0, 15, 10)
     + [("line", 10, 4, 10, 9, GREEN), ("line", 8, 6, 10, 4, GREEN), ("line", 12, 6, 10, 4, GREEN)]),
    ("COVBMP_CMN_ADDTOFAV", [("box", 0, 2, 11, 15, YELLOW, BROWN)] + star(6, 9, RED)
     + [("line", 13, 0, 13, 6, GREEN), ("line", 10, 3, 15, 3, GREEN)]),
    ("COVBMP_CMN_MANAGEFAV", [("box", 0, 2, 14, 15, YELLOW, BROWN), ("fill", 1, 3, 6, 4, BROWN)] + star(8, 9, RED)),
    # A spanner.
    ("COVBMP_CMN_TOOLS", [("line", 3 + d, 12, 10 + d, 5, GREY) for d in (0, 1)]
     + [("frame", 9, 1, 14, 6, DARK), ("fill", 11, 1, 12, 3, CLEAR), ("frame", 1, 11, 4, 14, DARK)]),
    ("COVBMP_CMN_HELP", [("box", 2, 0, 13, 15, BLUE, NAVY), ("line", 4, 1, 4, 14, WHITE), ("line", 7, 4, 10, 4, YELLOW),
                         ("line", 10, 4, 10, 7, YELLOW), ("line", 10, 7, 8, 8, YELLOW), ("line", 8, 8, 8, 10, YELLOW),
                         ("dot", 8, 12, YELLOW)]),
    # A speech balloon.
    ("COVBMP_CMN_HINT", [("box", 0, 1, 15, 10, BALLOON, DARK), ("line", 4, 11, 4, 14, DARK), ("line", 4, 14, 8, 10, DARK)]
     + [("dot", x, 5, DARK) for x in (4, 7, 10)]),
    # A light bulb.
    ("COVBMP_CMN_TIPS", [("box", 4, 1, 11, 9, YELLOW, BROWN), ("fill", 6, 10, 9, 11, YELLOW),
                         ("box", 5, 12, 10, 14, SILVER, DARK), ("line", 7, 15, 8, 15, DARK)]),
    ("COVBMP_CMN_ABOUT", [("box", 2, 2, 13, 13, BLUE, NAVY), ("fill", 7, 4, 8, 5, WHITE), ("fill", 7, 7, 8, 11, WHITE),
                          ("fill", 6, 7, 6, 7, WHITE), ("fill", 6, 11, 9, 11, WHITE)]),
    ("COVBMP_APPLICATION_LOGO", LOGO, (48, 16)),
]
