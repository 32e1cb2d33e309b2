"""The 67 tile images of the sprite table and the turned gravity and jump
images. Every tile is 12 x 12 and transparent where the cell's background
colour (sky or water) should show, except the three images that are sprites of
a bigger size: the moving spike (24 x 24) and the large ball (16 x 16)."""

from .canvas import Canvas
from . import palette as P
from . import shapes
from .masks import SMALL_BALL, LARGE_BALL, tri_mask

# A bubble in the free half of each wet slope.
SLOPE_BUBBLE = {'bot_right': (2, 2), 'top_right': (2, 8), 'top_left': (8, 8), 'bot_left': (8, 2)}


def spikes():
    up = shapes.spike_up()
    dry = {'upward': up, 'downward': up.flip_v(), 'left': up.rot_ccw(), 'right': up.rot_cw()}
    out = {}
    for k, img in dry.items():
        out['spikes_' + k] = img
        wet = img.copy()
        spots = {'upward': [(0, 2), (9, 1)], 'downward': [(0, 8), (9, 9)],
                 'left': [(2, 0), (1, 9)], 'right': [(8, 0), (9, 9)]}[k]
        shapes.bubbles(wet, spots)
        out['spikes_wet_' + k] = wet
    return out


def gem(c, ox, oy, light, mid, dark):
    """A cut gem, 10 x 10, with its top-left at (ox, oy)."""
    rows = ['...oooo...',
            '..oWllmo..',
            '.oWlllmmo.',
            'oooooooooo',
            'oLlllmmmdo',
            '.oLllmmdo.',
            '..oLlmdo..',
            '...oLmo...',
            '....oo....']
    c.draw_rows(ox, oy, rows, {'o': P.INK, 'W': P.WHITE, 'l': light, 'L': light,
                               'm': mid, 'd': dark})


def respawn_gem():
    c = Canvas(12, 12)
    gem(c, 1, 1, P.GEM_L, P.GEM, P.GEM_D)
    return c


def respawn_indicator():
    """Where the ball comes back: a small beacon post, lit in the gem's colour."""
    c = Canvas(12, 12)
    c.draw_rows(0, 0, [
        '....oooo....',
        '...oWggo....',
        '...oggGo....',
        '....oooo....',
        '.....os.....',
        '.....os.....',
        '.....os.....',
        '.....os.....',
        '...oooooo...',
        '..osssssdo..',
        '..oddddddo..',
        '...oooooo...'], {'o': P.INK, 'W': P.WHITE, 'g': P.GEM, 'G': P.GEM_D,
                          's': P.STEEL_L, 'd': P.STEEL_D})
    c.set(7, 1, P.GEM_L)
    return c


def exit_cell():
    """One cell of the exit as it looks open: steel posts around a bright way
    out with an arrow up (the door, a view of its own, covers it while the
    exit is closed)."""
    c = Canvas(12, 12)
    for y in range(12):
        for x in range(2, 10):
            edge = min(x - 2, 9 - x)
            c.set(x, y, P.WHITE if edge >= 2 else (P.GOLD_L if edge == 1 else P.GOLD))
    for d in range(3):
        c.set(5 - d, 4 + d, P.GOLD_D)
        c.set(6 + d, 4 + d, P.GOLD_D)
    posts(c, 0, 12)
    return c


def door_rows(c, y0, h):
    for y in range(y0, y0 + h):
        for x in range(2, 10):
            col = P.ORANGE
            if x in (3, 6, 8):
                col = P.ORANGE_D
            elif x in (2, 5):
                col = P.ORANGE_L
            c.set(x, y, col)
        if (y - y0) % 6 == 2:
            c.hline(2, 9, y, P.ORANGE_D)
            c.set(4, y, P.STEEL_W)
            c.set(7, y, P.STEEL_W)


def posts(c, y0, h):
    for y in range(y0, y0 + h):
        c.set(0, y, P.INK)
        c.set(1, y, P.STEEL_L)
        c.set(10, y, P.STEEL_D)
        c.set(11, y, P.INK)


