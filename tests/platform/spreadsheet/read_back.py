#!/usr/bin/env python3
"""Runs the sample writer and reads its workbook back with zipfile and ElementTree only."""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def cells(archive):
    shared = []
    if "xl/sharedStrings.xml" in archive.namelist():
        for si in ET.fromstring(archive.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
    sheet = ET.fromstring(archive.read("xl/worksheets/sheet1.xml"))
    found = {}
    for c in sheet.iter("{%s}c" % NS["m"]):
        kind = c.get("t", "n")
        assert c.find("m:f", NS) is None, "a formula in " + c.get("r")
        v = c.find("m:v", NS)
        if kind == "s":
            value = shared[int(v.text)]
        elif kind == "inlineStr":
            value = "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))
            kind = "s"
        else:
            value = v.text if v is not None else None
        found[c.get("r")] = (kind, value, int(c.get("s", "0")))
    widths = {}
    for col in sheet.iter("{%s}col" % NS["m"]):
        widths[int(col.get("min"))] = float(col.get("width"))
    return found, widths


def number_format(archive, style):
    styles = ET.fromstring(archive.read("xl/styles.xml"))
    xfs = styles.find("m:cellXfs", NS).findall("m:xf", NS)
    return int(xfs[style].get("numFmtId", "0"))


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "sample.xlsx")
        subprocess.run([sys.argv[1], path], check=True)
        with zipfile.ZipFile(path) as archive:
            found, widths = cells(archive)
            expect = {
                "A1": ("s", "Code"), "B1": ("s", "Quantity"), "F1": ("s", "Ratio"),
                "A2": ("s", "007"), "B2": ("n", "42"), "C2": ("s", "=1+1"), "E2": ("b", "1"), "F2": ("n", "0.5"),
                "A3": ("s", "1/2"), "C3": ("s", "<a & b>"), "E3": ("b", "0"),
                "B4": ("n", "-3"), "F4": ("n", "1000000"),
            }
            for ref, (kind, value) in expect.items():
                assert ref in found, ref + " missing"
                assert found[ref][:2] == (kind, value), "%s: %r, not %r" % (ref, found[ref][:2], (kind, value))
            for empty in ("B3", "F3", "C4", "D4", "E4"):
                assert empty not in found, empty + " is not empty: %r" % (found[empty],)
            # Dates are numbers in the built-in date (14) and date-time (22) formats.
            assert found["D2"][0] == "n" and float(found["D2"][1]) == 46391.0, found["D2"]
            assert number_format(archive, found["D2"][2]) == 14
            assert found["D3"][0] == "n" and abs(float(found["D3"][1]) - 46392.2708333) < 1e-6, found["D3"]
            assert number_format(archive, found["D3"][2]) == 22
            # Each column fits its longest text.
            assert widths[1] >= len("a text much longer than its header"), widths
            assert widths[2] >= len("Quantity") and widths[2] < widths[1], widths
    print("read back: ok")


if __name__ == "__main__":
    main()
