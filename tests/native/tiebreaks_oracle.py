#!/usr/bin/env python3
"""Checks the standings under every tie-break against a working of their definitions of
its own, in exact fractions.

Usage: tiebreaks_oracle.py DRIVER

Random tourneys of 2 to 14 players over 1 to 7 rounds: pairs at random (rematches too),
free rounds, players who sit a round out or join late, games without a result, under
several point schemes; each with a random list of tie-breaks, the presets among them. The
driver's csv standings must be exactly the ones worked out here: every figure (points and
sums of points exact, percentages and averages rounded half up to four decimals) and every
rank.
"""
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction

NAMES = ["buchholz", "buchholz-cut1", "buchholz-median", "sonneborn-berger", "wins",
         "direct-encounter", "progressive", "koya", "omw", "gw", "ogw", "sos", "esos"]
KINDS = {"wins": "count", "omw": "ratio", "gw": "ratio", "ogw": "ratio", "sos": "ratio",
         "esos": "ratio"}
PRESETS = {"chess": ["buchholz-cut1", "buchholz", "sonneborn-berger", "direct-encounter",
                     "wins"],
           "cards": ["omw", "gw", "ogw"], "sos": ["sos", "esos"]}
SCHEMES = ["1,0.5,0,1", "3,1,0,3", "2,1,0,2", "1,0.5,0,0.5", "0,0,0,0"]
FLOOR = Fraction(33, 100)

failures = []


def fail(what):
    failures.append(what)
    if len(failures) <= 10:
        print("FAIL:", what)


def points_text(value):
    quarters = value * 4
    assert quarters.denominator == 1
    whole, rest = divmod(int(quarters), 4)
    return str(whole) + ["", ".25", ".5", ".75"][rest]


def ratio_text(value):
    tenths = (value * 10000 + Fraction(1, 2)).__floor__()
    return "%d.%04d" % divmod(tenths, 10000)


class Tourney:
    def __init__(self, rounds, scheme):
        self.win, self.draw, self.loss, self.free = [Fraction(x) for x in scheme.split(",")]
        self.rounds = len(rounds)
        self.players = sorted({name for r in rounds for rec in r for name in rec[:2] if name})
        self.points = {p: Fraction(0) for p in self.players}
        self.games = {p: [] for p in self.players}  # (opponent, scored, won, lost, drawn)
        self.free_rounds = {p: 0 for p in self.players}
        self.progressive = {p: Fraction(0) for p in self.players}
        for r in rounds:
            for host, guest, result in r:
                if not guest:
                    self.points[host] += self.free
                    self.free_rounds[host] += 1
                elif result:
                    for me, them, mine in ((host, guest, "host"), (guest, host, "guest")):
                        if result == "draw":
                            self.games[me].append((them, "draw", 1, 1, 0))
                            self.points[me] += self.draw
                        elif result == mine:
                            self.games[me].append((them, "win", 2, 0, 0))
                            self.points[me] += self.win
                        else:
                            self.games[me].append((them, "loss", 0, 2, 0))
                            self.points[me] += self.loss
            for p in self.players:
                self.progressive[p] += self.points[p]

    def scored(self, outcome):
        return {"win": self.win, "draw": self.draw, "loss": self.loss}[outcome]

    def opponents(self, p):
        return [g[0] for g in self.games[p]]

    def rounds_of(self, p):
        return len(self.games[p]) + self.free_rounds[p]

    def mean(self, p, figure):
        opps = self.opponents(p)
        return sum((figure(o) for o in opps), Fraction(0)) / len(opps) if opps else Fraction(0)

    def mwp(self, p):
        most = self.win * self.rounds_of(p)
        return max(FLOOR, self.points[p] / most if most else Fraction(0))

    def gwp(self, p):
        gp = 6 * self.free_rounds[p] + sum(3 * g[2] + g[4] for g in self.games[p])
        n = 2 * self.free_rounds[p] + sum(g[2] + g[3] + g[4] for g in self.games[p])
        return max(FLOOR, Fraction(gp, 3 * n) if n else Fraction(0))

    def per_round(self, p):
        n = self.rounds_of(p)
        return self.points[p] / n if n else Fraction(0)

    def sos(self, p):
        return self.mean(p, self.per_round)

    def figure(self, name, p):
        opp_points = sorted(self.points[o] for o in self.opponents(p))
        if name == "buchholz":
            return sum(opp_points, Fraction(0))
        if name == "buchholz-cut1":
            return sum(opp_points[1:], Fraction(0)) if len(opp_points) >= 2 else Fraction(0)
        if name == "buchholz-median":
            return sum(opp_points[1:-1], Fraction(0)) if len(opp_points) >= 3 else Fraction(0)
        if name == "sonneborn-berger":
            return sum((self.points[o] if out == "win" else self.points[o] / 2
                        for o, out, *_ in self.games[p] if out != "loss"), Fraction(0))
        if name == "wins":
            return sum(1 for g in self.games[p] if g[1] == "win")
        if name == "progressive":
            return self.progressive[p]
        if name == "koya":
            return sum((self.scored(out) for o, out, *_ in self.games[p]
                        if 2 * self.points[o] >= self.win * self.rounds), Fraction(0))
        if name == "omw":
            return self.mean(p, self.mwp)
        if name == "gw":
            return self.gwp(p)
        if name == "ogw":
            return self.mean(p, self.gwp)
        if name == "sos":
            return self.sos(p)
        if name == "esos":
            return self.mean(p, self.sos)
        raise ValueError(name)

    def direct_encounter(self, tied):
        if len(tied) < 2:
            return None
        met = {p: {o for o in self.opponents(p) if o in tied} for p in tied}
        if any(len(met[p]) != len(tied) - 1 for p in tied):
            return None
        return {p: sum((self.scored(out) for o, out, *_ in self.games[p] if o in tied),
                       Fraction(0)) for p in tied}

    def standings(self, order):
        figures = {p: {name: self.figure(name, p) for name in order
                       if name != "direct-encounter"} for p in self.players}
        for name, kind in KINDS.items():
            if kind == "ratio" and name in order:
                for p in self.players:  # compared as written
                    figures[p][name] = Fraction(ratio_text(figures[p][name]))
        groups = [sorted(self.players, key=lambda p: -self.points[p])]
        groups = split(groups, lambda p: self.points[p])
        for name in order:
            if name == "direct-encounter":
                for p in self.players:
                    figures[p][name] = Fraction(0)
                for group in groups:
                    de = self.direct_encounter(set(group))
                    for p in group:
                        figures[p][name] = de[p] if de else Fraction(0)
            groups = split(groups, lambda p: figures[p][name])
        rows = []
        for group in groups:
            rank = len(rows) + 1
            for p in sorted(group):
                cells = [str(rank), p, points_text(self.points[p])]
                for name in order:
                    kind = KINDS.get(name, "points")
                    value = figures[p][name]
                    cells.append(str(value) if kind == "count" else
                                 ratio_text(value) if kind == "ratio" else points_text(value))
                cells += [str(len(self.games[p])), str(self.free_rounds[p]), "false"]
                rows.append(",".join(cells))
        return rows


