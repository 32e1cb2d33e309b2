"""The sprite manifest, assets/Sprites/README.md, written from the images
themselves so that its sizes are always the files' sizes."""

# Which tile codes the map drawing shows with each image (dry and wet).
TILE_USE = {
    'bricks_red_normal': 'code 1, dry and wet',
    'bricks_blue_rubber': 'code 2, dry and wet',
    'spikes_upward': 'code 3 (floor spike), dry',
    'spikes_downward': 'code 5 (ceiling spike), dry',
    'spikes_left': 'code 6 (right-wall spike, points left), dry',
    'spikes_right': 'code 4 (left-wall spike, points right), dry',
    'spikes_wet_upward': 'code 3 + water',
    'spikes_wet_downward': 'code 5 + water',
    'spikes_wet_left': 'code 6 + water',
    'spikes_wet_right': 'code 4 + water',
    'respawn_gem': 'table only (revival points are entity views)',
    'respawn_indicator': 'code 8, dry and wet',
    'exit': 'table only (the exit is an entity view): one cell of the open exit, posts '
            'and the bright way out that the door covers while closed',
    'extra_life': 'table only (life pickups are entity views)',
    'moving_spike': 'table only; 24 x 24, the size of the spike',
    'small_ball': 'table only (the ball is an entity view)',
    'popped_ball': 'table only',
    'large_ball': 'table only; 16 x 16, the size of the large ball',
    'deflator': 'codes 39..42 (all four placements)',
    'inflator': 'codes 43..46 (all four placements; the cross covers both strips)',
    'gravity': 'code 47 (gravity block on the floor)',
    'speed': 'code 38',
    'jump': 'code 51 (jump block on the floor)',
    'tri_top_left': 'code 30, dry', 'tri_top_right': 'code 31, dry',
    'tri_bot_right': 'code 32, dry', 'tri_bot_left': 'code 33, dry',
    'tri_wet_top_left': 'code 30 + water', 'tri_wet_top_right': 'code 31 + water',
    'tri_wet_bot_right': 'code 32 + water', 'tri_wet_bot_left': 'code 33 + water',
    'tri_rubber_top_left': 'code 34', 'tri_rubber_top_right': 'code 35',
    'tri_rubber_bot_right': 'code 36', 'tri_rubber_bot_left': 'code 37',
    'gravity_right_wall': 'code 50 (turned gravity image 0)',
    'gravity_ceiling': 'code 49 (turned gravity image 1)',
    'gravity_left_wall': 'code 48 (turned gravity image 2)',
    'jump_right_wall': 'code 54 (turned jump image 0)',
    'jump_ceiling': 'code 53 (turned jump image 1)',
    'jump_left_wall': 'code 52 (turned jump image 2)',
}

RING_KIND = {'13': 'flat large ring', '17': 'flat small ring',
             '29': 'upright large ring', '33': 'upright small ring'}

VIEW_USE = {
    'ball_small': ('"Ball"', 'small ball (`smallBallSprite`), the rules\' 12 x 12 mask exactly'),
    'ball_large': ('"Ball"', 'large ball (`bigBallSprite`), the rules\' 16 x 16 mask exactly'),
    'ball_popped': ('"Ball"', 'popped ball (`_deathSprite`), drawn at the ball\'s top-left'),
    'revival_normal': ('"RevivalPoint"', '`_normalSprite`: a revival point not yet reached'),
    'revival_point_taken': ('"RevivalPoint"', '`_collectedSprite`: reached (grey, hollow, ticked)'),
    'life_pickup': ('"LifePickup"', 'the pickup; hidden once collected'),
    'exit_inside': ('"ExitPoint"', 'the open way out, drawn behind the door'),
    'exit_door': ('"ExitPoint"', '`_block`, the door: covers the opening (pixels 2..9 across, '
                  '3..23 down) and slides 24 pixels out of it over one second when the exit '
                  'opens (the door tweens to local y = 2 units). Draw it below the tile layer, '
                  'or clip it to the frame, so that it disappears into the wall or floor '
                  'beyond the exit\'s two cells; the barred door looks right moving either way'),
    'exit_frame': ('"ExitPoint"', 'posts and lintel, drawn in front of the door'),
    'move_spike': ('"MoveSpike"', 'the moving spike, the 24 x 24 square of the rules; '
                   'also `_spikeImage` of the tile table'),
}

HUD_USE = {
    'life_icon': 'one life (`LifeRemainListener._items`), drawn at 8 x 8',
    'ring_icon': 'one ring still to take (`RingRemainListener.items`), drawn at 6 x 6',
    'bonus_bar_back': 'the bonus bar\'s empty trough',
    'bonus_bar': 'the bar (`BonusRemainListener._progressImage`), over the trough at the '
                 'same place, filled from the left by remain / 400',
}

UI_USE = {
    'key_normal': 'keypad key, up; nine-slice with 5-pixel borders',
    'key_pressed': 'keypad key while held (face 2 pixels lower)',
    'key_disabled': 'keypad key that is not interactable',
    'logo': 'the title on the menu screen',
    'bezel': 'the handset face around the game view; transparent 132 x 96 window at '
             '(10, 18)',
    'side_panel': 'behind the display and the keypad beside the screen in the wide layout '
                  '(the handset\'s rows 118..377)',
    'body_panel': 'the handset plastic behind the keypad; nine-slice, 6-pixel borders',
    'popup_panel': 'background of pop-ups and panels; nine-slice, 5-pixel borders',
    'ad-card': 'frame of the local ad cards; nine-slice, 6-pixel borders',
    'ad_tag': 'the "AD" mark in a corner of an ad card',
    'window_icon': 'the game window\'s icon (the engine\'s `iconPath`)',
    'sound_on': 'the setting key\'s icon while sound is on (`_soundOn`)',
    'sound_off': 'the setting key\'s icon while muted (`_soundOff`)',
}

