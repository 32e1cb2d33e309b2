#!/usr/bin/env python3
"""make_level.py writes its level as the programs write their outputs: a pipe, a device or a
folder at the path is refused with one line and status 2 before any work, and a write that
fails part way (a full disk) keeps the old file whole."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, 'tools', 'make_level.py')
DRAWING = os.path.join(ROOT, 'tests', 'sim', 'data', 'bench_arena.txt')


def run(out, wrapper=''):
    command = f"{wrapper}timeout 20 {sys.executable} {TOOL} {DRAWING} '{out}'"
    return subprocess.run(['sh', '-c', command], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        pipe = os.path.join(folder, 'pipe.json')
        os.mkfifo(pipe)
        device = os.path.join(folder, 'full.json')
        os.symlink('/dev/full', device)
        sub = os.path.join(folder, 'folder.json')
        os.mkdir(sub)
        for path, kind in ((pipe, 'a pipe'), (device, 'a device'), (sub, 'a folder')):
            done = run(path)
            line = f'make_level.py: {path}: {kind}, not a regular file\n'
            if done.returncode != 2 or done.stderr != line:
                failures.append(f'{path}: status {done.returncode}, {done.stderr!r}')
        if not os.path.islink(device) or not os.path.isdir(sub):
            failures.append('what stood at a refused path was replaced')
        old = os.path.join(folder, 'old.json')
        with open(old, 'w') as f:
            f.write('the old level')
        # The signal of the limit left as it is: a tool that does not ignore it dies.
        done = run(old, 'prlimit --fsize=100 ')
        if done.returncode != 2 or 'cannot write: write: File too large' not in done.stderr:
            failures.append(f'full disk: status {done.returncode}, {done.stderr!r}')
        with open(old) as f:
            if f.read() != 'the old level':
                failures.append('full disk: the old file was not kept')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
