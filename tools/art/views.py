"""What the view templates show (balls, rings, the revival point, the life
pickup, the exit with its door, the moving spike) and the display's icons."""

from .canvas import Canvas
from . import palette as P
from . import rings
from . import tiles


def exit_frame():
    """The exit's posts and lintel, 12 x 24, open in the middle: drawn in
    front of the door so the door seems to slide inside it."""
    c = Canvas(12, 24)
    tiles.posts(c, 0, 24)
    c.hline(0, 11, 0, P.INK)
    c.hline(1, 10, 1, P.STEEL_L)
    c.set(0, 1, P.INK)
    c.set(11, 1, P.INK)
    c.hline(2, 9, 2, P.INK)
    return c


def exit_door():
    """The door that closes the opening, 12 x 24 (the opening is pixels 2..9
    across and 3..23 down); it slides out of the opening when the exit opens."""
    c = Canvas(12, 24)
    tiles.door_rows(c, 3, 21)
    c.hline(2, 9, 3, P.ORANGE_L)
    return c


def exit_inside():
    """What an open exit shows behind its door: a bright way out with an
    arrow up, 12 x 24."""
    c = Canvas(12, 24)
    for y in range(3, 24):
        for x in range(2, 10):
            edge = min(x - 2, 9 - x)
            c.set(x, y, P.WHITE if edge >= 2 else (P.GOLD_L if edge == 1 else P.GOLD))
    for k, y in enumerate((8, 13, 18)):
        for d in range(3):
            c.set(5 - d, y + d, P.GOLD_D)
            c.set(6 + d, y + d, P.GOLD_D)
    return c


def revival_taken():
    """A revival point already reached: the gem grey and dim, with a bold tick."""
    c = Canvas(12, 12)
    tiles.gem(c, 1, 1, P.GREY_L, P.GREY, P.GREY_D)
    tick = Canvas(12, 12)
    tick.draw_rows(1, 3, [
        '........ww',
        '.......ww.',
        'ww....ww..',
        '.ww..ww...',
        '..wwww....',
        '...ww.....'], {'w': P.WHITE})
    c.blit(tick.outline(P.INK), 0, 0)
    return c


def life_icon():
    """The display's life mark, 8 x 8: a small ball."""
    from .shapes import ball
    mask = [[1 if (x - 3.5) ** 2 + (y - 3.5) ** 2 <= 15 else 0 for x in range(8)]
            for y in range(8)]
    c = ball(mask, P.BALL_L, P.BALL, P.BALL_D, shine=False)
    c.set(2, 2, P.WHITE)
    return c


def ring_icon():
    """The display's mark for a ring still to take, 6 x 6: a hollow gold ring,
    where the life mark is a filled ball."""
    c = Canvas(6, 6)
    c.draw_rows(0, 0, [
        '.oooo.',
        'oGggGo',
        'og..go',
        'og..go',
        'oDggDo',
        '.oooo.'], {'o': P.INK, 'g': P.GOLD, 'G': P.GOLD_L, 'D': P.GOLD_D})
    return c


def bonus_bar_back():
    """The bonus bar's empty trough, 36 x 4; the bar is drawn over it."""
    c = Canvas(36, 4)
    c.rect(1, 1, 34, 2, P.CASE_D)
    c.hline(1, 34, 0, P.INK)
    c.hline(1, 34, 3, P.INK)
    c.vline(0, 1, 2, P.INK)
    c.vline(35, 1, 2, P.INK)
    return c


def bonus_bar():
    """The bonus bar, 36 x 4, over its trough and drawn from the left by the
    remaining time; its outline matches the trough's."""
    c = bonus_bar_back()
    for x in range(1, 35):
        c.set(x, 1, P.GOLD_L)
        c.set(x, 2, P.GOLD if x % 4 else P.ORANGE)
    return c


def all_views():
    t = tiles
    out = {
        'ball_small': t.small_ball(),
        'ball_large': t.large_ball(),
        'ball_popped': t.popped_ball(),
        'revival_normal': t.respawn_gem(),
        'revival_point_taken': revival_taken(),
        'life_pickup': t.life_ball(),
        'exit_frame': exit_frame(),
        'exit_door': exit_door(),
        'exit_inside': exit_inside(),
        'move_spike': t.moving_spike(),
    }
    out.update(rings.ring_views())
    return out


def all_hud():
    return {
        'life_icon': life_icon(),
        'ring_icon': ring_icon(),
        'bonus_bar_back': bonus_bar_back(),
        'bonus_bar': bonus_bar(),
    }
