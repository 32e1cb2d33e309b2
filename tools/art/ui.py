"""The handset around the game: keypad keys, their glyphs, the sound icons,
the title logo, the bezel that frames the 132 x 96 screen, the pop-up panel and
the ad card. Panels and keys keep their corners within 4 to 6 pixels of each
edge and are plain in the middle, so they can be stretched as nine slices."""

from .canvas import Canvas, CLEAR
from . import palette as P
from .shapes import arrow

SCREEN_W, SCREEN_H = 132, 96


def rounded(c, x, y, w, h, r, colour):
    """Fills a rectangle with corners cut to radius r (pixel-stepped)."""
    for yy in range(h):
        for xx in range(w):
            dx = max(r - 1 - xx, xx - (w - r), 0)
            dy = max(r - 1 - yy, yy - (h - r), 0)
            if dx * dx + dy * dy <= (r - 0.5) ** 2 or dx == 0 or dy == 0:
                c.set(x + xx, y + yy, colour)


def key(state):
    """A key of the keypad, 40 x 28: a raised light face on a dark rim;
    pressed sits lower with a darker face, disabled is flat and dim."""
    c = Canvas(40, 28)
    rounded(c, 0, 0, 40, 28, 5, P.INK)
    if state == 'normal':
        rounded(c, 1, 1, 38, 26, 4, P.KEY_D)
        rounded(c, 1, 1, 38, 23, 4, P.KEY)
        rounded(c, 2, 2, 36, 20, 3, P.KEY_L)
        rounded(c, 3, 3, 34, 18, 3, P.KEY)
    elif state == 'pressed':
        rounded(c, 1, 1, 38, 26, 4, P.KEY_D)
        rounded(c, 1, 3, 38, 24, 4, (170, 172, 166))
        rounded(c, 2, 4, 36, 22, 3, P.KEY_D)
        rounded(c, 3, 5, 34, 20, 3, (170, 172, 166))
    else:
        rounded(c, 1, 1, 38, 26, 4, P.GREY_D)
        rounded(c, 2, 2, 36, 24, 3, P.GREY)
    return c


GLYPH_ROWS = {
    'select': ['............',
               '..........##',
               '.........##.',
               '........##..',
               '.##....##...',
               '..##..##....',
               '...####.....',
               '....##......',
               '............'],
    'back': ['....#.......',
             '...##.......',
             '..#######...',
             '...##....#..',
             '....#.....#.',
             '..........#.',
             '..........#.',
             '.........#..',
             '....#####...'],
    'centre': ['...######...',
               '..#......#..',
               '.#..####..#.',
               '.#.######.#.',
               '.#.######.#.',
               '.#..####..#.',
               '..#......#..',
               '...######...'],
    'settings': ['.....##.....',
                 '..#.####.#..',
                 '.##########.',
                 '..###..###..',
                 '####....####',
                 '####....####',
                 '..###..###..',
                 '.##########.',
                 '..#.####.#..',
                 '.....##.....'],
    'exit': ['.....##.....',
             '..##.##.##..',
             '.##..##..##.',
             '##...##...##',
             '##...##...##',
             '##........##',
             '.##......##.',
             '..########..',
             '....####....'],
    'sound_on': ['....#.......',
                 '...##...#...',
                 '#####.#..#..',
                 '#####..#.#..',
                 '#####..#.#..',
                 '#####.#..#..',
                 '...##...#...',
                 '....#.......'],
    'sound_off': ['....#.......',
                  '...##.......',
                  '#####.#...#.',
                  '#####..#.#..',
                  '#####...#...',
                  '#####..#.#..',
                  '...##.#...#.',
                  '....#.......'],
}


def glyph(name, colour=P.INK):
    """A 12 x 12 key glyph in one colour on transparent, centred."""
    c = Canvas(12, 12)
    if name.startswith('arrow_'):
        direction = name[len('arrow_'):]
        tri = Canvas(12, 12)
        for k in range(5):
            tri.hline(6 - k - 1, 5 + k, 3 + k, colour)
        turn = {'up': lambda t: t, 'down': lambda t: t.flip_v(),
                'left': lambda t: t.rot_ccw(), 'right': lambda t: t.rot_cw()}[direction]
        return turn(tri)
    rows = GLYPH_ROWS[name]
    top = (12 - len(rows)) // 2
    c.draw_rows(0, top, rows, {'#': colour})
    return c


LETTERS = {
    'K': ['###...###',
          '###..###.',
          '###.###..',
          '######...',
          '#####....',
          '######...',
          '###.###..',
          '###..###.',
          '###...###',
          '###...###'],
    'L': ['###......',
          '###......',
          '###......',
          '###......',
          '###......',
          '###......',
          '###......',
          '###......',
          '########.',
          '########.'],
}


def logo():
    """The title "KOLO", 60 x 18: gold letters with an ink outline and a drop
    shadow; each O is the red ball."""
    from .shapes import ball
    from .masks import SMALL_BALL
    letters = Canvas(60, 18)
    x = 2
    for ch in 'KOLO':
        if ch == 'O':
            letters.blit(ball(SMALL_BALL, P.BALL_L, P.BALL, P.BALL_D), x, 2)
            x += 14
            continue
        for yy, row in enumerate(LETTERS[ch]):
            for xx, bit in enumerate(row):
                if bit == '#':
                    col = P.GOLD_L if yy < 3 else (P.GOLD_D if yy >= 8 else P.GOLD)
                    letters.set(x + xx, 3 + yy, col)
        x += 11
    out = Canvas(60, 18)
    shadow = Canvas(60, 18)
    for yy in range(18):
        for xx in range(60):
            if letters.get(xx, yy)[3]:
                shadow.set(xx + 1, yy + 2, P.CASE_D)
    out.blit(shadow.outline(P.CASE_D), 0, 0)
    out.blit(letters.outline(P.INK, diagonal=True), 0, 0)
    return out


