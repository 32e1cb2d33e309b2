#!/usr/bin/env python3
"""Draws every sprite and synthesises every sound of the game, writes the tile
sprite table, the sprite manifest, the contact sheet and the sample scenes.

    python3 tools/make_art.py            # writes into the repository
    python3 tools/make_art.py --out DIR  # writes the same tree under DIR
    python3 tools/make_art.py --check    # exits 1 when a committed file differs

Standard library only; the same run always gives the same bytes."""

import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import tiles, views, ui, sounds, sheet, manifest, mockup, tiled  # noqa: E402
from art.palette import SKY, WATER  # noqa: E402
from output_file import write_output_file  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def image_names():
    """The tile image names in image-number order, read from the rules'
    constants so that the table can never drift from them."""
    text = open(os.path.join(ROOT, 'src', 'level', 'kolo_const.hpp')).read()
    found = re.findall(r'int IMG_([A-Z0-9_]+) = (\d+);', text)
    names = [None] * len(found)
    for name, number in found:
        names[int(number)] = name.lower()
    if None in names:
        sys.exit('make_art: image numbers in kolo_const.hpp are not 0..%d' % (len(names) - 1))
    return names


def verify(tile_imgs, view_imgs):
    """The balls and slopes must cover exactly the pixels the rules collide with."""
    from art.masks import SMALL_BALL, LARGE_BALL, tri_mask

    def alpha(img):
        return [[1 if img.get(x, y)[3] else 0 for x in range(img.w)] for y in range(img.h)]

    checks = [('small_ball', tile_imgs, SMALL_BALL), ('large_ball', tile_imgs, LARGE_BALL),
              ('ball_small', view_imgs, SMALL_BALL), ('ball_large', view_imgs, LARGE_BALL)]
    for corner in ('bot_right', 'top_right', 'top_left', 'bot_left'):
        for kind in ('tri_', 'tri_rubber_'):
            checks.append((kind + corner, tile_imgs, tri_mask(corner)))
    for name, imgs, mask in checks:
        if alpha(imgs[name]) != mask:
            sys.exit('make_art: %s does not cover the rules\' mask' % name)
    # A wet slope may add bubbles in its free half, but must fill its solid half.
    for corner in ('bot_right', 'top_right', 'top_left', 'bot_left'):
        got, mask = alpha(tile_imgs['tri_wet_' + corner]), tri_mask(corner)
        if any(mask[y][x] and not got[y][x] for y in range(12) for x in range(12)):
            sys.exit('make_art: tri_wet_%s does not fill the rules\' mask' % corner)


def build():
    """Returns {relative path: bytes} for every output file."""
    names = image_names()
    tile_imgs = tiles.all_tiles()
    missing = [n for n in names + tiles.TURNED if n not in tile_imgs]
    if missing:
        sys.exit('make_art: no drawing for ' + ', '.join(missing))
    view_imgs, hud_imgs, ui_imgs = views.all_views(), views.all_hud(), ui.all_ui()
    verify(tile_imgs, view_imgs)

    files = {}
    groups = [('Tiles', tile_imgs), ('Views', view_imgs), ('HUD', hud_imgs), ('UI', ui_imgs)]
    for folder, imgs in groups:
        for name, img in sorted(imgs.items()):
            files['assets/Sprites/%s/%s.png' % (folder, name)] = img.png_bytes()
    for name, data in sorted(sounds.all_sounds().items()):
        files['assets/Sounds/%s.wav' % name] = data

    table = {'_spikeImage': 'Sprites/Views/move_spike',
             '_tiles': ['Sprites/Tiles/' + n for n in names]}
    files['assets/Config/TileDataConfig.json'] = (json.dumps(table, indent=2) + '\n').encode()

    files['assets/Sprites/README.md'] = manifest.render(names, groups).encode()
    files.update(tiled.files(tile_imgs))

    def on(name):
        wet = '_wet_' in name or name.startswith('spikes_wet')
        return WATER if wet else SKY

    sections = [
        ('Tiles (number, name)', [('%d %s' % (k, n), tile_imgs[n], on(n)) for k, n in enumerate(names)] +
         [(n, tile_imgs[n], SKY) for n in tiles.TURNED]),
        ('Views', [(n, img, SKY) for n, img in sorted(view_imgs.items())]),
        ('HUD', [(n, img, None) for n, img in sorted(hud_imgs.items())]),
        ('UI', [(n, img, None) for n, img in sorted(ui_imgs.items())]),
    ]
    files['docs/art/contact_sheet.png'] = sheet.contact_sheet(sections).png_bytes()
    files['docs/art/samples.png'] = sheet.samples(tile_imgs, view_imgs).png_bytes()
    screen = sheet.scene(tile_imgs, view_imgs, sheet.SCREEN_ROWS, set(), sheet.SCREEN_VIEWS, scale=1)
    files['docs/art/handset.png'] = mockup.handset(ui_imgs, hud_imgs, screen).scaled(3).png_bytes()
    return files


# Folders that hold only what this tool makes; anything else found there is stale.
OWNED = [('assets/Sprites/Tiles', '.png'), ('assets/Sprites/Views', '.png'),
         ('assets/Sprites/HUD', '.png'), ('assets/Sprites/UI', '.png'),
         ('assets/Sounds', '.wav'), ('docs/art', '.png'),
         ('assets/Tiled', '.png'), ('assets/Tiled', '.tsj')]


def leftovers(root, files):
    """Files in the tool's own folders that it no longer makes."""
    out = []
    for folder, ext in OWNED:
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            rel = folder + '/' + name
            if name.endswith(ext) and rel not in files:
                out.append(rel)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', default=ROOT, help='root folder to write into')
    parser.add_argument('--check', action='store_true',
                        help='compare with the files under --out instead of writing')
    args = parser.parse_args()
    files = build()
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(args.out, rel)
        if args.check:
            try:
                with open(path, 'rb') as f:
                    if f.read() != data:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        error = write_output_file(path, data)
        if error:
            sys.exit(f'make_art.py: {path}: cannot write: {error}')
    old = leftovers(args.out, files)
    if args.check:
        stale += old
    else:
        for rel in old:
            os.remove(os.path.join(args.out, rel))
    if stale:
        print('make_art: out of date: ' + ', '.join(stale))
        return 1
    print('make_art: %d files %s' % (len(files), 'match' if args.check else 'written'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
