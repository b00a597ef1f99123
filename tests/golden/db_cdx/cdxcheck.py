#!/usr/bin/env python3
"""Reads a CDX file page by page and checks its layout: the structure header
and the tag directory, every tag header (key length, options, signature,
expressions), every tree (interior entries the highest key of their child,
leaf keys decompressed from their duplicate and trailing counts with the bit
layout each leaf gives, keys in order, sibling links), the free list, and
that no page belongs to two trees.

    cdxcheck.py FILE.cdx            one line per tag, then "layout ok"
    cdxcheck.py FILE.cdx TAG        the tag's entries, one "key|record" a line
"""
import struct
import sys

PAGE = 512


class Bad(Exception):
    pass


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


class Cdx:
    def __init__(self, data):
        self.data = data
        self.owner = {}

    def page(self, off, owner):
        if off % PAGE or off < 1024 or off + PAGE > len(self.data):
            raise Bad("page pointer %d outside the file" % off)
        if off in self.owner:
            raise Bad("page %d used by %s and %s" % (off, self.owner[off], owner))
        self.owner[off] = owner
        return self.data[off:off + PAGE]

    def header(self, off):
        h = self.data[off:off + 1024]
        if len(h) < 1024:
            raise Bad("header at %d cut short" % off)
        keylen = u16(h, 12)
        kl, fl = u16(h, 510), u16(h, 506)
        return {
            "root": u32(h, 0), "free": u32(h, 4), "keylen": keylen, "options": h[14], "signature": h[15],
            "descend": u16(h, 502) != 0,
            "key": h[512:512 + kl].split(b"\0")[0].decode("latin-1"),
            "for": h[512 + kl:512 + kl + fl].split(b"\0")[0].decode("latin-1"),
        }

    def leaf(self, p, keylen):
        count = u16(p, 2)
        recbits, dupbits, trailbits, nbytes = p[20], p[21], p[22], p[23]
        if u32(p, 14) != (1 << recbits) - 1 or p[18] != (1 << dupbits) - 1 or p[19] != (1 << trailbits) - 1:
            raise Bad("leaf masks do not match the bit counts")
        if recbits + dupbits + trailbits > 8 * nbytes:
            raise Bad("leaf bit layout wider than its bytes")
        pos, prev, out, used = PAGE, b"", [], 24 + count * nbytes
        for i in range(count):
            v = int.from_bytes(p[24 + i * nbytes:24 + (i + 1) * nbytes], "little")
            rec = v & ((1 << recbits) - 1)
            dup = (v >> recbits) & ((1 << dupbits) - 1)
            trail = (v >> (recbits + dupbits)) & ((1 << trailbits) - 1)
            stored = keylen - dup - trail
            if stored < 0 or (i == 0 and dup):
                raise Bad("leaf entry %d has bad counts" % i)
            pos -= stored
            used += stored
            key = prev[:dup] + p[pos:pos + stored] + b" " * trail
            out.append((key, rec))
            prev = key
        if used > PAGE or u16(p, 12) != PAGE - used:
            raise Bad("leaf free space %d, keys use %d" % (u16(p, 12), used))
        return out

    def tree(self, root, keylen, owner):
        """The entries of a tree in stored order, checking it on the way."""
        entries, leaves = [], []

        def walk(off, depth, is_root):
            if depth > 40:
                raise Bad("tree too deep")
            p = self.page(off, owner)
            attr, count = u16(p, 0), u16(p, 2)
            if bool(attr & 1) != is_root:
                raise Bad("root flag wrong on page %d" % off)
            if attr & 2:
                leaves.append((off, u32(p, 4), u32(p, 8)))
                got = self.leaf(p, keylen)
                entries.extend(got)
                return got[-1] if got else None
            if count == 0 or 12 + count * (keylen + 8) > PAGE:
                raise Bad("interior page %d holds %d entries" % (off, count))
            high = None
            for i in range(count):
                e = 12 + i * (keylen + 8)
                key = p[e:e + keylen]
                rec, child = struct.unpack_from(">II", p, e + keylen)
                high = walk(child, depth + 1, False)
                if high != (key, rec):
                    raise Bad("interior entry on page %d is not its child's highest" % off)
            return high

        walk(root, 0, True)
        for i, (off, left, right) in enumerate(leaves):
            want_left = leaves[i - 1][0] if i else 0xFFFFFFFF
            want_right = leaves[i + 1][0] if i + 1 < len(leaves) else 0xFFFFFFFF
            if left != want_left or right != want_right:
                raise Bad("leaf %d has sibling links %x/%x" % (off, left, right))
        for a, b in zip(entries, entries[1:]):
            if a > b:
                raise Bad("entries out of order in %s" % owner)
        return entries

    def tags(self):
        d = self.header(0)
        if d["keylen"] != 10 or d["options"] != 0xE0 or d["signature"] != 1:
            raise Bad("structure header %r" % d)
        out = []
        for key, rec in self.tree(d["root"], 10, "directory"):
            name = key.rstrip(b" ").decode("latin-1")
            h = self.header(rec)
            self.owner[rec] = self.owner[rec + PAGE] = "header " + name
            if h["signature"] != 1 or h["options"] & 0x60 != 0x60 or bool(h["options"] & 8) != bool(h["for"]):
                raise Bad("tag %s header %r" % (name, h))
            out.append((name, h, self.tree(h["root"], h["keylen"], name)))
        free, seen = d["free"], 0
        while free not in (0, 0xFFFFFFFF):
            self.page(free, "free list")
            free = u32(self.data, free)
            seen += 1
        if len(self.data) % PAGE:
            raise Bad("file size not a multiple of a page")
        return out


def main():
    data = open(sys.argv[1], "rb").read()
    try:
        tags = Cdx(data).tags()
    except Bad as e:
        print("layout damaged:", e)
        return 1
    if len(sys.argv) > 2:
        for name, h, entries in tags:
            if name == sys.argv[2].upper():
                for key, rec in (reversed(entries) if h["descend"] else entries):
                    print("%s|%d" % (key.decode("latin-1"), rec))
        return 0
    for name, h, entries in tags:
        flags = "".join(f for f, on in (("U", h["options"] & 1), ("D", h["descend"])) if on)
        print("%-10s %-28s %-14s %-2s %d keys" % (name, h["key"], h["for"], flags or "-", len(entries)))
    print("layout ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
