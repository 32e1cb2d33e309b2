#!/usr/bin/env python3
"""Turns a drawn level (.txt) into the level file the game and kolo-sim read (.json).

The drawing: header lines "key value" (level N, start COL ROW, size 12|16, rings N,
spike L T R B DX DY OX OY, char X CODE), then a line "map", then one line per row of
cells, one character a cell. Lines starting with ';' before "map" are comments.

  .  empty           #  red brick        B  rubber brick      R  revival point
  ^  floor spike     v  ceiling spike    >  left-wall spike   <  right-wall spike
  E  exit            M  moving-spike cell                     L  life pickup
  o  small upright ring, top half        u  its bottom half
  (  small flat ring, left half          )  its right half
  O  large upright ring, top half        U  its bottom half
  {  large flat ring, left half          }  its right half
  /  slope solid bottom-right            \\  slope solid bottom-left
  p  slope solid top-left                q  slope solid top-right
  r  rubber slope '/'    s  rubber slope '\\'    t  rubber 'p'    y  rubber 'q'
  S  speed block     D  deflator (floor) I  inflator (floor)   G  gravity block (floor)
  J  jump block (floor)
  ~  open water      w  wet red brick    b  wet rubber brick

Any other character, or another meaning for one above, comes from a header line
"char X CODE" with the whole tile code: for instance "char = 67" for a wet floor spike
(3 + 64 for the water) or "char a 17" for the top half of a rim-only small ring.
Without a "rings" line the ring total is the number of active rings in the map.
Usage: tools/make_level.py [--rows] IN.txt OUT.json. The fixtures in tests/sim/data are
made without --rows (one line); the shipped levels with it (one map row a line).
"""
import json
import signal
import sys

from output_file import refuse_output_file, write_output_file

CODES = {'.': 0, '#': 1, 'B': 2, '^': 3, '>': 4, 'v': 5, '<': 6, 'R': 7, 'E': 9,
         'M': 10, 'o': 13, 'u': 14, '(': 15, ')': 16, 'O': 21, 'U': 22, '{': 23, '}': 24,
         'L': 29, 'p': 30, 'q': 31, '/': 32, '\\': 33, 't': 34, 'y': 35, 'r': 36, 's': 37,
         'S': 38, 'D': 39, 'I': 43, 'G': 47, 'J': 51, '~': 64, 'w': 65, 'b': 66}

WATER_FLAG = 64
ACTIVE_RING_HALVES = (13, 15, 21, 23)


def read_drawing(src):
    header, rows, spikes, codes, in_map = {}, [], [], dict(CODES), False
    for number, raw in enumerate(open(src, encoding='ascii').read().splitlines(), 1):
        if in_map:
            if raw:
                rows.append(raw)
            continue
        words = raw.split()
        if not words or words[0].startswith(';'):
            continue
        if words[0] == 'map':
            in_map = True
        elif words[0] == 'spike':
            spikes.append([int(w) for w in words[1:]])
        elif words[0] == 'char':
            if len(words) != 3 or len(words[1]) != 1:
                sys.exit(f'{src}:{number}: "char X CODE" takes one character and one code')
            codes[words[1]] = int(words[2])
        else:
            header[words[0]] = [int(w) for w in words[1:]]
    return header, rows, spikes, codes


def check_ring_pairs(src, tiles, width, height):
    """Every ring half needs its partner: a top half above its bottom half, a left half
    left of its right half; a lone half would credit nothing or draw half a ring."""
    base = [t & ~WATER_FLAG for t in tiles]
    for j in range(height):
        for i in range(width):
            b = base[i + j * width]
            if b in (13, 17, 21, 25) and (j + 1 >= height or base[i + (j + 1) * width] != b + 1):
                sys.exit(f'{src}: map cell ({i}, {j}): ring top half without its bottom half')
            if b in (14, 18, 22, 26) and (j < 1 or base[i + (j - 1) * width] != b - 1):
                sys.exit(f'{src}: map cell ({i}, {j}): ring bottom half without its top half')
            if b in (15, 19, 23, 27) and (i + 1 >= width or base[i + 1 + j * width] != b + 1):
                sys.exit(f'{src}: map cell ({i}, {j}): ring left half without its right half')
            if b in (16, 20, 24, 28) and (i < 1 or base[i - 1 + j * width] != b - 1):
                sys.exit(f'{src}: map cell ({i}, {j}): ring right half without its left half')


