"""The signal administration plug-in's glyphs: the plug-in and its verbs, the Signals applet's
toolbar buttons (16x16) and its 14x14 LEDs in three colours, lit and unlit, with the pause mark
(scripts/draw_glyphs.py)."""
from glyph_colours import BLACK, WHITE, GREEN

RED = (200, 0, 0)
BLUE = (0, 0, 200)
LEDS = {"RED": ((255, 40, 40), (110, 0, 0)), "YELLOW": ((255, 240, 0), (120, 110, 0)),
        "GREEN": ((40, 230, 40), (0, 90, 0))}
LED = (14, 14)


def signal(mark):
    return [("disc", 7.5, 7.5, 6, LEDS["RED"][0], BLACK), ("fill", 6, 4, 7, 5, WHITE)] + mark


def pause(color):
    return [("fill", 4, 3, 5, 10, color), ("fill", 8, 3, 9, 10, color)]


GLYPHS = [row for name, (on, off) in LEDS.items()
          for row in (("COVBMP_SAD_%s_LED_ON" % name, [("disc", 6.5, 6.5, 6, on, BLACK), ("fill", 4, 3, 5, 4, WHITE)],
                       LED),
                      ("COVBMP_SAD_%s_LED_OFF" % name, [("disc", 6.5, 6.5, 6, off, BLACK)], LED))] + [
    ("COVBMP_SAD_SMALL_PAUSE", pause(BLACK), LED),
    ("COVBMP_SAD_SMALL_PAUSE_MASK", pause(WHITE), LED),
    ("{4FC76F04-FFE3-11D1-BCAD-00805F536E80}", signal([])),
    ("{4FC76F05-FFE3-11D1-BCAD-00805F536E80}", signal([])),
    ("COVBMP_CMN_ADD", [("plus", 3, 3, 12, 12, GREEN)]),
    ("COVBMP_CMN_DELETE", [("cross", 3, 3, 12, 12, RED)]),
    ("COVBMP_SAD_EDIT_SIGNAL", signal([("line", 9, 14, 14, 9, BLUE), ("line", 10, 14, 15, 9, BLUE)])),
    ("COVBMP_SAD_RESUME", [("line", 4 + i, 2 + i, 4 + i, 13 - i, GREEN) for i in range(6)]),
    ("COVBMP_SAD_PAUSE", [("fill", 4, 2, 6, 13, BLUE), ("fill", 9, 2, 11, 13, BLUE)]),
    ("COVBMP_SAD_EVALUATE_NOW", [("disc", 7.5, 7.5, 7, WHITE, BLACK), ("line", 7, 7, 7, 3, BLACK),
                                 ("line", 7, 7, 11, 7, BLACK)]),
    ("COVBMP_SAD_STOP_ALL_BLINK", signal([("line", 1, 14, 14, 1, BLACK)])),
]