def split(groups, key):
    out = []
    for group in groups:
        group = sorted(group, key=key, reverse=True)
        start = 0
        for i in range(1, len(group) + 1):
            if i == len(group) or key(group[i]) != key(group[start]):
                out.append(group[start:i])
                start = i
    return out


def random_rounds(rng):
    count = rng.randint(2, 14)
    players = ["P%02d" % k for k in range(count)]
    rounds = []
    for _ in range(rng.randint(1, 7)):
        here = [p for p in players if rng.random() > 0.15]
        rng.shuffle(here)
        records = []
        while len(here) >= 2:
            host, guest = here.pop(), here.pop()
            records.append((host, guest, rng.choice(["host", "guest", "draw", "host", ""])))
        if here:
            records.append((here.pop(), "", ""))
        rounds.append(records)
    if not any(rec for r in rounds for rec in r):
        rounds[0].append(("P00", "P01", "host"))
    return rounds


def main():
    driver = sys.argv[1]
    rng = random.Random(33)
    with tempfile.TemporaryDirectory() as work:
        for case in range(300):
            rounds = random_rounds(rng)
            scheme = rng.choice(SCHEMES)
            if rng.random() < 0.2:
                listed = rng.choice(sorted(PRESETS))
                order = PRESETS[listed]
            else:
                order = rng.sample(NAMES, rng.randint(1, len(NAMES)))
                listed = ",".join(order)
                if listed in PRESETS:  # "sos" alone names the preset, sos then esos
                    order = PRESETS[listed]
            files = []
            for k, r in enumerate(rounds):
                path = os.path.join(work, "r%d.csv" % k)
                with open(path, "w") as out:
                    out.write("host,guest,needs_host,result\n")
                    out.writelines("%s,%s,false,%s\n" % rec for rec in r)
                files.append(path)
            run = subprocess.run([driver, listed, scheme] + files, capture_output=True,
                                 text=True)
            expected = Tourney(rounds, scheme).standings(order)
            got = run.stdout.replace("\r\n", "\n").splitlines()[1:]
            if run.returncode != 0 or got != expected:
                fail("case %d (%s, %s, %d rounds): %s\n  got      %s\n  expected %s" % (
                    case, listed, scheme, len(rounds), run.stderr.strip(), got, expected))
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
