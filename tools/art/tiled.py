"""The tileset a level designer paints with in the Tiled map editor: one 12 x 12
tile per tile code, each carrying its code as the tile property "code".

Local tile id k holds the dry code k (0..54) for k < 55 and the wet code
64 + (k - 55) for the rest, so the atlas is 11 tiles wide: five rows of dry
codes above five rows of the same codes under water. Every tile is opaque: the
cell's background (sky, or water for a wet code) with what the game draws on
it. Codes the game draws as entity views (rings, revival points, life pickups,
the exit) show their table image; codes it draws as background alone get a
marker of their own so that a designer can see them: the moving-spike area,
the unnamed codes 11 and 12, and the side a deflator or inflator sits on."""

import json

from .canvas import Canvas
from . import palette as P
from .font import draw_text

TILE = 12
COLUMNS = 11
BASE_CODES = 55
WATER_FLAG = 64
IMAGE = 'kolo_tiles.png'
TILESET = 'kolo_tiles.tsj'

# The image the game's tile canvas shows for a code: (dry, wet). Mirrors the
# canvas's own table; the C++ tests hold the atlas to the canvas.
DRAWN = {
    1: ('bricks_red_normal', None), 2: ('bricks_blue_rubber', None),
    3: ('spikes_upward', 'spikes_wet_upward'), 4: ('spikes_right', 'spikes_wet_right'),
    5: ('spikes_downward', 'spikes_wet_downward'), 6: ('spikes_left', 'spikes_wet_left'),
    8: ('respawn_indicator', None),
    30: ('tri_top_left', 'tri_wet_top_left'), 31: ('tri_top_right', 'tri_wet_top_right'),
    32: ('tri_bot_right', 'tri_wet_bot_right'), 33: ('tri_bot_left', 'tri_wet_bot_left'),
    34: ('tri_rubber_top_left', None), 35: ('tri_rubber_top_right', None),
    36: ('tri_rubber_bot_right', None), 37: ('tri_rubber_bot_left', None),
    38: ('speed', None),
    39: ('deflator', None), 40: ('deflator', None), 41: ('deflator', None), 42: ('deflator', None),
    43: ('inflator', None), 44: ('inflator', None), 45: ('inflator', None), 46: ('inflator', None),
    47: ('gravity', None), 48: ('gravity_left_wall', None), 49: ('gravity_ceiling', None),
    50: ('gravity_right_wall', None),
    51: ('jump', None), 52: ('jump_left_wall', None), 53: ('jump_ceiling', None),
    54: ('jump_right_wall', None),
}

# Codes that are entities in the game, shown by their table images (one or two
# quarter images of a ring cell, laid over each other).
ENTITY = {7: ['respawn_gem'], 9: ['exit'], 29: ['extra_life']}

RING_CELLS = {  # code: (upright, half, size, active)
    13: (True, 'top', 'small', True), 14: (True, 'bot', 'small', True),
    15: (False, 'left', 'small', True), 16: (False, 'right', 'small', True),
    17: (True, 'top', 'small', False), 18: (True, 'bot', 'small', False),
    19: (False, 'left', 'small', False), 20: (False, 'right', 'small', False),
    21: (True, 'top', 'large', True), 22: (True, 'bot', 'large', True),
    23: (False, 'left', 'large', True), 24: (False, 'right', 'large', True),
    25: (True, 'top', 'large', False), 26: (True, 'bot', 'large', False),
    27: (False, 'left', 'large', False), 28: (False, 'right', 'large', False),
}

# The side a deflator or inflator sits on, marked along that edge of the tile.
SIDE = {39: 'floor', 40: 'left', 41: 'ceiling', 42: 'right',
        43: 'floor', 44: 'left', 45: 'ceiling', 46: 'right'}

PLACEMENTS = ['floor', 'left wall', 'ceiling', 'right wall']
NAMES = (['empty', 'red brick', 'rubber brick', 'floor spike', 'left-wall spike',
          'ceiling spike', 'right-wall spike', 'revival point', 'revival indicator', 'exit',
          'moving-spike area', 'unused 11', 'unused 12'] +
         ['%s %s ring, %s half' % (kind, size, half)
          for size in ('small', 'large') for kind in ('active', 'rim-only')
          for half in ('upright top', 'upright bottom', 'flat left', 'flat right')] +
         ['extra life'] +
         ['slope ' + c for c in ('top-left', 'top-right', 'bottom-right', 'bottom-left')] +
         ['rubber slope ' + c for c in ('top-left', 'top-right', 'bottom-right', 'bottom-left')] +
         ['speed block'] + ['deflator, ' + p for p in PLACEMENTS] +
         ['inflator, ' + p for p in PLACEMENTS] + ['gravity block, ' + p for p in PLACEMENTS] +
         ['jump block, ' + p for p in PLACEMENTS])
