#!/usr/bin/env python3
"""Damages a CDX file in one of several ways, each aimed at tag NAME.

    damage.py FILE.cdx pointer|count|layout|cycle|truncated|header
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdxcheck  # noqa: E402

path, case = sys.argv[1], sys.argv[2]
data = bytearray(open(path, "rb").read())
cdx = cdxcheck.Cdx(bytes(data))
directory = cdx.header(0)
tags = dict((k.rstrip(b" ").decode(), rec) for k, rec in cdxcheck.Cdx(bytes(data)).tree(directory["root"], 10, "dir"))
head = cdx.header(tags["NAME"])
root, keylen = head["root"], head["keylen"]
assert data[root] & 2 == 0, "NAME's root should be an interior page"
first_child = 12 + keylen + 4 + root  # child pointer of the root's first entry
leaf = struct.unpack_from(">I", data, first_child)[0]
if case == "pointer":
    struct.pack_into(">I", data, first_child, 0x7FFFFE00)
elif case == "cycle":
    struct.pack_into(">I", data, first_child, root)
elif case == "count":
    struct.pack_into("<H", data, leaf + 2, 0x7FFF)
elif case == "layout":
    data[leaf + 23] = 0
elif case == "truncated":
    del data[leaf + 200:]
elif case == "header":
    struct.pack_into("<H", data, 12, 0)
else:
    sys.exit("unknown case " + case)
open(path, "wb").write(data)
