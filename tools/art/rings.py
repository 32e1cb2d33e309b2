"""Rings: each kind whole (what the ring views show, split into the far half
drawn behind the ball and the near half drawn in front of it) and cut into the
four 12 x 12 quarters of the tile table.

An upright ring stands in one column over two cells (12 x 24); its left arc is
the far half and its right arc the near one. A flat ring lies in one row over
two cells (24 x 12); its upper arc is the far half and its lower arc the near
one. The rims sit where the rules put them: on the cells' centre line, at the
ends of the pair. Large rings are wide ovals with a thick band, small rings
narrow ones with a thin band; a collected or rim-only ring is grey and hollow."""

from .canvas import Canvas
from . import palette as P
from . import shapes

# (semi-axis across, band thickness) for small and large rings.
GEOMETRY = {'small': (3.6, 1.7), 'large': (5.1, 2.2)}


def upright_halves(size, active):
    """(far, near) images of an upright ring, each 12 x 24."""
    ax, thick = GEOMETRY[size]
    if not active:
        thick = 1.1
    band = shapes.ellipse_band(12, 24, 6.0, 12.0, ax, 11.4, thick)
    far, near = Canvas(12, 24), Canvas(12, 24)
    for (x, y), kind in band.items():
        is_near = x >= 6
        target = near if is_near else far
        if active:
            if is_near:
                col = P.GOLD_L if (kind == 'edge' and y < 9 and x <= 9) else P.GOLD
            else:
                col = P.GOLD_D
        else:
            col = P.GREY_L if is_near else P.GREY_D
        target.set(x, y, col)
    return _outline_pair(far, near, band)


def _outline_pair(far, near, band):
    """Ink around the whole band; each ink pixel goes with the half whose band
    pixel it borders, so the two halves together show one outlined ring."""
    far_o, near_o = far.copy(), near.copy()
    for y in range(far.h):
        for x in range(far.w):
            if (x, y) in band:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if (x + dx, y + dy) in band:
                    owner = near if near.get(x + dx, y + dy)[3] else far
                    (near_o if owner is near else far_o).set(x, y, P.INK)
                    break
    return far_o, near_o


def flat_halves(size, active):
    """(far, near) images of a flat ring, each 24 x 12: the upright ring laid
    on its side, so its left arc (far) becomes the upper one."""
    far, near = upright_halves(size, active)
    return _transpose(far), _transpose(near)


def _transpose(c):
    out = Canvas(c.h, c.w)
    for y in range(c.h):
        for x in range(c.w):
            out.set(y, x, c.get(x, y))
    return out


def ring_tiles():
    """The 32 quarters named as the table names them: for an upright ring TOP
    and BOT are its cells and LEFT (far) and RIGHT (near) its halves; for a
    flat ring LEFT and RIGHT are its cells and TOP (far) and BOT (near) its
    halves."""
    out = {}
    for active in (True, False):
        state = 'active' if active else 'inactive'
        for size in ('large', 'small'):
            far, near = upright_halves(size, active)
            out['hoop_%s_vert_top_left_%s' % (state, size)] = far.crop(0, 0, 12, 12)
            out['hoop_%s_vert_bot_left_%s' % (state, size)] = far.crop(0, 12, 12, 12)
            out['hoop_%s_vert_top_right_%s' % (state, size)] = near.crop(0, 0, 12, 12)
            out['hoop_%s_vert_bot_right_%s' % (state, size)] = near.crop(0, 12, 12, 12)
            far, near = flat_halves(size, active)
            out['hoop_%s_horiz_top_left_%s' % (state, size)] = far.crop(0, 0, 12, 12)
            out['hoop_%s_horiz_top_right_%s' % (state, size)] = far.crop(12, 0, 12, 12)
            out['hoop_%s_horiz_bot_left_%s' % (state, size)] = near.crop(0, 0, 12, 12)
            out['hoop_%s_horiz_bot_right_%s' % (state, size)] = near.crop(12, 0, 12, 12)
    return out


# Template name -> (upright, size), after the image number of the ring's first
# quarter: 13 flat large, 17 flat small, 29 upright large, 33 upright small.
TEMPLATES = {'13': (False, 'large'), '17': (False, 'small'),
             '29': (True, 'large'), '33': (True, 'small')}


def ring_views():
    """Name -> image of the ring views: ring_NN_{on,off}_{back,front}."""
    out = {}
    for number, (upright, size) in TEMPLATES.items():
        for active, state in ((True, 'on'), (False, 'off')):
            far, near = (upright_halves if upright else flat_halves)(size, active)
            out['ring_%s_%s_back' % (number, state)] = far
            out['ring_%s_%s_front' % (number, state)] = near
    return out
