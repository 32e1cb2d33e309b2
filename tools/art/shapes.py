"""Shapes shared by several images: bricks, the rubber cushion, bevelled
bonus blocks, spikes, balls, ring arcs and arrows."""

import math

from .canvas import Canvas
from . import palette as P


def brick_wall(w, h):
    """Red bricks in running bond with dark mortar; 4-pixel courses so that
    walls of tiles join without seams."""
    c = Canvas(w, h, P.MORTAR + (255,))
    for course in range(0, h, 4):
        shift = 0 if (course // 4) % 2 == 0 else 3
        starts = [x - shift for x in range(0, w + 6, 6)]
        for x0 in starts:
            bx0, bx1 = max(x0, 0), min(x0 + 4, w - 1)
            for y in range(course, min(course + 3, h)):
                for x in range(bx0, bx1 + 1):
                    col = P.BRICK
                    if y == course or x == x0:
                        col = P.BRICK_L
                    elif y == course + 2 or x == x0 + 4:
                        col = P.BRICK_D
                    c.set(x, y, col)
    return c


def rubber_cushion(size=12):
    """A blue pillow with rounded corners, a sheen and studs: rubber reads as
    soft and round where a brick is square and cut."""
    c = Canvas(size, size)
    n = size - 1
    for y in range(size):
        for x in range(size):
            corner = min(x, n - x) + min(y, n - y)
            if corner == 0:
                continue
            edge = x == 0 or y == 0 or x == n or y == n or corner == 1
            if edge:
                c.set(x, y, P.RUBBER_D)
            elif x + y <= 4 or (x == 1 or y == 1) and x + y <= 8:
                c.set(x, y, P.RUBBER_L)
            elif x + y >= 2 * n - 3 or x == n - 1 or y == n - 1:
                c.set(x, y, P.RUBBER_D if x + y >= 2 * n - 1 else (36, 70, 170))
            else:
                c.set(x, y, P.RUBBER)
    # Studs: a square of four round bumps.
    for sx, sy in ((3, 3), (7, 3), (3, 7), (7, 7)):
        c.set(sx, sy, P.RUBBER_L)
        c.set(sx + 1, sy, P.RUBBER)
        c.set(sx, sy + 1, P.RUBBER)
        c.set(sx + 1, sy + 1, P.RUBBER_D)
    c.set(2, 2, P.WHITE)
    return c


def bevel_block(light, mid, dark, size=12):
    """A solid block with a lit top-left and a shaded bottom-right edge inside a
    dark outline: the look of every bonus block."""
    c = Canvas(size, size, mid + (255,))
    n = size - 1
    for i in range(size):
        c.set(i, 1, light)
        c.set(1, i, light)
        c.set(i, n - 1, dark)
        c.set(n - 1, i, dark)
    c.frame(0, 0, size, size, P.INK)
    c.set(1, 1, P.WHITE)
    return c


def spike_up():
    """One tall steel needle on a narrow base plate, pointing up, 12 x 12,
    kept over the cell's thin strip (pixels 4 to 8 across) that kills: what
    looks sharp is what hurts."""
    c = Canvas(12, 12)
    c.draw_rows(0, 0, [
        '.....oo.....',
        '....oWLo....',
        '....oWLo....',
        '....oWMo....',
        '...oWLMDo...',
        '...oWLMDo...',
        '...oWLMDo...',
        '..oWLLMMDo..',
        '..oWLLMMDo..',
        '..oWLLMMDo..',
        '.oLLLLLLLLo.',
        '.oooooooooo.'], {'o': P.INK, 'W': P.STEEL_W, 'L': P.STEEL_L, 'M': P.STEEL,
                          'D': P.STEEL_D})
    return c


def bubbles(c, spots):
    """Small air bubbles: the mark of a wet tile."""
    for x, y in spots:
        c.set(x, y, P.WATER_L)
        c.set(x + 1, y, P.WHITE)
        c.set(x, y + 1, P.WHITE)
        c.set(x + 1, y + 1, P.WATER_L)


def ball(mask, light, mid, dark, shine=True):
    """A ball filling the rules' pixel mask: ink outline on the mask's border,
    shaded from a light upper left to a dark lower right."""
    size = len(mask)
    c = Canvas(size, size)
    centre = (size - 1) / 2.0

    def solid(x, y):
        return 0 <= x < size and 0 <= y < size and mask[y][x]

    for y in range(size):
        for x in range(size):
            if not solid(x, y):
                continue
            if not all(solid(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.set(x, y, P.INK)
                continue
            d = ((x - centre) + (y - centre)) / size
            if d > 0.28:
                c.set(x, y, dark)
            elif d < -0.3:
                c.set(x, y, light)
            else:
                c.set(x, y, mid)
    if shine:
        s = size // 4
        c.set(s, s, P.WHITE)
        c.set(s + 1, s, P.WHITE)
        c.set(s, s + 1, P.WHITE)
    return c


def ellipse_band(w, h, cx, cy, ax, ay, thick):
    """Pixels of an elliptic band: inside the ellipse of semi-axes (ax, ay) and
    outside the one of (ax - thick, ay - thick), both centred on (cx, cy).
    Returns a dict (x, y) -> 'edge' or 'fill'."""
    def inside(x, y, a, b):
        if a <= 0 or b <= 0:
            return False
        px, py = x + 0.5 - cx, y + 0.5 - cy
        return (px / a) ** 2 + (py / b) ** 2 <= 1.0

    band = {}
    for y in range(-1, h + 1):
        for x in range(-1, w + 1):
            if inside(x, y, ax, ay) and not inside(x, y, ax - thick, ay - thick):
                band[(x, y)] = 'fill'
    for (x, y) in list(band):
        if any((x + dx, y + dy) not in band for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            band[(x, y)] = 'edge'
    return band


def arrow(c, x, y, direction, colour, length=5, head=2):
    """An arrow whose tip is at (x, y), pointing 'up', 'down', 'left' or
    'right': a head of `head` rows and a one-pixel shaft."""
    dx, dy = {'up': (0, 1), 'down': (0, -1), 'left': (1, 0), 'right': (-1, 0)}[direction]
    for k in range(length):
        c.set(x + dx * k, y + dy * k, colour)
    for k in range(1, head + 1):
        c.set(x + dx * k + dy * k, y + dy * k + dx * k, colour)
        c.set(x + dx * k - dy * k, y + dy * k - dx * k, colour)


def star_ball(size, spikes, r_core, r_tip):
    """A spiked steel ball: a core with `spikes` sharp points around it."""
    c = Canvas(size, size)
    centre = size / 2.0
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5 - centre, y + 0.5 - centre
            r = math.hypot(px, py)
            ang = math.atan2(py, px)
            # Distance of the angle to the nearest spike direction, 0..1.
            t = abs(((ang / (2 * math.pi) * spikes) % 1.0) - 0.5) * 2
            reach = r_core + (r_tip - r_core) * max(0.0, (t - 0.45) / 0.55) ** 1.4
            if r <= reach:
                lit = (px + py) / size
                if r <= r_core:
                    col = P.STEEL_L if lit < -0.15 else (P.STEEL_D if lit > 0.2 else P.STEEL)
                else:
                    col = P.STEEL_W if lit < 0 else P.STEEL_L
                c.set(x, y, col)
    return c.outline(P.INK)
