#!/usr/bin/env python3
"""Prints the cells of a one-sheet .xlsx, read with zipfile only: a line per
row, its cells by tab, each as s:<text> (shared or inline string),
n:<number>, b:<bool>, f:<formula> or e: (empty)."""
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def column(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def main(path):
    with zipfile.ZipFile(path) as z:
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
                shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
        sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    rows = sheet.findall(".//m:sheetData/m:row", NS)
    width = 0
    table = []
    for row in rows:
        cells = {}
        for c in row.findall("m:c", NS):
            kind = c.get("t", "n")
            f = c.find("m:f", NS)
            v = c.find("m:v", NS)
            if f is not None:
                text = "f:" + (f.text or "")
            elif kind == "s":
                text = "s:" + shared[int(v.text)]
            elif kind == "inlineStr":
                text = "s:" + "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))
            elif kind == "str":
                text = "s:" + (v.text or "")
            elif kind == "b":
                text = "b:" + v.text
            elif v is None:
                text = "e:"
            else:
                number = float(v.text)
                text = "n:" + (str(int(number)) if number.is_integer() else v.text)
            cells[column(c.get("r"))] = text
            width = max(width, column(c.get("r")) + 1)
        table.append(cells)
    for cells in table:
        print("\t".join(cells.get(i, "e:") for i in range(width)))


if __name__ == "__main__":
    main(sys.argv[1])
