#!/usr/bin/env python3
"""Lays frames side by side into one PNG, each scaled down by a whole factor (the README's
contact sheet of levels: docs/levels.png). Plain Python: reads and writes 8-bit RGB(A) PNGs.

    scripts/contact_sheet.py OUT.png --scale 3 FRAME.png [FRAME.png ...]
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def shrink(width, height, channels, rows, k):
    """RGB rows of the image averaged over k x k blocks."""
    w, h = width // k, height // k
    out = []
    for y in range(h):
        sums = [0] * (w * 3)
        for dy in range(k):
            row = rows[y * k + dy]
            for x in range(w * k):
                o = x * channels
                t = (x // k) * 3
                sums[t] += row[o]
                sums[t + 1] += row[o + 1]
                sums[t + 2] += row[o + 2]
        out.append(bytes(v // (k * k) for v in sums))
    return w, h, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("out")
    ap.add_argument("frames", nargs="+")
    ap.add_argument("--scale", type=int, default=3, help="shrink each frame by this factor")
    ap.add_argument("--gap", type=int, default=8, help="pixels between frames")
    args = ap.parse_args()
    tiles = []
    for path in args.frames:
        try:
            tiles.append(shrink(*read_png(path), args.scale))
        except (OSError, ValueError, zlib.error) as e:
            sys.exit(f"contact_sheet: {e}")
    height = max(t[1] for t in tiles)
    width = sum(t[0] for t in tiles) + args.gap * (len(tiles) + 1)
    background = bytes((24, 26, 30))
    rows = []
    for y in range(height + 2 * args.gap):
        row = bytearray(background * width)
        ty = y - args.gap
        x = args.gap
        for w, h, trows in tiles:
            if 0 <= ty < h:
                row[x * 3:(x + w) * 3] = trows[ty]
            x += w + args.gap
        rows.append(bytes(row))
    write_png(args.out, width, height + 2 * args.gap, rows)
    print(f"wrote {args.out} ({width}x{height + 2 * args.gap})")


if __name__ == "__main__":
    main()
