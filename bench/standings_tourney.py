#!/usr/bin/env python3
"""Writes the tourney the standings benchmarks read: 10,000 players over 10 csv rounds with
results (random pairs, one pair in six not played yet), round1.csv to round10.csv, and
roster.txt without one player in a hundred (withdrawn).

Usage: standings_tourney.py DIR
"""
import random, sys
work = sys.argv[1]
rng = random.Random(10)
players = ["Player %05d" % k for k in range(1, 10001)]
for number in range(1, 11):
    order = players[:]
    rng.shuffle(order)
    with open("%s/round%d.csv" % (work, number), "w", newline="") as out:
        out.write("host,guest,needs_host,result\r\n")
        for k in range(0, len(order) - 1, 2):
            result = rng.choice(["host", "guest", "draw", "host", "guest", ""])
            out.write("%s,%s,false,%s\r\n" % (order[k], order[k + 1], result))
with open("%s/roster.txt" % work, "w") as out:
    out.write("".join(name + "\n" for k, name in enumerate(players) if k % 100 != 7))