GLYPH_USE = {
    'arrow_up': 'up key', 'arrow_down': 'down key', 'arrow_left': 'left key',
    'arrow_right': 'right key', 'select': 'select key (a tick)', 'back': 'back key',
    'centre': 'centre key', 'settings': 'setting key when it shows no sound icon',
    'exit': 'exit key',
}

SOUND_USE = [
    ('key_click', 'a keypad key pressed (`ButtonSound`)'),
    ('menu_tap', 'the menu selection moved or applied'),
    ('ring', 'a ring collected (`RingListener._collectSound`)'),
    ('life', 'a life pickup collected (`LifePickupListener._collectSound`)'),
    ('revival_point', 'a revival point reached (`RevivalPointListener._collectSound`)'),
    ('pop', 'the ball popped (`BallDeathListener._popSound`)'),
]


def hoop_use(name):
    """hoop_{active,inactive}_{horiz,vert}_{top,bot}_{left,right}_{large,small}."""
    _, state, way, tb, lr, size = name.split('_')
    if way == 'vert':
        ring = 'upright'
        cell = 'upper cell' if tb == 'top' else 'lower cell'
        half = 'far (left) arc' if lr == 'left' else 'near (right) arc'
    else:
        ring = 'flat'
        cell = 'left cell' if lr == 'left' else 'right cell'
        half = 'far (upper) arc' if tb == 'top' else 'near (lower) arc'
    what = 'ring' if state == 'active' else 'rim-only or collected ring'
    article = 'an' if ring[0] in 'aeiou' else 'a'
    return 'table only (rings are entity views): %s of the %s of %s %s %s %s' % (
        half, cell, article, ring, size, what)


def describe(folder, name):
    if folder == 'Tiles':
        if name.startswith('hoop_'):
            return hoop_use(name)
        return TILE_USE[name]
    if folder == 'Views':
        if name.startswith('ring_'):
            _, number, state, part = name.split('_')
            half = ('far half, drawn behind the ball' if part == 'back'
                    else 'near half, drawn in front of the ball')
            what = 'not collected (`_on`)' if state == 'on' else 'collected (`_off`)'
            return '"Rings/Ring_%s" (%s), %s, %s' % (number, RING_KIND[number], what, half)
        template, text = VIEW_USE[name]
        return '%s: %s' % (template, text)
    if folder == 'HUD':
        return HUD_USE[name]
    if name.startswith('glyph_'):
        return 'keypad glyph: ' + GLYPH_USE[name[len('glyph_'):]]
    return UI_USE[name]


def render(names, groups):
    number = {n: k for k, n in enumerate(names)}
    out = ['# Sprites', '',
           'Every sprite of the game. All are drawn by `tools/make_art.py` (run it from the '
           'repository root; never edit these PNGs by hand). RGBA PNG, 1 pixel = 1 level pixel; '
           'the game scales by whole factors. Every image is anchored at its top-left pixel '
           '(the position of its entity or cell), unless a line says otherwise.', '',
           'Resource paths leave out `assets/` and `.png`: `Sprites/Tiles/bricks_red_normal`.',
           '']
    intro = {
        'Tiles': 'Tile images: the table `assets/Config/TileDataConfig.json` lists them by '
                 'image number. 12 x 12 unless noted, transparent where the cell\'s background '
                 '(sky 176,224,240 or water 16,96,176) shows through.',
        'Views': 'What the view templates show. Rings: the template named after the number of '
                 'the ring\'s first quarter image; upright rings are 12 x 24 (their two cells '
                 'of one column), flat rings 24 x 12 (two cells of one row), anchored at the '
                 'ring entity\'s cell (the TOP or LEFT one). For upright rings the left arc is '
                 'the far half, for flat ones the upper arc.',
        'HUD': 'The display over the game view.',
        'UI': 'The handset around the game. Glyphs are 12 x 12 in ink on transparent; '
              'centre them on a key.',
    }
    for folder, imgs in groups:
        out += ['## %s' % folder, '', intro[folder], '',
                '| File | Size | Use |', '|---|---|---|']
        for name, img in sorted(imgs.items(), key=lambda kv: (number.get(kv[0], 999), kv[0])):
            label = name
            if folder == 'Tiles' and name in number:
                label = '%s (%d)' % (name, number[name])
            out.append('| `%s/%s.png` %s | %d x %d | %s |' % (
                folder, name, '' if label == name else '— image %d' % number[name],
                img.w, img.h, describe(folder, name)))
        out.append('')
    out += ['## Sounds (`assets/Sounds/`)', '',
            '16-bit PCM mono WAV, 22050 Hz, fading in over 2 ms and out over 12 ms, peaks at '
            'about -7 dB. Resource paths: `Sounds/ring` and so on.', '',
            '| File | Use |', '|---|---|']
    for name, use in SOUND_USE:
        out.append('| `%s.wav` | %s |' % (name, use))
    out += ['', '## Contact sheet', '',
            '`docs/art/contact_sheet.png` shows every image at 4x; `docs/art/samples.png` '
            'shows tiles together on the sky and water backgrounds; `docs/art/handset.png` '
            'puts the UI pieces together (a check of how they read, not a layout to follow).',
            '']
    return '\n'.join(out)