def bezel():
    """The handset's face around the screen, 152 x 124, with a transparent
    132 x 96 window at (10, 18), a speaker slot above it and a dark screen rim."""
    w, h, wx, wy = 152, 124, 10, 18
    c = Canvas(w, h)
    rounded(c, 0, 0, w, h, 10, P.INK)
    rounded(c, 1, 1, w - 2, h - 2, 9, P.CASE_L)
    rounded(c, 2, 3, w - 4, h - 5, 8, P.CASE)
    # Speaker slot and a small status light.
    for k in range(5):
        c.hline(w // 2 - 12, w // 2 + 11, 6 + 2 * k - 1, P.CASE_D) if k % 2 else None
    c.rect(w // 2 - 12, 6, 24, 1, P.CASE_D)
    c.rect(w // 2 - 12, 8, 24, 1, P.CASE_D)
    c.rect(w // 2 - 12, 10, 24, 1, P.CASE_D)
    c.set(18, 8, P.GREEN_L)
    c.set(19, 8, P.GREEN)
    # Screen rim: a dark recess two pixels wide around the window.
    c.rect(wx - 3, wy - 3, SCREEN_W + 6, SCREEN_H + 6, P.CASE_L)
    c.rect(wx - 2, wy - 2, SCREEN_W + 4, SCREEN_H + 4, P.BLACK)
    c.rect(wx, wy, SCREEN_W, SCREEN_H, CLEAR)
    return c


def side_panel():
    """The plastic that holds the display and the keypad beside the screen in the wide
    layout, 152 x 260: the bezel's rounded edge and faces, without a window."""
    w, h = 152, 260
    c = Canvas(w, h)
    rounded(c, 0, 0, w, h, 10, P.INK)
    rounded(c, 1, 1, w - 2, h - 2, 9, P.CASE_L)
    rounded(c, 2, 3, w - 4, h - 5, 8, P.CASE)
    return c


def body_panel():
    """The handset's plastic behind the keypad, 24 x 24, nine-slice (6-pixel
    corners)."""
    c = Canvas(24, 24)
    rounded(c, 0, 0, 24, 24, 6, P.INK)
    rounded(c, 1, 1, 22, 22, 5, P.CASE_L)
    rounded(c, 2, 3, 20, 19, 4, P.CASE)
    return c


def popup_panel():
    """The pop-up's background, 24 x 24, nine-slice (5-pixel corners): a
    pale screen-like panel with an ink border and a shadow."""
    c = Canvas(24, 24)
    rounded(c, 1, 1, 23, 23, 4, (0, 0, 0, 110))
    rounded(c, 0, 0, 23, 23, 4, P.INK)
    rounded(c, 1, 1, 21, 21, 3, P.WHITE)
    rounded(c, 2, 2, 19, 19, 3, (232, 236, 220))
    return c


def ad_card():
    """The ad card's frame, 24 x 24, nine-slice (6-pixel corners): a bright
    striped border around a plain card."""
    c = Canvas(24, 24)
    rounded(c, 0, 0, 24, 24, 5, P.INK)
    rounded(c, 1, 1, 22, 22, 4, P.ORANGE)
    for k in range(-24, 24, 4):
        for d in range(2):
            for t in range(24):
                x, y = k + t + d, t
                if c.get(x, y) == P.ORANGE + (255,):
                    c.set(x, y, P.GOLD_L)
    rounded(c, 3, 3, 18, 18, 3, P.INK)
    rounded(c, 4, 4, 16, 16, 2, (248, 244, 228))
    return c


def ad_tag():
    """A small "AD" tag, 13 x 9, for a corner of the ad card."""
    from .font import draw_text
    c = Canvas(13, 9, P.INK + (255,))
    c.rect(1, 1, 11, 7, P.GOLD)
    draw_text(c, 3, 2, 'AD', P.INK)
    return c


def window_icon():
    """The window's icon, 64 x 64: the large ball at three times its size on a
    rounded tile of the handset's body colour (as the desktop icons are drawn)."""
    from .tiles import large_ball
    c = Canvas(64, 64)
    rounded(c, 4, 4, 56, 56, 10, (52, 56, 72))
    c.blit(large_ball().scaled(3), 8, 8)
    return c


def all_ui():
    out = {
        'key_normal': key('normal'),
        'key_pressed': key('pressed'),
        'key_disabled': key('disabled'),
        'logo': logo(),
        'bezel': bezel(),
        'side_panel': side_panel(),
        'body_panel': body_panel(),
        'popup_panel': popup_panel(),
        'ad-card': ad_card(),
        'ad_tag': ad_tag(),
        'window_icon': window_icon(),
    }
    for name in ('arrow_up', 'arrow_down', 'arrow_left', 'arrow_right', 'select', 'back',
                 'centre', 'settings', 'exit'):
        out['glyph_' + name] = glyph(name)
    out['sound_on'] = glyph('sound_on')
    out['sound_off'] = glyph('sound_off')
    return out