assert len(NAMES) == BASE_CODES


def codes():
    """Every code in local tile id order."""
    return list(range(BASE_CODES)) + [WATER_FLAG + c for c in range(BASE_CODES)]


def ring_parts(code):
    upright, half, size, active = RING_CELLS[code]
    state = 'active' if active else 'inactive'
    if upright:
        names = ['hoop_%s_vert_%s_%s_%s' % (state, half, side, size) for side in ('left', 'right')]
    else:
        names = ['hoop_%s_horiz_%s_%s_%s' % (state, part, 'left' if half == 'left' else 'right',
                                             size) for part in ('top', 'bot')]
    return names


def spike_area(c, wet):
    """Orange hatching: the cells a moving spike patrols."""
    for y in range(TILE):
        for x in range(TILE):
            if (x + y) % 4 == 0:
                c.set(x, y, P.ORANGE_L if wet else P.ORANGE)
    c.frame(0, 0, TILE, TILE, P.ORANGE_D)


def unused(c, code):
    """The code's number in grey over a dotted frame: it means nothing."""
    for k in range(0, TILE, 2):
        for x, y in ((k, 0), (k, TILE - 1), (0, k), (TILE - 1, k)):
            c.set(x, y, P.GREY_D)
    draw_text(c, 3, 4, str(code), P.GREY_D)


# An editor-only colour that no game image uses, as kolo-level draw marks the start.
MARK = (255, 64, 255)


def side_mark(c, side):
    """A magenta bar along the edge the block sits on."""
    edge = {'floor': (0, TILE - 1, TILE, 1), 'ceiling': (0, 0, TILE, 1),
            'left': (0, 0, 1, TILE), 'right': (TILE - 1, 0, 1, TILE)}[side]
    c.rect(edge[0], edge[1], edge[2], edge[3], MARK)


def tile(tiles, code):
    """The opaque 12 x 12 picture of one code."""
    wet = code & WATER_FLAG != 0
    base = code & ~WATER_FLAG
    c = Canvas(TILE, TILE, (P.WATER if wet else P.SKY) + (255,))
    if base in DRAWN:
        dry, wet_name = DRAWN[base]
        c.blit(tiles[wet_name if wet and wet_name else dry], 0, 0)
        if base in SIDE:
            side_mark(c, SIDE[base])
    elif base in ENTITY:
        for name in ENTITY[base]:
            c.blit(tiles[name], 0, 0)
    elif base in RING_CELLS:
        for name in ring_parts(base):
            c.blit(tiles[name], 0, 0)
    elif base == 10:
        spike_area(c, wet)
    elif base in (11, 12):
        unused(c, base)
    return c


def atlas(tiles):
    all_codes = codes()
    rows = (len(all_codes) + COLUMNS - 1) // COLUMNS
    out = Canvas(COLUMNS * TILE, rows * TILE)
    for k, code in enumerate(all_codes):
        out.blit(tile(tiles, code), (k % COLUMNS) * TILE, (k // COLUMNS) * TILE)
    return out


def tileset(image):
    """The tileset file in the JSON form Tiled 1.8 writes, one entry a tile."""
    entries = []
    for k, code in enumerate(codes()):
        name = NAMES[code & ~WATER_FLAG]
        if code & WATER_FLAG:
            name = 'open water' if code == WATER_FLAG else 'wet ' + name
        entries.append({'id': k, 'properties': [
            {'name': 'code', 'type': 'int', 'value': code},
            {'name': 'name', 'type': 'string', 'value': name}]})
    doc = {'columns': COLUMNS, 'image': IMAGE, 'imageheight': image.h, 'imagewidth': image.w,
           'margin': 0, 'name': 'kolo', 'spacing': 0, 'tilecount': len(entries),
           'tiledversion': '1.8.2', 'tileheight': TILE, 'tiles': entries, 'tilewidth': TILE,
           'type': 'tileset', 'version': '1.8'}
    return (json.dumps(doc, indent=1) + '\n').encode()


def files(tiles):
    """{relative path: bytes} of the atlas and the tileset."""
    image = atlas(tiles)
    return {'assets/Tiled/' + IMAGE: image.png_bytes(), 'assets/Tiled/' + TILESET: tileset(image)}
