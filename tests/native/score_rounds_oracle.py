#!/usr/bin/env python3
"""Checks rounds paired by score against the rules and the order by score, worked out
independently with networkx.

Usage: score_rounds_oracle.py DRIVER
       score_rounds_oracle.py --cli VANDREL_CLI

Tourneys of 6 to 40 players, several mixes of hosts, odd and even counts, random results,
played by DRIVER at the matching layer, or with --cli by vandrel-cli from csv rounds whose
results are filled in here: the standings (points, then Buchholz, Sonneborn-Berger and wins
for the places) are then worked out here too, under the usual points and others. Every round must keep the rules: everyone once, the host named first, the
fewest pairs that need a host, no pair that met before, the free round to someone due. Its
score differences (largest first, then how many pairs have each) and then the place of the
player who sits out must be the best there is: networkx's weighted matching finds that best
with weights that order the differences from the largest. A refusal must be right (networkx
finds no round either), its count of pairs that need a host beyond the fewest must be the
least a round without repeats can have, and the round then played with repeats must repeat
as few pairs as can be.
"""
import json
import os
import random
import re
import subprocess
import sys
import tempfile

import networkx as nx

failures = []


def fail(what):
    failures.append(what)
    if len(failures) <= 20:
        print("FAIL:", what)


class Field:
    def __init__(self, kinds, state):
        self.host = [k == "h" for k in kinds]
        self.n = len(kinds)
        self.points = state["points"]
        self.places = state["places"]
        self.free = state["free_rounds"]
        self.met = [set(m) for m in state["met"]]
        hosts = sum(self.host)
        self.hosts_meet_hosts = hosts > self.n // 2
        may = [v for v in range(self.n) if self.hosts_meet_hosts or not self.host[v]]
        fewest = min((self.free[v] for v in may), default=0)
        self.may_sit_out = set(may)
        self.due = {v for v in may if self.free[v] == fewest}
        others = self.n - hosts - (self.n % 2)
        self.fewest_need_host = 0 if self.hosts_meet_hosts else (others - hosts) // 2

    def kinds_meet(self, u, v):
        if self.host[u] != self.host[v]:
            return True
        return self.host[u] == self.hosts_meet_hosts

    def graph(self, kinds=True, repeats=False, sitters=None):
        """(u, v, need_host, repeat) for each pair allowed, and the sit-out vertex n joined
        to `sitters`."""
        edges = []
        for u in range(self.n):
            for v in range(u + 1, self.n):
                if kinds and not self.kinds_meet(u, v):
                    continue
                if v in self.met[u] and not repeats:
                    continue
                edges.append((u, v))
        if self.n % 2:
            edges += [(v, self.n) for v in sorted(self.due if sitters is None else sitters)]
        return edges

    def diff(self, u, v):
        return abs(self.points[u] - self.points[v])

    def key(self, pairs, free):
        """The order by score: differences largest first, then the free round's place
        counted from the bottom."""
        lowest = max(self.places) if self.places else 0
        return (sorted((self.diff(u, v) for u, v in pairs), reverse=True),
                0 if free is None else lowest - self.places[free])


