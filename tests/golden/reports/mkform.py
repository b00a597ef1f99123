#!/usr/bin/python3
"""Writes a report (.frm) or label (.lbl) file from a readable description.

A description is a list of "key = value" lines ('#' starts a comment).
Report keys: header, group, group_header, subgroup, subgroup_header, width,
lines, left, right, double, summary, group_eject (Y/N), no_eject_before,
eject_after, plain (Y/N), and one "column = contents | header | width |
decimals | total" line per column. Label keys: remark, height, width, left,
lines, spaces, across, and one "line = contents" per label line.

    mkform.py DESCRIPTION OUTPUT        (the kind follows OUTPUT's extension)
    mkform.py --truncate N FILE         (cuts FILE to N bytes)
"""
import struct
import sys


def read_description(path):
    items = []
    with open(path, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, _, value = line.partition("=")
            items.append((key.strip().lower(), value.strip()))
    return items


def yes(v):
    return v.upper().startswith(("Y", "T"))


def frm_bytes(items):
    opts = dict((k, v) for k, v in items if k != "column")
    exprs = []

    def expr(text):
        if not text:
            return 0xFFFF
        exprs.append(text.encode("latin-1") + b"\0")
        return len(exprs) - 1

    params = {k: expr(opts.get(k, "")) for k in ("header", "group", "subgroup", "group_header", "subgroup_header")}
    columns = []
    for k, v in items:
        if k != "column":
            continue
        parts = [p.strip() for p in v.split("|")]
        contents, header, width, decimals, total = (parts + ["", "", "10", "0", "N"])[:5]
        columns.append((int(width), total, int(decimals), expr(contents), expr(header)))
    lengths = [0] * 55
    offsets = [0] * 55
    area = b""
    for i, e in enumerate(exprs):
        lengths[i] = len(e)
        offsets[i] = len(area)
        area += e
    assert len(area) <= 1440 and len(columns) <= 25
    out = struct.pack("<HH", 2, len(area))
    out += struct.pack("<55H", *lengths) + struct.pack("<55H", *offsets)
    out += area.ljust(1440, b"\0")
    cols = b""
    for width, total, decimals, c, h in columns:
        cols += struct.pack("<H3sc", width, b"\0\0\0", b"Y" if yes(total) else b"N")
        cols += struct.pack("<HHH", decimals, c, h)
    out += cols.ljust(300, b"\0")
    option = (1 if yes(opts.get("no_eject_before", "N")) else 0) | (2 if yes(opts.get("eject_after", "N")) else 0)
    option |= 4 if yes(opts.get("plain", "N")) else 0
    out += struct.pack(
        "<HHHHHHHHHHccccH",
        params["header"], params["group"], params["subgroup"], params["group_header"], params["subgroup_header"],
        int(opts.get("width", "80")), int(opts.get("lines", "58")), int(opts.get("left", "8")),
        int(opts.get("right", "0")), len(columns),
        b"Y" if yes(opts.get("double", "N")) else b"N", b"Y" if yes(opts.get("summary", "N")) else b"N",
        b"Y" if yes(opts.get("group_eject", "N")) else b"N", bytes([option]), 2)
    assert len(out) == 1990, len(out)
    return out


def lbl_bytes(items):
    opts = dict((k, v) for k, v in items if k != "line")
    lines = [v for k, v in items if k == "line"]
    out = b"\2" + opts.get("remark", "").encode("latin-1").ljust(60, b" ")[:60]
    out += struct.pack("<6H", int(opts.get("height", str(len(lines)))), int(opts.get("width", "35")),
                       int(opts.get("left", "0")), int(opts.get("lines", "1")), int(opts.get("spaces", "0")),
                       int(opts.get("across", "1")))
    for i in range(16):
        text = lines[i] if i < len(lines) else ""
        out += text.encode("latin-1").ljust(60, b" ")[:60]
    out += b"\2"
    assert len(out) == 1034, len(out)
    return out


def main(argv):
    if argv[1] == "--truncate":
        with open(argv[3], "r+b") as f:
            f.truncate(int(argv[2]))
        return
    items = read_description(argv[1])
    data = frm_bytes(items) if argv[2].lower().endswith(".frm") else lbl_bytes(items)
    with open(argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
