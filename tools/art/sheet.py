"""The contact sheet (every image at 4x, labelled) and the sample scenes that
show tiles together on the sky and water backgrounds."""

from .canvas import Canvas
from . import palette as P
from .font import draw_text, text_width

SCALE = 4
PAGE = (40, 44, 56)
LABEL = (232, 232, 224)


def wrap(name, width):
    """Splits a name at '_' into lines no wider than `width` pixels."""
    lines, cur = [], ''
    for word in name.split('_'):
        cand = word if not cur else cur + '_' + word
        if text_width(cand) <= width or not cur:
            cur = cand
        else:
            lines.append(cur)
            cur = word
    if cur:
        lines.append(cur)
    return lines


def backdrop(w, h, colour):
    if colour is not None:
        return Canvas(w, h, colour + (255,))
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            c.set(x, y, (200, 200, 200) if ((x // 8) + (y // 8)) % 2 else (150, 150, 150))
    return c


def contact_sheet(sections, width=1000):
    """sections: list of (title, [(label, image, background or None)])."""
    cells = []
    y = 8
    placed = []
    for title, items in sections:
        placed.append(('title', title, 8, y))
        y += 12
        x = 8
        row_h = 0
        for label, img, bg in items:
            cw = max(img.w * SCALE, 56)
            lines = wrap(label, cw)
            ch = img.h * SCALE + 4 + 6 * len(lines)
            if x + cw > width - 8:
                x = 8
                y += row_h + 8
                row_h = 0
            placed.append(('cell', (img, bg, lines, cw), x, y))
            x += cw + 8
            row_h = max(row_h, ch)
        y += row_h + 14
        cells.append(title)
    sheet = Canvas(width, y, PAGE + (255,))
    for kind, what, x, yy in placed:
        if kind == 'title':
            draw_text(sheet, x, yy, what.upper(), P.GOLD_L)
            sheet.hline(x, width - 8, yy + 7, P.GREY_D)
            continue
        img, bg, lines, cw = what
        big = img.scaled(SCALE)
        back = backdrop(big.w, big.h, bg)
        back.blit(big, 0, 0)
        sheet.blit(back, x, yy)
        for k, line in enumerate(lines):
            draw_text(sheet, x, yy + big.h + 4 + 6 * k, line, LABEL)
    return sheet


def scene(tiles, views, rows, water_rows, overlays, scale=SCALE):
    """A small level drawn like the game draws it: background colour per cell
    (sky, or water for the rows in water_rows), the tile image, then entity
    images at pixel positions. rows: strings of cell keys (see KEYS)."""
    KEYS = {
        '#': 'bricks_red_normal', 'b': 'bricks_blue_rubber', '^': 'spikes_upward',
        'v': 'spikes_downward', '<': 'spikes_left', '>': 'spikes_right',
        '/': 'tri_bot_right', '\\': 'tri_bot_left', 'F': 'tri_top_left', '7': 'tri_top_right',
        'r': 'tri_rubber_bot_right', 'R': 'tri_rubber_bot_left',
        'S': 'speed', 'G': 'gravity', 'g': 'gravity_ceiling', 'J': 'jump', 'j': 'jump_ceiling',
        'D': 'deflator', 'I': 'inflator', 'i': 'respawn_indicator',
        'E': 'gravity_left_wall', 'e': 'jump_right_wall',
    }
    wet_names = {'spikes_upward': 'spikes_wet_upward', 'spikes_downward': 'spikes_wet_downward',
                 'spikes_left': 'spikes_wet_left', 'spikes_right': 'spikes_wet_right',
                 'tri_bot_right': 'tri_wet_bot_right', 'tri_bot_left': 'tri_wet_bot_left',
                 'tri_top_left': 'tri_wet_top_left', 'tri_top_right': 'tri_wet_top_right'}
    h, w = len(rows), len(rows[0])
    c = Canvas(w * 12, h * 12)
    for j, row in enumerate(rows):
        wet = j in water_rows
        for i, ch in enumerate(row):
            c.rect(i * 12, j * 12, 12, 12, P.WATER if wet else P.SKY)
            name = KEYS.get(ch)
            if name:
                if wet:
                    name = wet_names.get(name, name)
                c.blit(tiles[name], i * 12, j * 12)
    for name, x, y in overlays:
        c.blit(views[name], x, y)
    return c.scaled(scale)


# A 132 x 96 view of a level, for the handset picture.
SCREEN_ROWS = ['###########',
               '#.........#',
               '#....v....#',
               '#.........#',
               '#..i......#',
               '#.....^...#',
               '####bbb####',
               '###########']
SCREEN_VIEWS = [('ring_29_on_back', 36, 36), ('ball_small', 40, 48),
                ('ring_29_on_front', 36, 36), ('life_pickup', 96, 60)]


def samples(tiles, views):
    """Two scenes: a dry run with every solid kind, and a flooded one."""
    rows = ['#...........................#',
            '#..v..vvv..........j...g.F##7#',
            '#.....................e.....#',
            '#.........................E.#',
            '#..i......^.......I.........#',
            '#....../##\\..r..R...........#',
            '#bbb###########S#GJD##bbb####']
    dry = scene(tiles, views, rows, set(), [
        ('ring_29_on_back', 36, 24), ('ball_small', 34, 36), ('ring_29_on_front', 36, 24),
        ('ring_17_on_back', 60, 24), ('ring_17_off_back', 84, 24), ('ring_17_off_front', 84, 24),
        ('ring_17_on_front', 60, 24), ('revival_normal', 108, 48), ('revival_point_taken', 132, 48),
        ('life_pickup', 156, 48), ('move_spike', 132, 0), ('ball_large', 224, 44),
        ('exit_inside', 312, 48), ('exit_frame', 312, 48),
        ('exit_door', 300, 48), ('exit_frame', 300, 48), ('ball_popped', 264, 60)])
    wet_rows = ['#............................#',
                '#...v.....vv.......F#7.......#',
                '#............................#',
                '#..........................#.#',
                '#.^....^^........r...R.....>.#',
                '#b#######/#\\######bbb#####DI##']
    wet = scene(tiles, views, wet_rows, {2, 3, 4, 5, 1, 0}, [
        ('ring_13_on_back', 60, 30), ('ball_small', 66, 24), ('ring_13_on_front', 60, 30),
        ('ring_33_on_back', 120, 12), ('ring_33_on_front', 120, 12),
        ('ring_29_off_back', 144, 12), ('ring_29_off_front', 144, 12),
        ('move_spike', 192, 12), ('ball_large', 248, 20), ('life_pickup', 36, 36),
        ('revival_normal', 228, 48)])
    out = Canvas(max(dry.w, wet.w), dry.h + wet.h + 8, PAGE + (255,))
    out.blit(dry, 0, 0)
    out.blit(wet, 0, dry.h + 8)
    return out
