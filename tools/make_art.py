#!/usr/bin/env python3
"""Draws Pictrim's own toolbar glyphs and program icon as 16-colour PNGs.

Each glyph is a 40 x 20 strip: the normal 20 x 20 image on the left and the
image shown while its button is disabled on the right. The icon is drawn on
a 32 x 32 grid: pictrim.png at that size for the windows, and
icons/NxN/pictrim.png at every size a desktop's menus and software centres
use, each drawn afresh at that size.
Run from the top of the tree: tools/make_art.py (writes src/resources/).
"""
import os
import struct
import zlib

# The sixteen colours of the classic VGA palette; index 13 (fuchsia) is the
# transparent key of the glyphs.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, CLEAR, AQUA, WHITE = range(8, 16)


class Canvas:
    def __init__(self, width, height, fill=CLEAR):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with inclusive corners."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def box(self, x0, y0, x1, y1, edge, inside=None):
        if inside is not None:
            self.fill(x0, y0, x1, y1, inside)
        self.fill(x0, y0, x1, y0, edge)
        self.fill(x0, y1, x1, y1, edge)
        self.fill(x0, y0, x0, y1, edge)
        self.fill(x1, y0, x1, y1, edge)

    def hline(self, x0, x1, y, colour):
        self.fill(x0, y, x1, y, colour)

    def paste(self, other, dx, dy):
        for y, row in enumerate(other.pixels):
            for x, colour in enumerate(row):
                self.put(x + dx, y + dy, colour)


