#!/usr/bin/env python3
"""Writes a big level for the counts in bench/README.md: `big_level.py SIDE OUT.json`.

The map is SIDE x SIDE cells filled with copies of the benchmark arena
(tests/sim/data/bench_arena.json, 100 x 30 cells: bricks, slopes, water, rubber, rings,
pickups, bonus blocks, form changers and two moving spikes), row after row of copies; the
copies at the right and bottom edges are cut. Only the top-left copy keeps its moving
spikes (the patrol cells of the others are empty space), so a trace line stays short and
what grows with the map is the cells and the pickups. The ball starts where it starts in
the arena, in the top-left copy, so a script of held keys plays there as it does on the
arena itself. The ring total counts every active ring.
"""
import json
import os
import sys

ARENA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "sim",
                     "data", "bench_arena.json")
ACTIVE_RING_HALVES = (13, 15, 21, 23)


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: big_level.py SIDE OUT.json", file=sys.stderr)
        return 2
    side = int(sys.argv[1])
    with open(ARENA, encoding="utf-8") as f:
        arena = json.load(f)["value"]
    aw, ah = arena["mTileMapWidth"], arena["mTileMapHeight"]
    tiles = arena["tileMap"]
    row_of_copies = [[tiles[(j % ah) * aw + (i % aw)] for i in range(side)] for j in range(ah)]
    tile_map = []
    for j in range(side):
        tile_map.extend(row_of_copies[j % ah])
    spikes = [s for s in arena["MoveSpikes"]
              if s["mMOBotRightX"] <= side and s["mMOBotRightY"] <= side]
    for index, code in enumerate(tile_map):
        i, j = index % side, index // side
        if (code & 0xFF3F) == 10 and not any(
                s["mMOTopLeftX"] <= i < s["mMOBotRightX"] and s["mMOTopLeftY"] <= j < s["mMOBotRightY"]
                for s in spikes):
            tile_map[index] = code & 64
    level = dict(arena)
    level.update({
        "mTileMapWidth": side,
        "mTileMapHeight": side,
        "mTotalNumRings": sum(1 for c in tile_map if (c & 0xFF3F) in ACTIVE_RING_HALVES),
        "tileMap": tile_map,
        "MoveSpikes": spikes,
    })
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump({"value": level}, f, separators=(",", ":"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
