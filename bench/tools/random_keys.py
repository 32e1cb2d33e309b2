#!/usr/bin/env python3
"""Prints a kolo-sim input script of random held keys: `random_keys.py STEPS SEED`.

Each line holds a random key set (nothing, one key or two) for a random 1 to 40 steps, so
the ball rolls, jumps, turns and rests. The same seed gives the same script on every
machine (Python's own generator), so a count or a trace made from it can be repeated.
"""
import random
import sys

KEYS = [".", "U", "D", "L", "R", "UL", "UR", "DL", "DR", "LR", "R", "L", "UR", "UL"]


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: random_keys.py STEPS SEED", file=sys.stderr)
        return 2
    steps = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]))
    out = []
    while steps > 0:
        run = min(steps, rng.randint(1, 40))
        out.append(f"{rng.choice(KEYS)} {run}")
        steps -= run
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