class ScaledCanvas(Canvas):
    """A canvas of any size drawn on in the coordinates of a 32 x 32 grid:
    each grid cell covers its share of the pixels, and none vanishes, so a
    one-cell line stays at least one pixel wide at small sizes."""

    GRID = 32

    def __init__(self, size, fill=CLEAR):
        super().__init__(size, size, fill)

    def span(self, first, last):
        start = first * self.width // self.GRID
        return start, max(start, (last + 1) * self.width // self.GRID - 1)

    def fill(self, x0, y0, x1, y1, colour):
        left, right = self.span(x0, x1)
        top, bottom = self.span(y0, y1)
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                Canvas.put(self, x, y, colour)

    def put(self, x, y, colour):
        self.fill(x, y, x, y, colour)


ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def page(canvas, x0, y0, x1, y1):
    """A sheet of paper with a folded corner and lines of text."""
    canvas.box(x0, y0, x1, y1, BLACK, WHITE)
    for y in range(y0 + 3, y1 - 1, 2):
        canvas.hline(x0 + 2, x1 - 2, y, GRAY)
    canvas.fill(x1 - 2, y0, x1, y0 + 2, CLEAR)
    canvas.put(x1 - 2, y0, BLACK)
    canvas.fill(x1 - 2, y0 + 1, x1 - 2, y0 + 2, BLACK)
    canvas.hline(x1 - 1, x1, y0 + 2, BLACK)
    canvas.put(x1, y0 + 2, BLACK)


def open_glyph():
    c = Canvas(20, 20)
    c.box(1, 5, 6, 7, BLACK, YELLOW)         # the folder's tab
    c.box(1, 7, 14, 16, BLACK, YELLOW)       # the folder's back
    for y in range(10, 17):                  # the front flap, opening
        left = 2 + (16 - y) // 2
        c.hline(left, left + 13 - (16 - y) // 3, y, OLIVE)
    c.hline(5, 18, 10, BLACK)
    c.hline(1, 14, 16, BLACK)
    return c


def save_glyph():
    c = Canvas(20, 20)
    c.box(2, 2, 17, 17, BLACK, NAVY)
    c.box(5, 2, 14, 8, BLACK, WHITE)         # the label
    c.hline(7, 12, 4, GRAY)
    c.hline(7, 12, 6, GRAY)
    c.box(6, 12, 13, 17, BLACK, SILVER)      # the shutter
    c.fill(8, 13, 9, 16, NAVY)
    c.put(17, 2, CLEAR)
    return c


def copy_glyph():
    c = Canvas(20, 20)
    page(c, 1, 1, 10, 13)
    page(c, 8, 6, 18, 18)
    return c


def paste_glyph():
    c = Canvas(20, 20)
    c.box(1, 3, 13, 18, BLACK, OLIVE)        # the board
    c.box(4, 1, 10, 4, BLACK, SILVER)        # the clip
    c.hline(6, 8, 2, GRAY)
    page(c, 8, 8, 18, 18)
    return c


def exit_glyph():
    c = Canvas(20, 20)
    c.box(2, 1, 12, 18, BLACK, SILVER)       # the door frame
    c.fill(3, 2, 11, 17, GRAY)               # the dark way out
    for y in range(3, 19):                   # the door, swung open
        c.hline(3, 6 + (y > 10), y, MAROON)
    c.put(6, 10, YELLOW)                     # its knob
    c.hline(9, 17, 10, RED)                  # an arrow leaving
    for d in range(1, 4):
        c.put(17 - d, 10 - d, RED)
        c.put(17 - d, 10 + d, RED)
    return c


def disabled(normal):
    """The greyed image: the dark parts of the normal image in grey over a
    white copy shifted one pixel down and right; the light parts vanish."""
    c = Canvas(normal.width, normal.height)
    dark = [[colour != CLEAR and sum(PALETTE[colour]) < 3 * 0xA0 for colour in row] for row in normal.pixels]
    for y in range(normal.height):
        for x in range(normal.width):
            if dark[y][x]:
                c.put(x + 1, y + 1, WHITE)
    for y in range(normal.height):
        for x in range(normal.width):
            if dark[y][x]:
                c.put(x, y, GRAY)
    return c


def strip(normal):
    c = Canvas(normal.width * 2, normal.height)
    c.paste(normal, 0, 0)
    c.paste(disabled(normal), normal.width, 0)
    return c


def program_icon(size=32):
    """A landscape photograph with a wallpaper-sized frame laid on it."""
    c = ScaledCanvas(size)
    c.box(0, 3, 31, 28, BLACK, AQUA)         # the photograph, sky first
    c.fill(1, 4, 30, 12, BLUE)
    c.fill(1, 13, 30, 16, AQUA)
    c.fill(24, 5, 27, 8, YELLOW)             # the sun
    for x, y in ((24, 5), (27, 5), (24, 8), (27, 8)):
        c.put(x, y, BLUE)
    for x in range(1, 31):                   # two hills
        top = min(15 + (x - 8) ** 2 // 12, 16 + (x - 23) ** 2 // 10)
        c.fill(x, top, x, 27, GREEN)
    c.fill(1, 25, 30, 27, OLIVE)             # the ground
    for x in range(4, 22):                   # the frame: dashes of yellow and black
        colour = YELLOW if (x // 2) % 2 else BLACK
        c.put(x, 10, colour)
        c.put(x, 24, colour)
    for y in range(10, 25):
        colour = YELLOW if (y // 2) % 2 else BLACK
        c.put(4, y, colour)
        c.put(21, y, colour)
    return c


def png(canvas, transparent):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b""
    for row in canvas.pixels:
        packed = bytes((row[x] << 4) | (row[x + 1] if x + 1 < len(row) else 0) for x in range(0, len(row), 2))
        rows += b"\x00" + packed
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(colour) for colour in PALETTE)
    parts = [chunk(b"IHDR", header), chunk(b"PLTE", palette)]
    if transparent:
        parts.append(chunk(b"tRNS", bytes(0 if i == CLEAR else 255 for i in range(16))))
    parts += [chunk(b"IDAT", zlib.compress(rows, 9)), chunk(b"IEND", b"")]
    return b"\x89PNG\r\n\x1a\n" + b"".join(parts)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources")
    glyphs = {"open": open_glyph, "save": save_glyph, "copy": copy_glyph, "paste": paste_glyph, "exit": exit_glyph}
    os.makedirs(os.path.join(out, "glyphs"), exist_ok=True)
    for name, draw in glyphs.items():
        with open(os.path.join(out, "glyphs", name + ".png"), "wb") as f:
            f.write(png(strip(draw()), transparent=True))
    with open(os.path.join(out, "pictrim.png"), "wb") as f:
        f.write(png(program_icon(), transparent=True))
    for size in ICON_SIZES:
        folder = os.path.join(out, "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "pictrim.png"), "wb") as f:
            f.write(png(program_icon(size), transparent=True))


if __name__ == "__main__":
    main()
