"""A picture of the whole handset put together from the UI sprites: the bezel
around a level view with its display, and a 21-key keypad below. It is a check
that the pieces read well together, not a layout the game must follow."""

from .canvas import Canvas
from . import palette as P
from .font import draw_text, text_width

KEY_ROWS = [
    [('glyph_select', None), ('glyph_arrow_up', None), ('glyph_back', None)],
    [('glyph_arrow_left', None), ('glyph_centre', None), ('glyph_arrow_right', None)],
    [('sound_on', None), ('glyph_arrow_down', None), ('glyph_exit', None)],
    [(None, '1'), (None, '2'), (None, '3')],
    [(None, '4'), (None, '5'), (None, '6')],
    [(None, '7'), (None, '8'), (None, '9')],
    [(None, '*'), (None, '0'), (None, '#')],
]


def nine_slice(src, w, h, border):
    """Stretches src to w x h keeping `border` pixels at each edge as they are."""
    out = Canvas(w, h)

    def pick(v, size, total):
        if v < border:
            return v
        if v >= total - border:
            return size - (total - v)
        return border + (v - border) % (size - 2 * border)

    for y in range(h):
        for x in range(w):
            out.set(x, y, src.get(pick(x, src.w, w), pick(y, src.h, h)))
    return out


def handset(ui_imgs, hud_imgs, screen):
    """screen: a 132 x 96 level view."""
    bezel = ui_imgs['bezel']
    key_w, key_h, gap = 40, 28, 4
    pad_h = len(KEY_ROWS) * (key_h + gap) + 12
    c = Canvas(bezel.w, bezel.h + pad_h)
    c.blit(nine_slice(ui_imgs['body_panel'], bezel.w, bezel.h + pad_h, 6), 0, 0)
    c.blit(screen, 10, 18)
    # The display over the view: lives, rings left, bonus bar.
    for k in range(3):
        c.blit(hud_imgs['life_icon'], 12 + 10 * k, 20)
    for k in range(4):
        c.blit(hud_imgs['ring_icon'], 12 + 6 * k, 31)
    c.blit(hud_imgs['bonus_bar_back'], 66, 22)
    c.blit(hud_imgs['bonus_bar'].crop(0, 0, 20, 4), 66, 22)
    draw_text(c, 138 - text_width('12500'), 28, '12500', P.WHITE)
    c.blit(bezel, 0, 0)
    x0 = (bezel.w - (3 * key_w + 2 * gap)) // 2
    for r, row in enumerate(KEY_ROWS):
        for k, (glyph, caption) in enumerate(row):
            x, y = x0 + k * (key_w + gap), bezel.h + 4 + r * (key_h + gap)
            state = 'key_pressed' if (r, k) == (1, 2) else (
                'key_disabled' if (r, k) == (6, 0) else 'key_normal')
            c.blit(ui_imgs[state], x, y)
            dy = 2 if state == 'key_pressed' else 0
            if glyph:
                c.blit(ui_imgs[glyph], x + 14, y + 7 + dy)
            else:
                big = Canvas(3, 5)
                draw_text(big, 0, 0, caption, P.INK if state != 'key_disabled' else P.GREY_L)
                c.blit(big.scaled(2), x + 17, y + 8 + dy)
    return c
