#!/usr/bin/env python3
"""Turns a kolo-sim input script into a key file for a headless `kolo --level` run.

  tools/keys_from_script.py SCRIPT [--frames-after N] > KEYS
  build/release/app/kolo --level LEVEL.json --headless --frames F --keys KEYS

The script holds keys step by step ("R 40", "UR", ". 30"; kolo-sim --help); the key file
presses and releases the arrow keys frame by frame ("FRAME down|up KEY"). A headless run
draws 60 frames a second and the level takes 30 steps a second: `kolo --level` starts the
level after the first frame and its steps a second later, each step reading the keys held
in the two frames before it. So the keys of step k change in frame 59 + 2k (61 for the
first step), and each step reads exactly the keys of its script line; `kolo --record`
writes them back line for line. The line printed to standard error is the --frames that
plays the whole script and N frames more (default 90: the level's end and its caption).
"""
import sys

KEYS = {'U': 'Up', 'D': 'Down', 'L': 'Left', 'R': 'Right'}
FIRST_STEP_FRAME = 61  # the frame whose keys the first step reads first


def steps(text):
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split('#', 1)[0].split()
        if not line:
            continue
        if len(line) > 2:
            sys.exit(f'line {number}: expected "KEYS [COUNT]", got {raw!r}')
        held = '' if line[0] in ('.', '-') else line[0]
        if any(k not in KEYS for k in held):
            sys.exit(f'line {number}: unknown key in {line[0]!r}')
        count = int(line[1]) if len(line) == 2 else 1
        for _ in range(count):
            yield set(held)


def main(argv):
    after = 90
    args = list(argv)
    if '--frames-after' in args:
        i = args.index('--frames-after')
        after = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 1:
        sys.exit(__doc__)
    held, step = set(), 0
    for step, keys in enumerate(steps(open(args[0], encoding='ascii').read()), 1):
        frame = FIRST_STEP_FRAME + 2 * (step - 1)
        for k in sorted(held - keys):
            print(f'{frame} up {KEYS[k]}')
        for k in sorted(keys - held):
            print(f'{frame} down {KEYS[k]}')
        held = keys
    last = FIRST_STEP_FRAME + 2 * step
    for k in sorted(held):
        print(f'{last} up {KEYS[k]}')
    print(f'--frames {last + after}', file=sys.stderr)


if __name__ == '__main__':
    main(sys.argv[1:])
