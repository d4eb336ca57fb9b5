#!/usr/bin/env python3
"""Kills the game with SIGKILL at random store write points while it enters a
city and credits a won battle, then checks the store: intact, the city choice
whole, and the reward paid exactly once (after the kill, or at the next start).

    stress/kill_test.py [--binary build/galleys] [--runs 200] [--seed 1]
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile

SCHEMA = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)"
OLD_CITY = ("memphis", "goMemphis", "nile")
NEW_CITY = ("heliopolis", "goHeliopolis", "nile")
SCRIPT = "wait 10\ntap-object goHeliopolis\nwait 30\n"


def seed_store(path, rng):
    """A player with a won battle pending, as the battle outcome leaves it."""
    v = {"silver": rng.randint(0, 5000), "score": rng.randint(0, 3000), "iron": rng.randint(0, 50),
         "add_silver": rng.randint(1, 900), "add_score": rng.randint(1, 900), "qty": rng.randint(1, 40)}
    rows = [("prefab_id", "int", 1), ("prefab1", "string", "goEgyptBoat1"), ("prefab2", "string", ""),
            ("prefab3", "string", ""), ("gold", "int", 0), ("silver", "int", v["silver"]),
            ("score", "int", v["score"]), ("level", "int", v["score"] // 500), ("iron", "int", v["iron"]),
            ("add_silver", "int", v["add_silver"]), ("add_score", "int", v["add_score"]),
            ("s_win1_name", "string", "iron"), ("s_win1_quantity", "int", v["qty"]),
            ("resultBattle", "string", ""), ("region", "string", "Egypt"),
            ("cityxml", "string", OLD_CITY[0]), ("gomap", "string", OLD_CITY[1]), ("sound_city", "string", OLD_CITY[2])]
    for i in range(4):
        rows.append(("ipirates_tutorial" + ["0", "01", "1", "2"][i], "int", 1))
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute(SCHEMA)
    db.executemany("INSERT INTO prefs VALUES(?, ?, ?)", rows)
    db.commit()
    db.close()
    return v


def read_store(path):
    """(integrity verdict, {key: value}) as another program sees the file."""
    db = sqlite3.connect(path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        schema = db.execute("SELECT sql FROM sqlite_master WHERE name='prefs'").fetchone()
        if schema is None or schema[0] != SCHEMA:
            verdict = "schema changed: %r" % (schema,)
        values = {k: v for k, t, v in db.execute("SELECT key, type, value FROM prefs")}
    finally:
        db.close()
    return verdict, values


def credit_state(v, s):
    """'pending', 'credited', 'double' or 'lost' for the seeded reward."""
    pending = (s.get("silver") == v["silver"] and s.get("score") == v["score"] and s.get("iron") == v["iron"]
               and s.get("add_silver") == v["add_silver"] and s.get("add_score") == v["add_score"]
               and s.get("s_win1_name") == "iron" and s.get("s_win1_quantity") == v["qty"])
    total = v["score"] + v["add_score"]
    credited = (s.get("silver") == v["silver"] + v["add_silver"] and s.get("score") == total
                and s.get("iron") == v["iron"] + v["qty"] and s.get("add_silver") == 0 and s.get("add_score") == 0
                and s.get("s_win1_name") == "" and s.get("s_win1_quantity") == 0
                and s.get("level") == total // 500)
    if pending:
        return "pending"
    if credited:
        return "credited"
    more = (s.get("silver", 0) > v["silver"] + v["add_silver"] or s.get("score", 0) > total
            or s.get("iron", 0) > v["iron"] + v["qty"])
    return "double" if more else "lost"


def city_whole(s):
    city = (s.get("cityxml"), s.get("gomap"), s.get("sound_city"))
    return city in (OLD_CITY, NEW_CITY)


def run_game(binary, work, kill_at):
    env = dict(os.environ, GALLEYS_KILL_AT_WRITE=str(kill_at))
    cmd = [binary, "--headless", "--store", os.path.join(work, "prefs.sqlite"), "--data", os.path.join(work, "data"),
           "--script", os.path.join(work, "play.txt"), "--log", os.path.join(work, "log.txt"), "--seed", "1"]
    proc = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    return proc.returncode


def write_points(work):
    with open(os.path.join(work, "log.txt"), encoding="utf-8", errors="replace") as log:
        for line in log:
            if "store write points: " in line:
                return int(line.rsplit(" ", 1)[1])
    return 0


def fresh(work, rng):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "play.txt"), "w") as f:
        f.write(SCRIPT)
    return seed_store(os.path.join(work, "prefs.sqlite"), rng)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "galleys"))
    ap.add_argument("--runs", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="galleys-kill-")
    work = os.path.join(root, "run")
    store = os.path.join(work, "prefs.sqlite")

    # One whole run shows the write points a run passes.
    v = fresh(work, rng)
    if run_game(args.binary, work, 0) != 0:
        print("kill test: the game did not finish its scripted run")
        return 1
    points = write_points(work)
    verdict, s = read_store(store)
    if points < 2 or verdict != "ok" or credit_state(v, s) != "credited" or (s["cityxml"], s["gomap"]) != NEW_CITY[:2]:
        print("kill test: the scripted run did not enter the city and credit the reward (%d write points)" % points)
        return 1

    kills = integrity = double = lost = torn = unkilled = 0
    for i in range(args.runs):
        # The write points of this very reward (a level up is one write more).
        state = rng.getstate()
        fresh(work, rng)
        run_game(args.binary, work, 0)
        points = max(1, write_points(work))
        rng.setstate(state)
        v = fresh(work, rng)
        n = rng.randint(1, points)
        code = run_game(args.binary, work, n)
        if code == -signal.SIGKILL:
            kills += 1
        else:
            unkilled += 1
        problems = []
        for when in ("after the kill", "after the next start"):
            verdict, s = read_store(store)
            if verdict != "ok":
                integrity += 1
                problems.append("%s: integrity %s" % (when, verdict))
                break
            state = credit_state(v, s)
            if not city_whole(s):
                torn += 1
                problems.append("%s: city choice torn %r" % (when, (s.get("cityxml"), s.get("gomap"), s.get("sound_city"))))
            if state == "double":
                double += 1
                problems.append("%s: reward paid twice" % when)
            elif state == "lost" or (when == "after the next start" and state != "credited"):
                lost += 1
                problems.append("%s: reward lost (%s)" % (when, state))
            if when == "after the kill" and run_game(args.binary, work, 0) != 0:
                problems.append("the next start did not finish")
                lost += 1
                break
        for p in problems:
            print("kill test: run %d killed at write point %d of %d: %s" % (i + 1, n, points, p))
    shutil.rmtree(root, ignore_errors=True)
    print("kill test: %d kills, %d integrity failures, %d double credits, %d lost credits, "
          "%d torn city choices, %d runs not killed" % (kills, integrity, double, lost, torn, unkilled))
    return 0 if integrity == double == lost == torn == unkilled == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
