#!/usr/bin/env python3
"""Draws the core plug-in's 16x16 glyphs into this folder (no libraries needed); its
`Glyph` draws the other modules' bitmaps too."""
import os
import struct
import zlib

SIZE = 16


class Glyph:
    def __init__(self, width=SIZE, height=SIZE):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def dot(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color + (255,) if len(color) == 3 else color

    def fill(self, x0, y0, x1, y1, color):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, color)

    def frame(self, x0, y0, x1, y1, color):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, color)
            self.dot(x, y1, color)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, color)
            self.dot(x1, y, color)

    def box(self, x0, y0, x1, y1, inside, edge):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, edge)

    def line(self, x0, y0, x1, y1, color):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), color)

    def save(self, name, folder=os.path.dirname(os.path.abspath(__file__))):
        raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png)


DARK = (40, 40, 40)
BRICK = (196, 96, 64)
ROOF = (150, 40, 30)
WINDOW = (255, 236, 140)
CARTON = (222, 180, 110)
CARTON_EDGE = (130, 90, 40)
BLUE = (60, 110, 200)
GREEN = (40, 160, 60)
RED = (210, 40, 40)
GREY = (150, 150, 150)
SKIN = (240, 200, 160)


def building(g, x, y, w, h):
    g.box(x, y, x + w - 1, y + h - 1, BRICK, DARK)
    for wy in range(y + 2, y + h - 2, 3):
        for wx in range(x + 2, x + w - 2, 3):
            g.dot(wx, wy, WINDOW)


