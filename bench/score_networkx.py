#!/usr/bin/env python3
"""Rounds by score beside networkx's exact weighted matching: how far the round stays from
the best by the order by score past 64 players, where only the nearest pairs in score are
weighed, and how long each takes.

Usage: score_networkx.py BENCH [PLAYERS...] (default 64 100 150 200)

BENCH is build/native/bin/vandrel_score_bench. For each size, rounds 5 and 10 of a tourney
with random results (every third player cannot host), three seeds each: the benchmark's
round and its time, then networkx's max_weight_matching(maxcardinality=True) on every pair
the rules allow, weighted so that it finds the best round by the order by score (the
differences from the largest, then the free round's place), timed. A round is "exact" when
its differences are the best's; otherwise the line says the largest difference of each and
how many pairs have it, and the sum of the differences of each. The load average is
printed on every line.
"""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "native"))
from score_rounds_oracle import Field, best, score_cost  # noqa: E402


def load():
    one, five, _ = os.getloadavg()
    return f"{one:.2f} {five:.2f}"


def main():
    bench = sys.argv[1]
    sizes = [int(x) for x in sys.argv[2:]] or [64, 100, 150, 200]
    exact = total = 0
    for players in sizes:
        for round_number in (5, 10):
            for seed in (1, 2, 3):
                out = subprocess.run([bench, "round", str(players), str(round_number), str(seed)],
                                     capture_output=True, text=True, check=True).stdout
                kinds, state, answer = out.splitlines()
                state, answer = json.loads(state), json.loads(answer)
                field = Field(kinds, state)
                pairs = [(p[0], p[1]) for p in answer["pairs"]]
                ours = field.key(pairs, answer["free"])
                start = time.perf_counter()
                found = best(field, field.graph(), score_cost(field))
                nx_ms = (time.perf_counter() - start) * 1000
                if found is None:
                    print(f"{players} players round {round_number} seed {seed}: no round "
                          f"keeps the rules  load {load()}")
                    continue
                matching, _ = found
                nx_pairs = [tuple(sorted(e)) for e in matching if field.n not in e]
                nx_free = next((u if v == field.n else v for u, v in matching
                                if field.n in (u, v)), None)
                theirs = field.key(nx_pairs, nx_free)
                total += 1
                if ours[0] == theirs[0]:
                    exact += 1
                    said = "exact" + ("" if ours == theirs else " (free round placed higher)")
                else:
                    def top(diffs):
                        return f"{diffs[0]} x{diffs.count(diffs[0])}" if diffs else "0"
                    said = (f"largest {top(ours[0])} vs {top(theirs[0])} half-points, sum "
                            f"{sum(ours[0])} vs {sum(theirs[0])}")
                print(f"{players:4} players, round {round_number:2}, seed {seed}: ours "
                      f"{answer['ms']:8.2f} ms, networkx {nx_ms:9.1f} ms: {said}  load {load()}")
    print(f"{exact} of {total} rounds have the best differences there are")


if __name__ == "__main__":
    main()