def fail(line):
    """One line on standard error and status 2."""
    print(f'make_level.py: {line}', file=sys.stderr)
    sys.exit(2)


def main(src, dst, rows_layout=False):
    # Checked before the work: a pipe, a device or a folder in the way is never replaced.
    refused = refuse_output_file(dst)
    if refused:
        fail(f'{dst}: {refused}')
    header, rows, spikes, codes = read_drawing(src)
    if not rows:
        sys.exit(f'{src}: no map')
    width, height = len(rows[0]), len(rows)
    for j, row in enumerate(rows):
        if len(row) != width:
            sys.exit(f'{src}: map row {j} is {len(row)} cells wide, not {width}')
        for i, ch in enumerate(row):
            if ch not in codes:
                sys.exit(f'{src}: map cell ({i}, {j}): unknown character {ch!r}')
    tiles = [codes[rows[j][i]] for j in range(height) for i in range(width)]
    check_ring_pairs(src, tiles, width, height)
    exits = [(i, j) for j in range(height) for i in range(width)
             if tiles[i + j * width] & ~WATER_FLAG == 9]
    if not exits:
        sys.exit(f'{src}: the map has no exit')
    rings = sum(1 for t in tiles if t & ~WATER_FLAG in ACTIVE_RING_HALVES)
    record = {
        'level': header.get('level', [1])[0],
        'mStartCol': header['start'][0],
        'mStartRow': header['start'][1],
        'mStartBallSize': header.get('size', [12])[0],
        'mExitPosX': min(e[0] for e in exits),
        'mExitPosY': min(e[1] for e in exits),
        'mTotalNumRings': header.get('rings', [rings])[0],
        'mTileMapWidth': width,
        'mTileMapHeight': height,
        'tileMap': tiles,
        'MoveSpikes': [
            {'id': k + 1, 'mMOTopLeftX': s[0], 'mMOTopLeftY': s[1], 'mMOBotRightX': s[2],
             'mMOBotRightY': s[3], 'mMODirectionX': s[4], 'mMODirectionY': s[5],
             'mMOOffsetX': s[6], 'mMOOffsetY': s[7]} for k, s in enumerate(spikes)],
    }
    if rows_layout:
        text = layout_by_rows(record)
    else:
        text = json.dumps({'value': record}, separators=(',', ':')) + '\n'
    error = write_output_file(dst, text.encode('ascii'))
    if error:
        fail(f'{dst}: cannot write: {error}')


def layout_by_rows(record):
    """The record with one map row a line, so that a level file reads like its drawing."""
    width, tiles = record['mTileMapWidth'], record['tileMap']
    lines = ['{"value": {']
    for key, value in record.items():
        if key in ('tileMap', 'MoveSpikes'):
            continue
        lines.append(f'  "{key}": {value},')
    rows = [', '.join(f'{t:2d}' for t in tiles[j:j + width]) for j in range(0, len(tiles), width)]
    lines.append('  "tileMap": [')
    lines.append(',\n'.join('    ' + r for r in rows))
    lines.append('  ],')
    spikes = [json.dumps(s, separators=(', ', ': ')) for s in record['MoveSpikes']]
    if spikes:
        lines.append('  "MoveSpikes": [')
        lines.append(',\n'.join('    ' + s for s in spikes))
        lines.append('  ]')
    else:
        lines.append('  "MoveSpikes": []')
    lines.append('}}')
    return '\n'.join(lines) + '\n'


if __name__ == '__main__':
    # A write past a file size limit fails with its line instead of killing the tool.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    args = [a for a in sys.argv[1:] if a != '--rows']
    if len(args) != 2:
        sys.exit('usage: tools/make_level.py [--rows] IN.txt OUT.json')
    main(args[0], args[1], rows_layout=len(args) != len(sys.argv) - 1)
