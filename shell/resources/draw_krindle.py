#!/usr/bin/env python3
"""Draws the falling-blocks game's wallpapers (KRINDLE_WP1..3, 160x320) and
credit pictures (KRINDLE_PIC1..5, 64x64) into this folder, and writes its
short waves (8-bit mono PCM, 11025 Hz) into waves/."""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from draw_glyphs import Glyph  # noqa: E402

RATE = 11025


def save(g, name):
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(g.png())


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def wallpaper(name, top, bottom, pattern):
    g = Glyph(160, 320)
    for y in range(320):
        row = mix(top, bottom, y / 319)
        for x in range(160):
            g.dot(x, y, pattern(x, y, row))
    save(g, name)


def dusk(x, y, row):
    return mix(row, (255, 210, 120), 0.35) if (x - 120) ** 2 + (y - 60) ** 2 < 400 else row


def forest(x, y, row):
    trunk = (x % 32) < 3 and y > 120
    return mix(row, (30, 20, 10), 0.6) if trunk else row


def grid(x, y, row):
    return mix(row, (230, 150, 80), 0.5) if x % 16 == 0 or y % 16 == 0 else row


def picture(name, back, draw):
    g = Glyph(64, 64)
    g.fill(0, 0, 63, 63, back)
    draw(g)
    g.frame(0, 0, 63, 63, (40, 40, 40))
    save(g, name)


def blocks(g):
    for i, color in enumerate([(255, 0, 0), (0, 255, 255), (0, 0, 255), (255, 127, 0)]):
        g.box(8 + i * 12, 40 - i * 8, 19 + i * 12, 51 - i * 8, color, (20, 20, 20))


def crate(g):
    g.box(14, 20, 50, 50, (222, 180, 110), (130, 90, 40))
    g.line(14, 20, 50, 50, (130, 90, 40))
    g.line(50, 20, 14, 50, (130, 90, 40))


def chart(g):
    for i, h in enumerate([12, 24, 18, 36, 44]):
        g.box(8 + i * 10, 54 - h, 15 + i * 10, 54, (60, 110, 200), (20, 40, 90))


def moon(g):
    for y in range(64):
        for x in range(64):
            if (x - 32) ** 2 + (y - 30) ** 2 < 300 and (x - 38) ** 2 + (y - 26) ** 2 >= 220:
                g.dot(x, y, (250, 240, 170))


def clock(g):
    for a in range(0, 360, 3):
        g.dot(32 + round(20 * math.cos(math.radians(a))), 32 + round(20 * math.sin(math.radians(a))), (20, 20, 20))
    g.line(32, 32, 32, 16, (20, 20, 20))
    g.line(32, 32, 44, 32, (200, 30, 30))


def wave(name, notes, length=0.12, volume=0.35):
    """notes: frequencies played one after the other, each for length seconds (0: a rest)."""
    samples = bytearray()
    for f in notes:
        count = int(RATE * length)
        for n in range(count):
            fade = min(1.0, (count - n) / (RATE * 0.02))
            value = math.sin(2 * math.pi * f * n / RATE) * volume * fade if f else 0.0
            samples.append(max(0, min(255, 128 + round(value * 127))))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(samples), b"WAVE", b"fmt ", 16, 1, 1, RATE, RATE, 1, 8,
                         b"data", len(samples))
    os.makedirs(os.path.join(HERE, "waves"), exist_ok=True)
    with open(os.path.join(HERE, "waves", name + ".wav"), "wb") as f:
        f.write(header + bytes(samples))


def main():
    wallpaper("KRINDLE_WP1", (20, 30, 90), (200, 90, 60), dusk)
    wallpaper("KRINDLE_WP2", (20, 60, 30), (90, 140, 60), forest)
    wallpaper("KRINDLE_WP3", (40, 20, 10), (110, 60, 30), grid)
    picture("KRINDLE_PIC1", (230, 230, 230), blocks)
    picture("KRINDLE_PIC2", (250, 250, 235), crate)
    picture("KRINDLE_PIC3", (235, 240, 250), chart)
    picture("KRINDLE_PIC4", (20, 20, 60), moon)
    picture("KRINDLE_PIC5", (245, 245, 245), clock)

    wave("KRINDLE_Start", [523, 659, 784])
    wave("KRINDLE_Finish", [784, 659, 523, 392], 0.18)
    wave("KRINDLE_Remove", [1047], 0.08)
    for rows in range(1, 5):
        wave("KRINDLE_Remove%d" % rows, [660 + 110 * i for i in range(rows + 1)], 0.07)
    wave("KRINDLE_Touchdown", [196], 0.05)
    wave("KRINDLE_Blockdown", [147], 0.05)
    wave("KRINDLE_Faster", [440, 554, 659], 0.06)
    wave("KRINDLE_Slower", [659, 554, 440], 0.06)
    wave("KRINDLE_Pause", [392, 0, 392], 0.08)
    wave("KRINDLE_Resume", [392, 523], 0.08)
    for i, name in enumerate(["Trainblock", "Chiboukiblock", "Gunlblock", "Gunrblock", "Ducklblock", "Duckrblock",
                              "Pizzablock"]):
        wave("KRINDLE_" + name, [330 + 40 * i], 0.04, 0.2)
    tunes = [[262, 330, 392, 330], [294, 349, 440, 349], [330, 392, 494, 392], [262, 294, 330, 294],
             [392, 330, 262, 330], [440, 392, 349, 392], [330, 262, 330, 392]]
    for n, tune in enumerate(tunes, 1):
        wave("KRINDLE_BACKGROUNDD%d" % n, tune * 4, 0.25, 0.15)


if __name__ == "__main__":
    main()