def life_ball():
    """The life pickup: a small ball with a white plus on it."""
    c = Canvas(12, 12)
    mask = [[1 if (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 22 else 0 for x in range(12)]
            for y in range(12)]
    c.blit(shapes.ball(mask, P.BALL_L, P.BALL, P.BALL_D, shine=False), 0, 0)
    c.rect(5, 3, 2, 6, P.WHITE)
    c.rect(3, 5, 6, 2, P.WHITE)
    c.set(2, 2, P.GOLD_L)
    return c


def popped_ball():
    """What is left of a popped ball: a flat torn skin with a few shreds."""
    c = Canvas(12, 12)
    c.draw_rows(0, 0, [
        '............',
        '..o......o..',
        '.oLo....oLo.',
        '..olo..olo..',
        '...o....o...',
        '............',
        '.o...oo...o.',
        'oLo.oLLo.oLo',
        '.oooLmmmooo.',
        'ooLLmmmmmddo',
        'oLmmmmmmddDo',
        'oooooooooooo'], {'o': P.INK, 'L': P.BALL_L, 'l': P.BALL, 'm': P.BALL,
                          'd': P.BALL_D, 'D': P.BALL_D})
    return c


def deflator():
    """A solid block with four arrow heads pointing in at its centre: it
    squeezes a large ball small."""
    c = shapes.bevel_block(P.STEEL_W, P.STEEL_L, P.STEEL)
    c.draw_rows(2, 2, [
        '.aaaaaa.',
        '..aaaa..',
        'a..aa..a',
        'aa.oo.aa',
        'aa.oo.aa',
        'a..aa..a',
        '..aaaa..',
        '.aaaaaa.'], {'a': P.GEM_D, 'o': P.INK})
    return c


def inflator():
    """A round valve with four arrow heads pointing out: it blows a small ball
    up. Round where the deflator is square; one image serves all four
    placements."""
    c = Canvas(12, 12)
    for y in range(12):
        for x in range(12):
            d = (x - 5.5) ** 2 + (y - 5.5) ** 2
            if d <= 6.2 ** 2:
                c.set(x, y, P.INK if d > 5.1 ** 2 else (P.GEM if x + y < 7 else P.GEM_D))
    c.draw_rows(1, 1, [
        '....ww....',
        '...wwww...',
        '....ww....',
        '.w..ww..w.',
        'wwwwoowwww',
        'wwwwoowwww',
        '.w..ww..w.',
        '....ww....',
        '...wwww...',
        '....ww....'], {'w': P.WHITE, 'o': P.GEM_L})
    return c


def gravity_symbol():
    """An arrow up over a ball: gravity turns over."""
    c = Canvas(12, 12)
    c.draw_rows(2, 2, [
        '...ww...',
        '..wwww..',
        '.ww..ww.',
        '...ww...',
        '...ww...',
        '..bbbb..',
        '.bBbbbb.',
        '..bbbb..'], {'w': P.WHITE, 'b': P.BALL, 'B': P.BALL_L})
    return c


def jump_symbol():
    """A double chevron up: the jump goes higher."""
    c = Canvas(12, 12)
    c.draw_rows(2, 2, [
        '...ww...',
        '..wwww..',
        '.ww..ww.',
        'ww.ww.ww',
        '..wwww..',
        '.ww..ww.',
        'ww....ww',
        '........'], {'w': P.WHITE})
    return c


def speed_symbol():
    c = Canvas(12, 12)
    c.draw_rows(2, 1, [
        '....oyy.',
        '...oyyo.',
        '..oyyo..',
        '.oyyyyyo',
        '..ooyyo.',
        '...oyo..',
        '..oyo...',
        '.oyo....',
        '.oo.....'], {'o': P.INK, 'y': P.GOLD_L})
    return c


def bonus(light, mid, dark, symbol):
    c = shapes.bevel_block(light, mid, dark)
    c.blit(symbol, 0, 0)
    return c


def ring_quarters():
    from .rings import ring_tiles
    return ring_tiles()


def slopes():
    wall = shapes.brick_wall(12, 12)
    out = {}
    for corner in ('bot_right', 'top_right', 'top_left', 'bot_left'):
        mask = tri_mask(corner)
        dry = masked(wall, mask)
        slope_edge(dry, mask, P.BRICK_L)
        out['tri_' + corner] = dry
        wet = masked(wall, mask)
        slope_edge(wet, mask, P.WATER_L)
        shapes.bubbles(wet, [SLOPE_BUBBLE[corner]])
        out['tri_wet_' + corner] = wet
        out['tri_rubber_' + corner] = rubber_slope(mask)
    return out


def masked(src, mask):
    c = Canvas(12, 12)
    for y in range(12):
        for x in range(12):
            if mask[y][x]:
                c.set(x, y, src.get(x, y))
    return c


def slope_edge(c, mask, colour):
    """Lines the slope's face: ink on the solid pixels next to the free half,
    and `colour` just inside it, so the face reads as a lit edge."""
    def free(x, y):
        return 0 <= x < 12 and 0 <= y < 12 and not mask[y][x]

    face = {(x, y) for y in range(12) for x in range(12) if mask[y][x] and
            any(free(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
    for (x, y) in face:
        c.set(x, y, P.INK)
    for y in range(12):
        for x in range(12):
            if mask[y][x] and (x, y) not in face and any(
                    (x + dx, y + dy) in face for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.set(x, y, colour)


def rubber_slope(mask):
    """A rubber slope: soft blue with studs and a light face, no bricks."""
    c = Canvas(12, 12)
    for y in range(12):
        for x in range(12):
            if mask[y][x]:
                c.set(x, y, P.RUBBER)
    for sx, sy in ((3, 3), (7, 3), (3, 7), (7, 7), (5, 5), (9, 9), (1, 1), (9, 1), (1, 9)):
        if mask[sy][sx]:
            c.set(sx, sy, P.RUBBER_L)
            if sy + 1 < 12 and sx + 1 < 12 and mask[sy + 1][sx + 1]:
                c.set(sx + 1, sy + 1, P.RUBBER_D)
    slope_edge(c, mask, P.RUBBER_L)
    for y in range(12):
        for x in range(12):
            border = x in (0, 11) or y in (0, 11)
            if c.get(x, y) == P.INK + (255,) or (mask[y][x] and border):
                c.set(x, y, P.RUBBER_D)
    return c


def small_ball():
    return shapes.ball(SMALL_BALL, P.BALL_L, P.BALL, P.BALL_D)


def large_ball():
    return shapes.ball(LARGE_BALL, P.BALL_L, P.BALL, P.BALL_D)


def moving_spike():
    return shapes.star_ball(24, 8, 6.5, 11.6)


def bonus_images():
    """The gravity, speed and jump blocks with the turned gravity and jump
    images: the block keeps its light from the upper left, only its symbol
    turns so that it points away from the wall it stands on."""
    out = {
        'speed': bonus(P.ORANGE_L, P.ORANGE, P.ORANGE_D, speed_symbol()),
    }
    for name, cols, symbol in (('gravity', (P.PURPLE_L, P.PURPLE, P.PURPLE_D), gravity_symbol()),
                               ('jump', (P.GREEN_L, P.GREEN, P.GREEN_D), jump_symbol())):
        out[name] = bonus(*cols, symbol)
        out[name + '_right_wall'] = bonus(*cols, symbol.rot_ccw())
        out[name + '_ceiling'] = bonus(*cols, symbol.rot_180())
        out[name + '_left_wall'] = bonus(*cols, symbol.rot_cw())
    return out


def all_tiles():
    """Name -> image for every tile of the table and the six turned images."""
    out = {
        'bricks_red_normal': shapes.brick_wall(12, 12),
        'bricks_blue_rubber': shapes.rubber_cushion(),
        'respawn_gem': respawn_gem(),
        'respawn_indicator': respawn_indicator(),
        'exit': exit_cell(),
        'extra_life': life_ball(),
        'moving_spike': moving_spike(),
        'small_ball': small_ball(),
        'popped_ball': popped_ball(),
        'large_ball': large_ball(),
        'deflator': deflator(),
        'inflator': inflator(),
    }
    out.update(spikes())
    out.update(ring_quarters())
    out.update(slopes())
    out.update(bonus_images())
    return out


TURNED = ['gravity_right_wall', 'gravity_ceiling', 'gravity_left_wall',
          'jump_right_wall', 'jump_ceiling', 'jump_left_wall']