def best(field, edges, cost):
    """The matching of the most pairs and then the least cost (a tuple of numbers compared
    in order) among `edges`, by networkx with the tuple folded into one integer."""
    vertices = field.n + field.n % 2
    costs = {e: cost(e) for e in edges}
    parts = len(next(iter(costs.values()))) if costs else 0
    bound = [max(c[i] for c in costs.values()) * (vertices // 2 + 1) + 1 for i in range(parts)]
    def fold(c):
        value = 0
        for i in range(parts):
            value = value * bound[i] + c[i]
        return value
    graph = nx.Graph()
    graph.add_nodes_from(range(vertices))
    for e, c in costs.items():
        graph.add_edge(*e, weight=-fold(c))
    matching = nx.max_weight_matching(graph, maxcardinality=True)
    if 2 * len(matching) != vertices:
        return None
    total = [0] * parts
    for u, v in matching:
        c = costs.get((min(u, v), max(u, v)))
        total = [a + b for a, b in zip(total, c)]
    return matching, total


def score_cost(field):
    levels = sorted({field.diff(u, v) for u in range(field.n) for v in range(u + 1, field.n)},
                    reverse=True)
    levels = [d for d in levels if d > 0]
    lowest = max(field.places) if field.places else 0

    def cost(e):
        u, v = e
        c = [0] * (len(levels) + 1)
        if v == field.n:
            c[-1] = lowest - field.places[u]
        elif field.diff(u, v) > 0:
            c[levels.index(field.diff(u, v))] = 1
        return tuple(c)
    return cost


def split(field, answer):
    pairs = [(p[0], p[1]) for p in answer["pairs"]]
    return pairs, answer["free"]


def check_seated(field, answer, what):
    pairs, free = split(field, answer)
    seated = [x for p in pairs for x in p] + ([] if free is None else [free])
    if sorted(seated) != list(range(field.n)):
        fail(f"{what}: not everyone once: {answer}")
        return False
    for host, guest, need in answer["pairs"]:
        if need != (not field.host[host] and not field.host[guest]):
            fail(f"{what}: need-a-host flag wrong on {host}-{guest}")
        if not field.host[host] and field.host[guest]:
            fail(f"{what}: {host} hosts {guest} but cannot host")
    need = sum(1 for u, v in pairs if not field.host[u] and not field.host[v])
    if need != field.fewest_need_host and not answer.get("extra_need_host_allowed"):
        fail(f"{what}: {need} pairs need a host, the fewest is {field.fewest_need_host}")
    return True


def check_found(field, answer, what):
    if not check_seated(field, answer, what):
        return
    pairs, free = split(field, answer)
    for u, v in pairs:
        if v in field.met[u]:
            fail(f"{what}: {u} and {v} met before")
    if free is not None and free not in field.due:
        fail(f"{what}: the free round to {free}, who is not due")
    found = best(field, field.graph(), score_cost(field))
    if found is None:
        fail(f"{what}: networkx finds no round keeping the rules")
        return
    matching, _ = found
    nx_pairs = [tuple(sorted(e)) for e in matching if field.n not in e]
    nx_free = next((u if v == field.n else v for u, v in matching if field.n in (u, v)), None)
    mine, theirs = field.key(pairs, free), field.key(nx_pairs, nx_free)
    if mine != theirs:
        fail(f"{what}: order by score {mine}, networkx finds {theirs}")


def check_refusal(field, refusal, played, what):
    if best(field, field.graph(), lambda e: (0,)) is not None:
        fail(f"{what}: refused, but networkx finds a round keeping the rules")
    # The way out through pairs that need a host: no repeat, the free round as before.
    need_host = best(field, field.graph(kinds=False, sitters=field.due),
                     lambda e: (int(e[1] < field.n and not field.host[e[0]]
                                    and not field.host[e[1]]),))
    expected = None if need_host is None else need_host[1][0] - field.fewest_need_host
    if refusal["extra_need_host"] != expected:
        fail(f"{what}: --allow-need-host would add {refusal['extra_need_host']}, "
             f"networkx says {expected}")
    # The way out through repeats.
    if not check_seated(field, played, what + " with repeats"):
        return
    pairs, free = split(field, played)
    repeats = sum(1 for u, v in pairs if v in field.met[u])
    if repeats != played["repeated_pairs"]:
        fail(f"{what}: says {played['repeated_pairs']} repeats, has {repeats}")
    fewest = best(field, field.graph(repeats=True, sitters=field.may_sit_out),
                  lambda e: (int(e[1] < field.n and e[1] in field.met[e[0]]),
                             int(e[1] == field.n and e[0] not in field.due)))
    if fewest is not None and repeats != fewest[1][0]:
        fail(f"{what}: {repeats} repeated pairs, networkx needs {fewest[1][0]}")


def tourneys(rng, sizes=(6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 20, 23, 26, 31, 34, 40)):
    for n in sizes:
        for share in [1.0, 0.66, 0.5, 0.34, 0.15]:
            hosts = round(n * share)
            kinds = ["h"] * hosts + ["n"] * (n - hosts)
            rng.shuffle(kinds)
            yield "".join(kinds), rng.randint(0, 10**6), min(n - 1, 9)


class CliTourney:
    """A tourney played with vandrel-cli in `folder`: the players p0, p1, ..., a '*' on those
    who cannot host; every round a csv file whose results are filled in here."""

    SCHEMES = {"1,0.5,0,1": (4, 2, 0, 4), "3,1,0,3": (12, 4, 0, 12), "2,1,0,0": (8, 4, 0, 0),
               "2,1,0.5,1": (8, 4, 2, 4), "13,5,0,7": (52, 20, 0, 28)}

    def __init__(self, cli, folder, kinds, points, rng):
        self.cli, self.folder, self.kinds, self.points, self.rng = cli, folder, kinds, points, rng
        self.names = [f"p{i}" for i in range(len(kinds))]
        self.roster = os.path.join(folder, "players.txt")
        with open(self.roster, "w") as out:
            out.writelines(f"p{i}{'' if k == 'h' else '*'}\n" for i, k in enumerate(kinds))
        self.rounds = []  # per round: [(host, guest, result)], the free round or None

    def run(self, seed, *extra):
        arguments = [self.cli, "--seed", str(seed), "--pair-by", "score", "--format", "csv",
                     "--points", self.points, *extra]
        for k in range(len(self.rounds)):
            arguments += ["--avoid", os.path.join(self.folder, f"r{k + 1}.csv")]
        return subprocess.run(arguments + [self.roster], capture_output=True, text=True)

    def read(self, csv):
        """The round as the oracle's answers: pairs [host, guest, needs a host], the free
        round, by position."""
        pairs, free = [], None
        for record in csv.splitlines()[1:]:
            host, guest, needs, _ = record.split(",")
            if guest:
                pairs.append([int(host[1:]), int(guest[1:]), needs == "true"])
            else:
                free = int(host[1:])
        return {"pairs": pairs, "free": free}

    def play(self, answer):
        """Fills in a result for every pair and writes the round's csv, as an organiser would."""
        played = [(h, g, self.rng.choice(["host", "guest", "draw"])) for h, g, _ in answer["pairs"]]
        self.rounds.append((played, answer["free"]))
        lines = ["host,guest,needs_host,result"]
        lines += [f"p{h},p{g},{str(n).lower()},{r}"
                  for (h, g, n), (_, _, r) in zip(answer["pairs"], played)]
        if answer["free"] is not None:
            lines.append(f"p{answer['free']},,false,")
        path = os.path.join(self.folder, f"r{len(self.rounds)}.csv")
        with open(path, "w", newline="") as out:
            out.write("\r\n".join(lines) + "\r\n")

    def state(self):
        """What the round by score is made from, worked out from the results: points (in
        quarters), places by points, Buchholz, Sonneborn-Berger and wins, free rounds, met."""
        win, draw, loss, free_round = self.SCHEMES[self.points]
        n = len(self.kinds)
        points, wins, free = [0] * n, [0] * n, [0] * n
        games = [[] for _ in range(n)]  # (opponent, earned: "win", "draw" or "loss")
        met = [set() for _ in range(n)]
        for played, sat_out in self.rounds:
            for h, g, result in played:
                met[h].add(g)
                met[g].add(h)
                outcome = {"host": ("win", "loss"), "guest": ("loss", "win"),
                           "draw": ("draw", "draw")}[result]
                for player, opponent, earned in ((h, g, outcome[0]), (g, h, outcome[1])):
                    points[player] += {"win": win, "draw": draw, "loss": loss}[earned]
                    wins[player] += earned == "win"
                    games[player].append((opponent, earned))
            if sat_out is not None:
                points[sat_out] += free_round
                free[sat_out] += 1
        key = []
        for v in range(n):
            buchholz = sum(points[o] for o, _ in games[v])
            berger = sum(points[o] if e == "win" else points[o] // 2 if e == "draw" else 0
                         for o, e in games[v])
            key.append((points[v], buchholz, berger, wins[v]))
        ordered = sorted(key, reverse=True)
        places = [ordered.index(k) for k in key]
        return {"points": points, "places": places, "free_rounds": free,
                "met": [sorted(m) for m in met]}


def refusal_of(message):
    """The oracle's refusal from vandrel-cli's message: how many more pairs that need a host
    --allow-need-host would take, or None."""
    more = re.search(r"one with (\d+) more pairs? that need a host", message)
    return {"extra_need_host": int(more.group(1)) if more else None}


def repeats_of(notice):
    """The repeated pairs a round taken with --allow-repeats says it has."""
    said = re.search(r"this one repeats (\d+) pairs?", notice)
    return int(said.group(1)) if said else 0


# Fields whose rounds once fell short of the best: (players, rounds, points, share of hosts,
# seed). Points that give scores of many distinct differences, more than one matching's
# weights can order (13,5,0,7 gives 40 to 55 of them by round 10 at 43 players); round 2 past
# 64 players; and odd fields past 64, where the free round must go to the lowest placed
# player who may have it.
FIELDS_ONCE_SHORT = [
    (43, 10, "13,5,0,7", 1.0, 1), (43, 10, "13,5,0,7", 0.75, 2), (24, 8, "13,5,0,7", 1.0, 3),
    (43, 10, "2,1,0.5,1", 0.75, 1), (64, 9, "2,1,0.5,1", 0.75, 4), (63, 8, "13,5,0,7", 1.0, 5),
    (69, 2, "1,0.5,0,1", 0.75, 6), (69, 2, "1,0.5,0,1", 0.5, 7), (83, 4, "1,0.5,0,1", 0.75, 8),
    (83, 4, "13,5,0,7", 1.0, 9), (92, 5, "1,0.5,0,1", 0.66, 10),
]


def cli_tourneys(rng):
    """(kinds, seed, rounds, points) of the tourneys the command line plays: random fields of
    6 to 40 players, then FIELDS_ONCE_SHORT."""
    schemes = ["1,0.5,0,1", "3,1,0,3", "2,1,0,0"]
    for number, (kinds, seed, count) in enumerate(
            tourneys(rng, sizes=(6, 7, 9, 10, 13, 16, 21, 26, 33, 40))):
        yield kinds, seed, count, schemes[number % len(schemes)]
    for n, count, points, share, seed in FIELDS_ONCE_SHORT:
        kinds = ["h"] * round(n * share) + ["n"] * (n - round(n * share))
        rng.shuffle(kinds)
        yield "".join(kinds), seed, count, points


def main_cli(cli):
    rng = random.Random(20261217)
    rounds = refusals = 0
    with tempfile.TemporaryDirectory() as folder:
        for number, (kinds, seed, count, points) in enumerate(cli_tourneys(rng)):
            tourney_folder = os.path.join(folder, str(number))
            os.mkdir(tourney_folder)
            tourney = CliTourney(cli, tourney_folder, kinds, points, rng)
            first = tourney.run(seed)
            if first.returncode != 0:
                fail(f"{kinds}: round 1 refused: {first.stderr}")
                continue
            tourney.play(tourney.read(first.stdout))
            for r in range(1, count):
                field = Field(kinds, tourney.state())
                what = f"{kinds} points {points} seed {seed} round {r + 1}"
                out = tourney.run(seed + r)
                rounds += 1
                if out.returncode == 0:
                    answer = tourney.read(out.stdout)
                    check_found(field, answer, what)
                elif out.returncode == 1 and "no draw avoids" in out.stderr:
                    refusals += 1
                    out = tourney.run(seed + r, "--allow-repeats")
                    answer = tourney.read(out.stdout)
                    answer["repeated_pairs"] = repeats_of(out.stderr)
                    check_refusal(field, refusal_of(tourney.run(seed + r).stderr), answer, what)
                else:
                    fail(f"{what}: exit {out.returncode}: {out.stderr}")
                    break
                tourney.play(answer)
    print(f"{rounds} rounds by score through vandrel-cli checked, {refusals} refusals; "
          f"{len(failures)} failures")
    return 1 if failures else 0


def main():
    if sys.argv[1] == "--cli":
        return main_cli(sys.argv[2])
    driver = sys.argv[1]
    rng = random.Random(20261215)
    rounds = refusals = 0
    for kinds, seed, count in tourneys(rng):
        out = subprocess.run([driver, kinds, str(seed), str(count)], capture_output=True,
                             text=True, check=True).stdout.splitlines()
        lines = [json.loads(line) for line in out]
        i = 0
        while i < len(lines):
            field = Field(kinds, lines[i])
            what = f"{kinds} seed {seed} round {rounds}"
            answer = lines[i + 1]
            rounds += 1
            if answer["found"] and not answer["allow_repeats"]:
                check_found(field, answer, what)
                i += 2
            else:
                refusals += 1
                check_refusal(field, answer, lines[i + 2], what)
                i += 3
    print(f"{rounds} rounds by score checked, {refusals} refusals; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
