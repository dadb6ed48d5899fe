#!/usr/bin/env python3
"""Makes a HEIC stored as phones store their photos: a grid of 512 x 512
tiles, each coded as a picture of its own, and a thumbnail. heif-enc codes
the tiles and the thumbnail (it writes no grid itself); this script puts
their coded data together under one grid item.

usage: make_grid_heic.py PICTURE OUT.heic [QUALITY]
"""
import os
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TILE = 512
THUMBNAIL = 320


def box(kind, payload):
    return struct.pack('>I4s', 8 + len(payload), kind) + payload


def full_box(kind, version, flags, payload):
    return box(kind, struct.pack('>I', version << 24 | flags) + payload)


def children(data, start, end):
    """The boxes in data[start:end] as (kind, payload start, box end)."""
    while start < end:
        size, kind = struct.unpack('>I4s', data[start:start + 8])
        header = 8
        if size == 1:
            size = struct.unpack('>Q', data[start + 8:start + 16])[0]
            header = 16
        elif size == 0:
            size = end - start
        yield kind, start + header, start + size
        start += size


def find(data, path, start=0, end=None):
    """The payload span of the first box along path, as (start, end)."""
    end = len(data) if end is None else end
    kind, rest = path[0], path[1:]
    for found, payload, box_end in children(data, start, end):
        if found == kind:
            if found == b'meta':
                payload += 4  # a full box
            return (payload, box_end) if not rest else find(data, rest, payload, box_end)
    raise ValueError('no %s box' % kind)


def coded_picture(path):
    """The hvcC box and the coded data of the one picture heif-enc wrote."""
    data = open(path, 'rb').read()
    start, end = find(data, [b'meta', b'iprp', b'ipco'])
    hvcc = next(data[p - 8:e] for kind, p, e in children(data, start, end) if kind == b'hvcC')
    start, end = find(data, [b'meta', b'iloc'])
    version = data[start]
    sizes = data[start + 4] << 8 | data[start + 5]
    offset_size, length_size, base_size = sizes >> 12, sizes >> 8 & 15, sizes >> 4 & 15
    at = start + 6 + (2 if version < 2 else 4)  # past the item count
    at += 2 if version < 2 else 4  # item ID
    at += 2 if version in (1, 2) else 0  # construction method
    at += 2  # data reference index

    def number(size):
        nonlocal at
        value = int.from_bytes(data[at:at + size], 'big') if size else 0
        at += size
        return value

    base = number(base_size)
    if number(2) != 1:
        raise ValueError('more than one extent in ' + path)
    offset, length = number(offset_size), number(length_size)
    return hvcc, data[base + offset:base + offset + length]


def encode(png, quality):
    heic = png[:-4] + '.heic'
    subprocess.run(['heif-enc', '-q', str(quality), png, '-o', heic], check=True, stdout=subprocess.DEVNULL)
    return coded_picture(heic)


def grid_file(width, height, columns, rows, tiles, thumbnail):
    """The file: item 1 the grid, 2 .. n+1 its tiles row by row, n+2 the thumbnail."""
    tile_ids = list(range(2, 2 + len(tiles)))
    thumbnail_id = tile_ids[-1] + 1
    grid = struct.pack('>BBBBHH', 0, 0, rows - 1, columns - 1, width, height)
    pieces = [grid] + [data for _, data in tiles] + [thumbnail[1]]
    ids = [1] + tile_ids + [thumbnail_id]

    def infe(item, kind, hidden):
        return full_box(b'infe', 2, 1 if hidden else 0, struct.pack('>HH4s', item, 0, kind) + b'\0')

    def ispe(w, h):
        return full_box(b'ispe', 0, 0, struct.pack('>II', w, h))

    iinf = full_box(b'iinf', 0, 0, struct.pack('>H', len(ids)) + infe(1, b'grid', False) +
                    b''.join(infe(i, b'hvc1', True) for i in tile_ids) + infe(thumbnail_id, b'hvc1', False))
    iref = full_box(b'iref', 0, 0,
                    box(b'dimg', struct.pack('>HH', 1, len(tile_ids)) + b''.join(struct.pack('>H', i) for i in tile_ids)) +
                    box(b'thmb', struct.pack('>HHH', thumbnail_id, 1, 1)))
    # Properties, counted from 1: the tiles' coding and size, the grid's
    # size, the thumbnail's coding and size.
    ipco = box(b'ipco', tiles[0][0] + ispe(TILE, TILE) + ispe(width, height) + thumbnail[0] +
               ispe(*thumbnail_size(width, height)))
    essential = 0x80
    associations = [(1, [3])] + [(i, [essential | 1, 2]) for i in tile_ids] + [(thumbnail_id, [essential | 4, 5])]
    ipma = full_box(b'ipma', 0, 0, struct.pack('>I', len(associations)) + b''.join(
        struct.pack('>HB', item, len(props)) + bytes(props) for item, props in associations))
    hdlr = full_box(b'hdlr', 0, 0, struct.pack('>I4s12x', 0, b'pict') + b'\0')
    pitm = full_box(b'pitm', 0, 0, struct.pack('>H', 1))
    ftyp = box(b'ftyp', b'heic' + struct.pack('>I', 0) + b'mif1heic')

    def meta(mdat_start):
        offsets, at = [], mdat_start + 8
        for piece in pieces:
            offsets.append(at)
            at += len(piece)
        iloc = full_box(b'iloc', 0, 0, struct.pack('>BBH', 0x44, 0x00, len(ids)) + b''.join(
            struct.pack('>HHHII', item, 0, 1, offset, len(piece)) for item, offset, piece in zip(ids, offsets, pieces)))
        return full_box(b'meta', 0, 0, hdlr + pitm + iloc + iinf + iref + box(b'iprp', ipco + ipma))

    size_of_meta = len(meta(0))
    return ftyp + meta(len(ftyp) + size_of_meta) + box(b'mdat', b''.join(pieces))


def thumbnail_size(width, height):
    scale = THUMBNAIL / max(width, height)
    return round(width * scale), round(height * scale)


def main():
    picture, out = sys.argv[1], sys.argv[2]
    quality = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    width, height = (int(v) for v in subprocess.run(
        ['identify', '-format', '%w %h', picture], check=True, capture_output=True, text=True).stdout.split())
    columns, rows = -(-width // TILE), -(-height // TILE)
    with tempfile.TemporaryDirectory() as folder:
        # The last tiles overhang the picture, as a phone's do; the grid
        # crops them.
        subprocess.run(['convert', picture, '-background', 'black', '-extent', '%dx%d' % (columns * TILE, rows * TILE),
                        '-crop', '%dx%d' % (TILE, TILE), '+repage', '-define', 'png:compression-level=1',
                        os.path.join(folder, 'tile-%05d.png')], check=True)
        tiles = sorted(os.path.join(folder, name) for name in os.listdir(folder))
        if len(tiles) != columns * rows:
            raise SystemExit('expected %d tiles, made %d' % (columns * rows, len(tiles)))
        small = os.path.join(folder, 'thumbnail.png')
        subprocess.run(['convert', picture, '-resize', '%dx%d!' % thumbnail_size(width, height), small], check=True)
        with ThreadPoolExecutor(os.cpu_count()) as pool:
            coded = list(pool.map(lambda png: encode(png, quality), tiles + [small]))
    if any(hvcc != coded[0][0] for hvcc, _ in coded[:-1]):
        raise SystemExit('the tiles were coded with different parameters')
    with open(out, 'wb') as file:
        file.write(grid_file(width, height, columns, rows, coded[:-1], coded[-1]))


if __name__ == '__main__':
    main()
