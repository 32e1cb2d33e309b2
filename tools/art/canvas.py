"""A small RGBA pixel canvas and a PNG writer, standard library only.

Every image of the game is drawn on a Canvas and encoded by png_bytes, which
uses fixed zlib settings and no time stamps, so running the tool again gives the
same bytes; make_art.py writes them through tools/output_file.py.
"""

import struct
import zlib

CLEAR = (0, 0, 0, 0)


class Canvas:
    """A w x h grid of (r, g, b, a) tuples, row 0 at the top."""

    def __init__(self, w, h, fill=CLEAR):
        self.w = w
        self.h = h
        self.px = [fill] * (w * h)

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        if not self.inside(x, y):
            return CLEAR
        return self.px[y * self.w + x]

    def set(self, x, y, c):
        """Sets one pixel; points outside the canvas are ignored."""
        if self.inside(x, y):
            self.px[y * self.w + x] = c if len(c) == 4 else (c[0], c[1], c[2], 255)

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def frame(self, x, y, w, h, c):
        self.hline(x, x + w - 1, y, c)
        self.hline(x, x + w - 1, y + h - 1, c)
        self.vline(x, y, y + h - 1, c)
        self.vline(x + w - 1, y, y + h - 1, c)

    def line(self, x0, y0, x1, y1, c):
        """Bresenham line, both ends included."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def draw_rows(self, x, y, rows, colours):
        """Draws a picture given as strings; each character is a key of colours,
        '.' and ' ' are left untouched."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in '. ':
                    continue
                self.set(x + i, y + j, colours[ch])

    def blit(self, src, x, y):
        """Draws src over this canvas at (x, y) with straight alpha blending."""
        for j in range(src.h):
            for i in range(src.w):
                s = src.px[j * src.w + i]
                if s[3] == 0 or not self.inside(x + i, y + j):
                    continue
                if s[3] == 255:
                    self.set(x + i, y + j, s)
                    continue
                d = self.get(x + i, y + j)
                a = s[3] / 255.0
                da = d[3] / 255.0
                oa = a + da * (1 - a)
                mix = [round((s[k] * a + d[k] * da * (1 - a)) / oa) for k in range(3)]
                self.set(x + i, y + j, (mix[0], mix[1], mix[2], round(oa * 255)))

    def copy(self):
        out = Canvas(self.w, self.h)
        out.px = list(self.px)
        return out

    def crop(self, x, y, w, h):
        out = Canvas(w, h)
        for j in range(h):
            for i in range(w):
                out.set(i, j, self.get(x + i, y + j))
        return out

    def flip_h(self):
        out = Canvas(self.w, self.h)
        for j in range(self.h):
            for i in range(self.w):
                out.set(self.w - 1 - i, j, self.get(i, j))
        return out

    def flip_v(self):
        out = Canvas(self.w, self.h)
        for j in range(self.h):
            for i in range(self.w):
                out.set(i, self.h - 1 - j, self.get(i, j))
        return out

    def rot_cw(self):
        """Turned a quarter clockwise (what was up points right)."""
        out = Canvas(self.h, self.w)
        for j in range(self.h):
            for i in range(self.w):
                out.set(self.h - 1 - j, i, self.get(i, j))
        return out

    def rot_ccw(self):
        """Turned a quarter anticlockwise (what was up points left)."""
        out = Canvas(self.h, self.w)
        for j in range(self.h):
            for i in range(self.w):
                out.set(j, self.w - 1 - i, self.get(i, j))
        return out

    def rot_180(self):
        return self.flip_h().flip_v()

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for j in range(out.h):
            for i in range(out.w):
                out.px[j * out.w + i] = self.px[(j // k) * self.w + i // k]
        return out

    def outline(self, c, diagonal=False):
        """Returns a copy with a one-pixel outline of colour c around every
        opaque shape (drawn on transparent pixels next to opaque ones)."""
        out = self.copy()
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for j in range(self.h):
            for i in range(self.w):
                if self.get(i, j)[3] != 0:
                    continue
                if any(self.get(i + dx, j + dy)[3] != 0 for dx, dy in steps):
                    out.set(i, j, c)
        return out

    def png_bytes(self):
        raw = bytearray()
        for j in range(self.h):
            raw.append(0)
            for p in self.px[j * self.w:(j + 1) * self.w]:
                raw.extend(p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        ihdr = struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
                chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))
