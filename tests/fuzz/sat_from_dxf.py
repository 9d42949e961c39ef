#!/usr/bin/env python3
"""Writes the SAT text of every 3DSOLID, REGION and BODY of DXF files, one
file per entity, as seeds of the ACIS fuzz targets:

    python3 tests/fuzz/sat_from_dxf.py OUT_FOLDER FILE.dxf...

An entity's SAT lines are its group 1 values, each joined with the group 3
values that continue it; DXF's caret escape is undone ("^ " is a caret, "^X"
the control character X - 64), then every character from 0x21 to 0x7E
becomes chr(159 - c). Entities with binary data (groups 290/310) are passed
over. The file is named after the DXF file, the type and the handle.
"""
import os
import sys


def groups(path):
    with open(path, "rb") as f:
        lines = [line.rstrip("\r") for line in f.read().decode("latin-1").split("\n")]
    for i in range(0, len(lines) - 1, 2):
        yield int(lines[i].strip()), lines[i + 1]


def unescape(value):
    out, i = [], 0
    while i < len(value):
        c = value[i]
        if c == "^" and i + 1 < len(value):
            n = value[i + 1]
            out.append("^" if n == " " else chr(ord(n) - 64))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def decode(value):
    return "".join(chr(159 - ord(c)) if 0x21 <= ord(c) <= 0x7E else c for c in unescape(value))


def entities(path):
    """(type, handle, SAT text) of each ACIS entity of the file."""
    current = None
    for code, value in groups(path):
        if code == 0:
            if current and current["lines"] and not current["binary"]:
                yield current["type"], current["handle"], "\n".join(current["lines"]) + "\n"
            current = {"type": value.strip(), "handle": "", "lines": [], "binary": False}
            if current["type"] not in ("3DSOLID", "REGION", "BODY"):
                current = None
            continue
        if current is None:
            continue
        if code == 5:
            current["handle"] = value.strip()
        elif code == 1:
            current["lines"].append(decode(value))
        elif code == 3 and current["lines"]:
            current["lines"][-1] += decode(value)
        elif code in (290, 310):
            current["binary"] = True


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for path in sys.argv[2:]:
        stem = os.path.splitext(os.path.basename(path))[0]
        for kind, handle, text in entities(path):
            name = os.path.join(out, "%s_%s_%s.sat" % (stem, kind.lower(), handle))
            with open(name, "wb") as f:
                f.write(text.encode("latin-1"))
            print(name, len(text))


if __name__ == "__main__":
    main()
