#!/usr/bin/env python3
"""Runs two kolo-sim builds on the same inputs and reports every trace that differs.

    compare_traces.py BASE_SIM NEW_SIM [--seeds N] [--steps N] [--jobs N] [--big SIDE ...]

For every shipped level (assets/Level) and every fixture (tests/sim/data), it runs:
- N random scripts of held keys (random_keys.py, seeds 1..N, STEPS steps each);
- the level's committed solution, where there is one (tests/sim/solutions);
- each random script again from a saved game made out of the base trace half-way through
  the first script (the ball's state, its collected pickups and the spikes' records), so
  that the restore of a running level is compared too;
and the same on big maps made by big_level.py for each --big SIDE. Both builds must write
the same bytes to standard output and exit with the same status; a run that differs is
named with the command that shows it. Exits 1 when any run differs.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOLS = os.path.join(ROOT, "bench", "tools")


def levels():
    out = []
    shipped = os.path.join(ROOT, "assets", "Level")
    for name in sorted(os.listdir(shipped)):
        if name.endswith(".json"):
            out.append(os.path.join(shipped, name))
    fixtures = os.path.join(ROOT, "tests", "sim", "data")
    for name in sorted(os.listdir(fixtures)):
        if name.endswith(".json") and not name.endswith("_save.json"):
            out.append(os.path.join(fixtures, name))
    return out


def run(sim, args):
    done = subprocess.run([sim] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return done.returncode, done.stdout


def digest(result):
    code, out = result
    return code, hashlib.sha256(out).hexdigest(), len(out)


def saved_game_from(trace_line, level_path):
    """A saved game holding the state of one trace line on its level."""
    state = json.loads(trace_line)
    with open(level_path, encoding="utf-8") as f:
        level = json.load(f)["value"]
    spikes = []
    for k, (spike, now) in enumerate(zip(level.get("MoveSpikes") or [], state["spikes"])):
        if now is None:
            continue
        record = dict(spike)
        record["id"] = k + 1
        record["mMOOffsetX"], record["mMOOffsetY"] = now[0], now[1]
        record["mMODirectionX"], record["mMODirectionY"] = now[2], now[3]
        spikes.append(record)
    revival = state["revival"]
    data = {
        "ballForm": state["form"] or 0,
        "life": state["life"] or 0,
        "score": state["score"] or 0,
        "ballPositionX": state["x"],
        "ballPositionY": state["y"],
        "ballSpeedX": state["vel"][0] if state["vel"] else 0,
        "ballSpeedY": state["vel"][1] if state["vel"] else 0,
        "gravityBonusRemain": state["gtime"] or 0,
        "jumpBonusRemain": state["jtime"] or 0,
        "speedBonusRemain": state["speed"] or 0,
        "collectedRing": state["rings"] or 0,
        "hasRespawnData": revival is not None,
        "checkpointRespawnCellX": revival[0] if revival else 0,
        "checkpointRespawnCellY": revival[1] if revival else 0,
        "checkPointRespawnBallForm": revival[2] if revival else 0,
        "lifeCollecteds": state["got"][1],
        "ringCollecteds": state["got"][0],
        "checkPointCollecteds": state["got"][2],
        "moveSpikeDatas": spikes,
        "valid": True,
    }
    return json.dumps({"level": level.get("level", 1), "score": 0, "data": data})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("--seeds", type=int, default=4)
    parser.add_argument("--steps", type=int, default=20000)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--big", type=int, action="append", default=[])
    opts = parser.parse_args()

    work = tempfile.mkdtemp(prefix="kolo-traces-")
    scripts = []
    for seed in range(1, opts.seeds + 1):
        path = os.path.join(work, f"keys_{seed}.txt")
        with open(path, "w", encoding="utf-8") as f:
            subprocess.run([sys.executable, os.path.join(TOOLS, "random_keys.py"),
                            str(opts.steps), str(seed)], stdout=f, check=True)
        scripts.append(path)
    all_levels = levels()
    for side in opts.big:
        path = os.path.join(work, f"big_{side}.json")
        subprocess.run([sys.executable, os.path.join(TOOLS, "big_level.py"), str(side), path],
                       check=True)
        all_levels.append(path)

    runs = []
    for level in all_levels:
        for script in scripts:
            runs.append(["--level", level, "--inputs", script])
        name = os.path.splitext(os.path.basename(level))[0]
        solution = os.path.join(ROOT, "tests", "sim", "solutions", name + ".txt")
        if os.path.dirname(level).endswith(os.path.join("assets", "Level")) and \
                os.path.exists(solution):
            runs.append(["--level", level, "--inputs", solution])
    # Saved games from the base build's trace, half-way through the first script.
    for level in all_levels:
        _, out = run(opts.base, ["--level", level, "--inputs", scripts[0],
                                 "--steps", str(opts.steps // 2)])
        lines = out.decode("utf-8").splitlines()
        if not lines:
            continue
        save = os.path.join(work, os.path.basename(level) + ".save.json")
        with open(save, "w", encoding="utf-8") as f:
            f.write(saved_game_from(lines[-1], level))
        for script in scripts:
            runs.append(["--level", level, "--save", save, "--inputs", script])
    bonus = os.path.join(ROOT, "tests", "sim", "data")
    for script in scripts:
        runs.append(["--level", os.path.join(bonus, "bonus.json"), "--save",
                     os.path.join(bonus, "bonus_save.json"), "--inputs", script])

    def compare(args):
        return args, digest(run(opts.base, args)), digest(run(opts.new, args))

    differing = 0
    total_bytes = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        for args, base, new in pool.map(compare, runs):
            total_bytes += base[2]
            if base != new:
                differing += 1
                print("DIFFERS: kolo-sim " + " ".join(args))
    print(f"{len(runs)} runs, {total_bytes} trace bytes each side, {differing} differ "
          f"(inputs kept in {work})")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
