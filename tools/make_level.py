#!/usr/bin/env python3
"""Turns a drawn level (.txt) into the level file kolo-sim reads (.json).

The drawing: header lines "key value" (level, start COL ROW, size 12|16, rings N,
spike L T R B DX DY OX OY), then a line "map", then one line per row of cells:
  .  empty        #  red brick      B  rubber brick   ^  floor spike   v  ceiling spike
  ~  open water   w  wet red brick  R  revival point  E  exit          M  moving-spike cell
  o  small upright ring top, u its bottom half       L  life pickup
  /  slope solid bottom-right       \\ slope solid bottom-left       r  rubber slope '/'
  S  speed block  D  deflator       I  inflator       G  gravity block J  jump block
A water cell under any other code: write the code's letter in lower case where one
exists (only 'w' for now) or add 64 through the map legend below.
Usage: tools/make_level.py IN.txt OUT.json  (the fixtures in tests/sim/data are made so)
"""
import json
import sys

CODES = {'.': 0, '#': 1, 'B': 2, '^': 3, 'v': 5, '~': 64, 'w': 65, 'R': 7, 'E': 9,
         'M': 10, 'o': 13, 'u': 14, 'L': 29, '/': 32, '\\': 33, 'r': 36, 'S': 38,
         'D': 39, 'I': 43, 'G': 47, 'J': 51}


def main(src, dst):
    header, rows, in_map = {}, [], False
    spikes = []
    for raw in open(src, encoding='ascii').read().splitlines():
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
        else:
            header[words[0]] = [int(w) for w in words[1:]]
    width, height = len(rows[0]), len(rows)
    assert all(len(r) == width for r in rows), 'rows of unequal width'
    tiles = [CODES[rows[j][i]] for j in range(height) for i in range(width)]
    exits = [(i, j) for j in range(height) for i in range(width) if rows[j][i] == 'E']
    record = {
        'level': header.get('level', [1])[0],
        'mStartCol': header['start'][0],
        'mStartRow': header['start'][1],
        'mStartBallSize': header.get('size', [12])[0],
        'mExitPosX': min(e[0] for e in exits),
        'mExitPosY': min(e[1] for e in exits),
        'mTotalNumRings': header.get('rings', [sum(r.count('o') for r in rows)])[0],
        'mTileMapWidth': width,
        'mTileMapHeight': height,
        'tileMap': tiles,
        'MoveSpikes': [
            {'id': k + 1, 'mMOTopLeftX': s[0], 'mMOTopLeftY': s[1], 'mMOBotRightX': s[2],
             'mMOBotRightY': s[3], 'mMODirectionX': s[4], 'mMODirectionY': s[5],
             'mMOOffsetX': s[6], 'mMOOffsetY': s[7]} for k, s in enumerate(spikes)],
    }
    with open(dst, 'w', encoding='ascii') as out:
        json.dump({'value': record}, out, separators=(',', ':'))
        out.write('\n')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