def carton(g, x, y, w, h):
    g.box(x, y, x + w - 1, y + h - 1, CARTON, CARTON_EDGE)
    g.line(x + w // 2, y, x + w // 2, y + 2, CARTON_EDGE)


def funnel(g, color):
    for row in range(6):
        g.line(1 + row, 2 + row, 12 - row, 2 + row, color)
    g.fill(6, 8, 7, 13, color)
    g.frame(1, 1, 12, 1, DARK)


def site_group():
    g = Glyph()
    building(g, 0, 6, 6, 10)
    building(g, 5, 2, 6, 14)
    building(g, 10, 8, 6, 8)
    return g


def site():
    g = Glyph()
    building(g, 3, 1, 10, 15)
    g.fill(7, 12, 8, 15, DARK)
    return g


def item():
    g = Glyph()
    carton(g, 2, 4, 12, 10)
    return g


def item_family():
    g = Glyph()
    carton(g, 0, 8, 8, 7)
    carton(g, 8, 8, 8, 7)
    carton(g, 4, 1, 8, 7)
    return g


def warehouse():
    g = Glyph()
    for row in range(6):
        g.line(7 - row - 1, row + 1, 8 + row, row + 1, ROOF)
    g.box(1, 7, 14, 15, GREY, DARK)
    g.box(4, 10, 11, 15, CARTON, CARTON_EDGE)
    g.line(4, 12, 11, 12, CARTON_EDGE)
    return g


def buyer_planner():
    g = Glyph()
    g.box(5, 1, 10, 6, SKIN, DARK)
    g.box(2, 8, 13, 15, BLUE, DARK)
    g.line(7, 8, 7, 12, WINDOW)
    g.line(8, 8, 8, 12, WINDOW)
    return g


def item_group():
    g = Glyph()
    g.frame(0, 0, 15, 15, BLUE)
    carton(g, 2, 8, 6, 6)
    carton(g, 8, 8, 6, 6)
    carton(g, 5, 2, 6, 6)
    return g


def channel_item_group():
    g = Glyph()
    g.frame(0, 0, 15, 15, GREEN)
    carton(g, 2, 2, 7, 7)
    carton(g, 2, 9, 7, 5)
    g.line(10, 8, 14, 8, GREEN)
    g.line(12, 6, 14, 8, GREEN)
    g.line(12, 10, 14, 8, GREEN)
    return g


def apply_filters():
    g = Glyph()
    funnel(g, BLUE)
    g.line(9, 12, 11, 14, GREEN)
    g.line(11, 14, 15, 9, GREEN)
    g.line(9, 11, 11, 13, GREEN)
    g.line(11, 13, 15, 8, GREEN)
    return g


def clear_filters():
    g = Glyph()
    funnel(g, BLUE)
    for d in (0, 1):
        g.line(9 + d, 9, 14 + d, 14, RED)
        g.line(14 + d, 9, 9 + d, 14, RED)
    return g


def gear(g, cx, cy, color):
    g.fill(cx - 3, cy - 3, cx + 3, cy + 3, color)
    for dx, dy in ((0, -5), (0, 4), (-5, 0), (4, 0)):
        g.fill(cx + dx, cy + dy, cx + dx + 1, cy + dy + 1, color)
    g.fill(cx - 1, cy - 1, cx + 1, cy + 1, WINDOW)


def truck(g, x, y, color):
    g.box(x, y, x + 8, y + 5, color, DARK)
    g.box(x + 9, y + 2, x + 12, y + 5, GREY, DARK)
    g.fill(x + 2, y + 6, x + 3, y + 7, DARK)
    g.fill(x + 9, y + 6, x + 10, y + 7, DARK)


def arrow_right(g, x0, x1, y, color):
    g.line(x0, y, x1, y, color)
    g.line(x0, y + 1, x1, y + 1, color)
    g.line(x1 - 3, y - 3, x1, y, color)
    g.line(x1 - 3, y + 4, x1, y + 1, color)


def resource_group():
    g = Glyph()
    g.frame(0, 0, 15, 15, BLUE)
    gear(g, 5, 6, GREY)
    gear(g, 11, 11, DARK)
    return g


def production_resource():
    g = Glyph()
    gear(g, 7, 7, GREY)
    g.frame(4, 4, 10, 10, DARK)
    return g


def storage_resource():
    g = Glyph()
    g.box(1, 1, 14, 14, GREY, DARK)
    g.line(1, 6, 14, 6, DARK)
    g.line(1, 10, 14, 10, DARK)
    carton(g, 3, 2, 4, 4)
    carton(g, 9, 7, 4, 3)
    carton(g, 4, 11, 5, 3)
    return g


def transport_resource():
    g = Glyph()
    truck(g, 1, 4, BLUE)
    return g


def warehouse_from():
    g = warehouse()
    arrow_right(g, 8, 15, 3, GREEN)
    return g


def warehouse_to():
    g = warehouse()
    arrow_right(g, 0, 7, 3, RED)
    return g


def transport_mode():
    g = Glyph()
    truck(g, 1, 1, GREEN)
    g.line(0, 13, 15, 13, DARK)
    g.line(0, 15, 15, 15, DARK)
    for x in range(1, 16, 3):
        g.line(x, 12, x, 15, CARTON_EDGE)
    return g


def person(g, x, color):
    g.box(x + 2, 1, x + 6, 5, SKIN, DARK)
    g.box(x, 7, x + 8, 14, color, DARK)


def sourcing_process():
    g = Glyph()
    carton(g, 0, 9, 5, 5)
    arrow_right(g, 5, 11, 11, GREEN)
    gear(g, 11, 4, GREY)
    return g


def supplier():
    g = Glyph()
    person(g, 0, GREEN)
    carton(g, 9, 8, 6, 6)
    return g


def supplier_ship_buy():
    g = Glyph()
    g.frame(0, 0, 15, 15, GREEN)
    carton(g, 2, 7, 6, 6)
    arrow_right(g, 8, 14, 9, GREEN)
    return g


def customer():
    g = Glyph()
    person(g, 3, BLUE)
    return g


def customer_ship_to():
    g = Glyph()
    g.frame(0, 0, 15, 15, BLUE)
    truck(g, 1, 5, BLUE)
    return g


def customer_sell_to():
    g = Glyph()
    g.frame(0, 0, 15, 15, BLUE)
    g.box(3, 4, 12, 11, WINDOW, DARK)
    g.line(5, 6, 10, 6, DARK)
    g.line(5, 9, 8, 9, DARK)
    return g


def setup_class():
    g = Glyph()
    g.box(1, 1, 14, 14, GREY, DARK)
    for x, color in ((3, RED), (7, GREEN), (11, BLUE)):
        g.fill(x, 4, x + 1, 11, color)
    return g


def setup_value():
    g = Glyph()
    g.box(4, 4, 11, 11, RED, DARK)
    return g


if __name__ == "__main__":
    for name, draw in [("COVBMP_CLASS_SITE_GROUP", site_group), ("COVBMP_CLASS_SITE", site),
                       ("COVBMP_CLASS_ITEM", item), ("COVBMP_CLASS_ITEM_FAMILY", item_family),
                       ("COVBMP_CLASS_WAREHOUSE", warehouse), ("COVBMP_CLASS_BUYER_PLANNER", buyer_planner),
                       ("COVBMP_CLASS_ITEM_GROUP", item_group), ("COVBMP_CLASS_CHANNEL_ITEM_GROUP", channel_item_group),
                       ("COVBMP_CMN_APPLY_FILTERS", apply_filters), ("COVBMP_CMN_CLEAR_FILTERS", clear_filters),
                       ("COVBMP_CLASS_RESOURCE_GROUP", resource_group),
                       ("COVBMP_CLASS_PRODUCTION_RESOURCE", production_resource),
                       ("COVBMP_CLASS_STORAGE_RESOURCE", storage_resource),
                       ("COVBMP_CLASS_TRANSPORT_RESOURCE", transport_resource),
                       ("COVBMP_CLASS_WAREHOUSE_FROM", warehouse_from), ("COVBMP_CLASS_WAREHOUSE_TO", warehouse_to),
                       ("COVBMP_CLASS_TRANSPORT_MODE", transport_mode),
                       ("COVBMP_CLASS_SOURCING_PROCESS", sourcing_process), ("COVBMP_CLASS_SUPPLIER", supplier),
                       ("COVBMP_CLASS_SUPPLIER_SHIP_BUY", supplier_ship_buy), ("COVBMP_CLASS_CUSTOMER", customer),
                       ("COVBMP_CLASS_CUSTOMER_SHIP_TO", customer_ship_to),
                       ("COVBMP_CLASS_CUSTOMER_SELL_TO", customer_sell_to), ("COVBMP_CLASS_SETUP_CLASS", setup_class),
                       ("COVBMP_CLASS_SETUP_VALUE", setup_value)]:
        draw().save(name)
