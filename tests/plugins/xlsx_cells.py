#!/usr/bin/env python3
"""Prints the cells of a one-sheet .xlsx as the spreadsheet layer's reader
(zipfile and ElementTree only) finds them: a line per row, its cells by tab,
each as s:<text>, n:<number>, b:<bool> or e: (empty). A formula fails it."""
import os
import re
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "spreadsheet"))
from read_back import cells  # noqa: E402


def position(ref):
    letters, row = re.match(r"([A-Z]+)(\d+)", ref).groups()
    col = 0
    for ch in letters:
        col = col * 26 + ord(ch) - 64
    return int(row) - 1, col - 1


def main(path):
    with zipfile.ZipFile(path) as archive:
        found, _ = cells(archive)
    rows, width = {}, 0
    for ref, (kind, value, _) in found.items():
        row, col = position(ref)
        if kind == "n" and value is not None and float(value).is_integer():
            value = str(int(float(value)))
        rows.setdefault(row, {})[col] = "e:" if value is None else kind + ":" + value
        width = max(width, col + 1)
    for row in range(max(rows) + 1 if rows else 0):
        print("\t".join(rows.get(row, {}).get(col, "e:") for col in range(width)))


if __name__ == "__main__":
    main(sys.argv[1])
