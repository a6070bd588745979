"""The demo plug-in's glyphs (16x16): one per GUID of the plug-in and of its first six verbs,
and the Toolbar Test's bitmap; and the PELNO 4 picture (320x240), as a bitmap and as a JPEG
(scripts/draw_glyphs.py)."""
DARK = (40, 40, 40)
PAPER = (255, 255, 240)
RED = (210, 40, 40)
GREEN = (40, 150, 60)
BLUE = (50, 90, 200)
YELLOW = (240, 200, 40)
GREY = (150, 150, 150)
SCREEN = (20, 60, 30)
PHOSPHOR = (90, 230, 120)


def window(color):
    return [("box", 1, 2, 14, 13, PAPER, DARK), ("fill", 2, 3, 13, 4, color)]


TOOLBAR = [("box", 1, 4, 14, 11, GREY, DARK)] + [("box", x, 6, x + 2, 9, BLUE, DARK) for x in (3, 7, 11)]


def pelno(w, h):
    # A screen on a darkening background, with lines of text and its stand.
    return ([("fill", 0, y, w - 1, y, ((60 + y * 120 // h) // 3, (60 + y * 120 // h) // 2, 60 + y * 120 // h))
             for y in range(h)]
            + [("box", 20, 20, w - 21, h - 31, SCREEN, DARK)]
            + [("fill", 32, y, 32 + (i * 37) % (w - 90) + 20, y + 5, PHOSPHOR)
               for i, y in enumerate(range(32, h - 50, 14))]
            + [("fill", w // 2 - 30, h - 28, w // 2 + 30, h - 14, GREY)])


GLYPHS = [
    ("{DF6003E2-7007-11D1-9B93-00805F4955AC}", [("line", 8, 1, 8, 14, YELLOW), ("line", 1, 8, 14, 8, YELLOW),
                                                ("line", 3, 3, 12, 12, RED), ("line", 12, 3, 3, 12, RED),
                                                ("box", 6, 6, 10, 10, YELLOW, DARK)]),
    ("{2A1826C0-71A9-11D1-9B94-00805F4955AC}", window(BLUE) + [("line", 2, 8, 13, 8, DARK)]),
    ("{717C0A45-6750-11D1-9B91-00805F4955AC}", window(GREEN) + [("line", 4, 11, 6, 6, DARK), ("line", 6, 6, 8, 11, DARK),
                                                                ("line", 10, 6, 10, 11, DARK),
                                                                ("line", 10, 6, 12, 7, DARK)]),
    ("{06650CF1-7569-11D1-9B94-00805F4955AC}", window(RED) + [("line", 3, y, 12, y, GREY) for y in (7, 9, 11)]),
    ("{8E220810-6CF2-11D1-9B93-00805F4955AC}", window(YELLOW) + [("box", 5, 7, 12, 12, PAPER, DARK),
                                                                 ("box", 8, 9, 11, 11, YELLOW, DARK)]),
    ("{479E5CF0-77AE-11D1-9B94-00805F4955AC}", [("box", 1, 2, 14, 11, SCREEN, DARK), ("line", 3, 5, 7, 5, PHOSPHOR),
                                                ("line", 3, 7, 10, 7, PHOSPHOR), ("fill", 5, 12, 10, 13, GREY)]),
    ("{F4521A31-77B9-11D1-9B94-00805F4955AC}", TOOLBAR),
    ("COVBMP_DEMO_TOOLBAR_TEST", TOOLBAR),
    ("COVBMP_DEMO_PELNO4", pelno(320, 240), (320, 240)),
]
JPEGS = {"COVBMP_DEMO_PELNO4": 85}
