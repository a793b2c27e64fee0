#!/usr/bin/env python3
"""The house's headless start, wall clock: BIN:CONTENT pairs run in turn, ROUNDS rounds of 15
runs each pinned to CORE (a processor or a list, "4-7"; the models are parsed on up to one
worker fewer than the processors allowed), and each round's median printed (milliseconds).

    python3 bench/headless_start.py /tmp/old:/tmp/old-content build/release/app/hushwood:content
"""
import os
import statistics
import subprocess
import sys
import time

env = dict(os.environ, SDL_VIDEODRIVER="offscreen", XDG_CONFIG_HOME=os.environ.get("XDG_CONFIG_HOME", "/tmp/xdg-bench"))
rounds, core = int(env.get("ROUNDS", "6")), env.get("CORE", "6")
pairs = [a.split(":", 1) for a in sys.argv[1:]]
medians = {a: [] for a in sys.argv[1:]}
for _ in range(rounds):
    for (binary, content), key in zip(pairs, sys.argv[1:]):
        times = []
        for _ in range(15):
            t = time.perf_counter()
            subprocess.run(["taskset", "-c", core, binary, "--content", content, "--headless", "--frames", "1",
                            "--scene", "2"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
            times.append(time.perf_counter() - t)
        medians[key].append(statistics.median(times) * 1000)
for key, m in medians.items():
    print(key, " ".join("%.1f" % x for x in m), "median of medians %.1f" % statistics.median(m))
