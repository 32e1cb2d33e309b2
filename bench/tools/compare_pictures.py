#!/usr/bin/env python3
"""Runs two kolo builds headless on the same keys and reports every picture that differs.

    compare_pictures.py BASE_KOLO NEW_KOLO [--seeds N] [--jobs N]

For every seed 1..N and every window below (the handset, the wide layout in three window
sizes, the auto layout in a landscape window), it makes a script of random keys (the
menu, a level played, the layout key, the settings, the volume; never a key that quits)
and takes the last frame's screenshot after several frame counts. Both builds must write
the same PNG bytes and exit with the same status; a run that differs is named with its
command. Exits 1 when any run differs.
"""
import argparse
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

WINDOWS = [
    [],
    ["--layout", "wide", "--window", "1280x720"],
    ["--layout", "wide", "--window", "1920x1080"],
    ["--layout", "wide", "--window", "1000x640"],
    ["--layout", "auto", "--window", "1600x900"],
    ["--layout", "handset", "--window", "500x900"],
]
FRAMES = [40, 250, 700, 1300]
KEYS = ["Right", "Right", "Left", "Up", "Up", "Down", "Return", "Space", "2", "4", "6",
        "5", "1", "0", "L", "M", "=", "-", "Escape"]


def script(seed, frames):
    """Random key events up to `frames`: into level 1 first, then anything."""
    rng = random.Random(seed)
    lines = ["3 down Return", "4 up Return"]
    held = set()
    frame = 6
    while frame < frames:
        key = rng.choice(KEYS)
        # Escape rarely (it leaves the level; twice at the menu it would ask to quit).
        if key == "Escape" and rng.random() < 0.8:
            frame += 1
            continue
        if key in held:
            lines.append(f"{frame} up {key}")
            held.discard(key)
        else:
            lines.append(f"{frame} down {key}")
            held.add(key)
        frame += rng.randint(1, 40)
    return "\n".join(lines) + "\n"


def run(kolo, work, tag, keys, frames, window):
    data = os.path.join(work, "data-" + tag)
    os.makedirs(data, exist_ok=True)
    shot = os.path.join(work, tag + ".png")
    args = [kolo, "--headless", "--frames", str(frames), "--no-analytics", "--data-dir", data,
            "--keys", keys, "--screenshot", shot] + window
    done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    picture = b""
    if os.path.exists(shot):
        with open(shot, "rb") as f:
            picture = f.read()
    return done.returncode, picture, " ".join(args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kolo-pictures-")
    jobs = []
    for seed in range(1, options.seeds + 1):
        keys = os.path.join(work, f"keys-{seed}.txt")
        with open(keys, "w") as f:
            f.write(script(seed, max(FRAMES)))
        for w, window in enumerate(WINDOWS):
            for frames in FRAMES:
                jobs.append((seed, w, window, frames, keys))
    differ = 0
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        futures = []
        for seed, w, window, frames, keys in jobs:
            tag = f"s{seed}-w{w}-f{frames}"
            futures.append((pool.submit(run, options.base, work, "base-" + tag, keys, frames,
                                        window),
                            pool.submit(run, options.new, work, "new-" + tag, keys, frames,
                                        window)))
        for base, new in futures:
            b, n = base.result(), new.result()
            if b[0] != n[0] or b[1] != n[1] or not b[1]:
                differ += 1
                print(f"differs: {n[2]} (status {b[0]} / {n[0]}, "
                      f"{len(b[1])} / {len(n[1])} bytes)")
    print(f"{len(jobs)} pictures, {differ} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
