"""The core plug-in's glyphs (16x16): the selectors' class glyphs and their filter buttons.
Drawn by scripts/draw_glyphs.py; the site, item and their groups are its shapes."""
DARK = (40, 40, 40)
ROOF = (150, 40, 30)
WINDOW = (255, 236, 140)
CARTON = (222, 180, 110)
CARTON_EDGE = (130, 90, 40)
BLUE = (60, 110, 200)
GREEN = (40, 160, 60)
RED = (210, 40, 40)
GREY = (150, 150, 150)
SKIN = (240, 200, 160)


def funnel(color):
    return ([("line", 1 + row, 2 + row, 12 - row, 2 + row, color) for row in range(6)]
            + [("fill", 6, 8, 7, 13, color), ("frame", 1, 1, 12, 1, DARK)])


def truck(x, y, color):
    return [("box", x, y, x + 8, y + 5, color, DARK), ("box", x + 9, y + 2, x + 12, y + 5, GREY, DARK),
            ("fill", x + 2, y + 6, x + 3, y + 7, DARK), ("fill", x + 9, y + 6, x + 10, y + 7, DARK)]


def person(x, color):
    return [("box", x + 2, 1, x + 6, 5, SKIN, DARK), ("box", x, 7, x + 8, 14, color, DARK)]


WAREHOUSE = ([("line", 7 - row - 1, row + 1, 8 + row, row + 1, ROOF) for row in range(6)]
             + [("box", 1, 7, 14, 15, GREY, DARK), ("box", 4, 10, 11, 15, CARTON, CARTON_EDGE),
                ("line", 4, 12, 11, 12, CARTON_EDGE)])

GLYPHS = [
    ("COVBMP_CLASS_SITE_GROUP", [("site_group",)]),
    ("COVBMP_CLASS_SITE", [("site",)]),
    ("COVBMP_CLASS_ITEM", [("item",)]),
    ("COVBMP_CLASS_ITEM_FAMILY", [("carton", 0, 8, 8, 7), ("carton", 8, 8, 8, 7), ("carton", 4, 1, 8, 7)]),
    ("COVBMP_CLASS_WAREHOUSE", WAREHOUSE),
    ("COVBMP_CLASS_BUYER_PLANNER", [("box", 5, 1, 10, 6, SKIN, DARK), ("box", 2, 8, 13, 15, BLUE, DARK),
                                    ("line", 7, 8, 7, 12, WINDOW), ("line", 8, 8, 8, 12, WINDOW)]),
    ("COVBMP_CLASS_ITEM_GROUP", [("item_group",)]),
    ("COVBMP_CLASS_CHANNEL_ITEM_GROUP", [("frame", 0, 0, 15, 15, GREEN), ("carton", 2, 2, 7, 7),
                                         ("carton", 2, 9, 7, 5), ("arrow", 10, 14, 8, GREEN)]),
    ("COVBMP_CMN_APPLY_FILTERS", funnel(BLUE) + [("check", 9, 12, GREEN), ("check", 9, 11, GREEN)]),
    ("COVBMP_CMN_CLEAR_FILTERS", funnel(BLUE) + [("cross", 9, 9, 14, 14, RED)]),
    ("COVBMP_CLASS_RESOURCE_GROUP", [("frame", 0, 0, 15, 15, BLUE), ("gear", 5, 6, GREY), ("gear", 11, 11, DARK)]),
    ("COVBMP_CLASS_PRODUCTION_RESOURCE", [("gear", 7, 7, GREY), ("frame", 4, 4, 10, 10, DARK)]),
    ("COVBMP_CLASS_STORAGE_RESOURCE", [("box", 1, 1, 14, 14, GREY, DARK), ("line", 1, 6, 14, 6, DARK),
                                       ("line", 1, 10, 14, 10, DARK), ("carton", 3, 2, 4, 4),
                                       ("carton", 9, 7, 4, 3), ("carton", 4, 11, 5, 3)]),
    ("COVBMP_CLASS_TRANSPORT_RESOURCE", truck(1, 4, BLUE)),
    ("COVBMP_CLASS_WAREHOUSE_FROM", WAREHOUSE + [("wide_arrow", 8, 15, 3, GREEN)]),
    ("COVBMP_CLASS_WAREHOUSE_TO", WAREHOUSE + [("wide_arrow", 0, 7, 3, RED)]),
    ("COVBMP_CLASS_TRANSPORT_MODE", truck(1, 1, GREEN) + [("line", 0, 13, 15, 13, DARK), ("line", 0, 15, 15, 15, DARK)]
     + [("line", x, 12, x, 15, CARTON_EDGE) for x in range(1, 16, 3)]),
    ("COVBMP_CLASS_SOURCING_PROCESS", [("carton", 0, 9, 5, 5), ("wide_arrow", 5, 11, 11, GREEN),
                                       ("gear", 11, 4, GREY)]),
    ("COVBMP_CLASS_SUPPLIER", person(0, GREEN) + [("carton", 9, 8, 6, 6)]),
    ("COVBMP_CLASS_SUPPLIER_SHIP_BUY", [("frame", 0, 0, 15, 15, GREEN), ("carton", 2, 7, 6, 6),
                                        ("wide_arrow", 8, 14, 9, GREEN)]),
    ("COVBMP_CLASS_CUSTOMER", person(3, BLUE)),
    ("COVBMP_CLASS_CUSTOMER_SHIP_TO", [("frame", 0, 0, 15, 15, BLUE)] + truck(1, 5, BLUE)),
    ("COVBMP_CLASS_CUSTOMER_SELL_TO", [("frame", 0, 0, 15, 15, BLUE), ("box", 3, 4, 12, 11, WINDOW, DARK),
                                       ("line", 5, 6, 10, 6, DARK), ("line", 5, 9, 8, 9, DARK)]),
    ("COVBMP_CLASS_SETUP_CLASS", [("box", 1, 1, 14, 14, GREY, DARK)]
     + [("fill", x, 4, x + 1, 11, color) for x, color in ((3, RED), (7, GREEN), (11, BLUE))]),
    ("COVBMP_CLASS_SETUP_VALUE", [("box", 4, 4, 11, 11, RED, DARK)]),
]
