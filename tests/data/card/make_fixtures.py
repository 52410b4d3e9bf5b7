#!/usr/bin/env python3
"""Writes the picture fixtures of the editor tests (run from this folder)."""
import struct
import zlib


def png(path, width, height, pixel, declared=None):
    """An 8-bit RGBA PNG; `pixel(x, y)` gives (r, g, b, a). `declared` overrides the size
    written in the header (for a picture that claims more than it holds)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    raw = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    w, h = declared or (width, height)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)


def wmf(path):
    """A placeable metafile, 200 x 100 units: a red triangle and a blue rectangle."""
    def rec(func, *params):
        body = b''.join(params)
        return struct.pack('<IH', 3 + len(body) // 2, func) + body
    h = lambda *v: struct.pack('<' + 'h' * len(v), *v)
    H = lambda *v: struct.pack('<' + 'H' * len(v), *v)
    I = lambda v: struct.pack('<I', v)
    records = [
        rec(0x020B, h(0, 0)),                       # SetWindowOrg
        rec(0x020C, h(100, 200)),                   # SetWindowExt (height, width)
        rec(0x02FA, H(5), h(0, 0), I(0)),           # CreatePenIndirect: null pen
        rec(0x012D, H(0)),                          # SelectObject
        rec(0x02FC, H(0), I(0x000000FF), H(0)),     # CreateBrushIndirect: red (0x00BBGGRR)
        rec(0x012D, H(1)),
        rec(0x0324, H(3), h(0, 100, 50, 0, 100, 100)),  # Polygon
        rec(0x02FC, H(0), I(0x00FF0000), H(0)),     # blue brush
        rec(0x012D, H(2)),
        rec(0x041B, h(90, 190, 30, 120)),           # Rectangle (bottom, right, top, left)
        rec(0x0000),
    ]
    body = b''.join(records)
    meta = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, 3, max(len(r) // 2 for r in records), 0)
    head = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 200, 100, 1440, 0)
    checksum = 0
    for i in range(10):
        checksum ^= struct.unpack_from('<H', head, i * 2)[0]
    open(path, 'wb').write(head + struct.pack('<H', checksum) + meta + body)


# 100 x 50 texture: red left half, blue right half.
png('texture_100x50.png', 100, 50, lambda x, y: (255, 0, 0, 255) if x < 50 else (0, 0, 255, 255))
# 40 x 20 logo: opaque green left half, half-transparent yellow column, transparent right.
png('logo_alpha.png', 40, 20,
    lambda x, y: (0, 200, 0, 255) if x < 20 else ((255, 255, 0, 128) if x == 20 else (0, 0, 0, 0)))
# 4 x 2 colours for the grey formula and cropping.
colours = [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (10, 20, 30, 100),
           (200, 100, 50, 255), (0, 0, 0, 255), (255, 255, 255, 255), (90, 90, 90, 0)]
png('colours_4x2.png', 4, 2, lambda x, y: colours[y * 4 + x])
# A header that claims 60000 x 60000 pixels over a few bytes of data.
png('bomb.png', 1, 1, lambda x, y: (0, 0, 0, 255), declared=(60000, 60000))
open('broken.png', 'wb').write(b'\x89PNG\r\n\x1a\n' + b'\0\0\0\rIHDR' + b'\x01' * 7)
open('broken.wmf', 'wb').write(struct.pack('<I', 0x9AC6CDD7) + b'\x00\x01' * 40)
wmf('tiny.wmf')
