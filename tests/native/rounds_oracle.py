#!/usr/bin/env python3
"""Checks later rounds against the rules worked out independently, with networkx.

Usage: rounds_oracle.py DRIVER

1. The matcher alone: random graphs of 1 to 40 vertices, sparse to dense; every answer
   must be a matching of the graph and as large as networkx's maximum matching.
2. Whole tourneys of 6 to 40 players, several mixes of hosts, played round after round by
   `DRIVER play` until past the last round that keeps the rules (those of 19 to 40 players
   again, eight rounds past the round robin's length, repeats allowed after each refusal); and a few of 65 to 101,
   past 64 players, where rounds are found without the search some rounds deep. Every round must keep the rules: everyone once, the fewest pairs that
   need a host, no pair that met before, the free round to someone due. A refusal must be
   right: networkx must find no such round either. The round a refusal offers, and the
   one the driver then plays allowing repeats, must repeat as few pairs and then free rounds
   as networkx's weighted matching says they can (up to 64 vertices; past that the excess
   is counted).
3. Round robins with a quarter (an eighth, a third) who cannot host,
   played until the first refusal, which must come only after the most rounds there can be.
"""
import json
import random
import subprocess
import sys

import networkx as nx

failures = []


def fail(what):
    failures.append(what)
    if len(failures) <= 20:
        print("FAIL:", what)


# --- 1. The matcher alone.


def random_graphs(rng, count):
    for _ in range(count):
        n = rng.randint(1, 40)
        p = rng.choice([0.05, 0.1, 0.2, 0.5, 0.9, 1.0])
        yield n, [(u, v) for u in range(n) for v in range(u + 1, n) if rng.random() < p]


def check_matcher(driver):
    rng = random.Random(20261215)
    graphs = list(random_graphs(rng, 400))
    text = "".join(f"{n} " + " ".join(f"{u} {v}" for u, v in edges) + "\n" for n, edges in graphs)
    out = subprocess.run([driver, "match", "7"], input=text, capture_output=True, text=True, check=True)
    answers = out.stdout.splitlines()
    if len(answers) != len(graphs):
        fail(f"matcher: {len(answers)} answers to {len(graphs)} graphs")
        return
    for (n, edges), answer in zip(graphs, answers):
        numbers = [int(x) for x in answer.split()]
        pairs = list(zip(numbers[0::2], numbers[1::2]))
        edge_set = {frozenset(e) for e in edges}
        used = [x for pair in pairs for x in pair]
        if len(used) != len(set(used)) or any(frozenset(p) not in edge_set for p in pairs):
            fail(f"matcher: not a matching of the graph: n={n} {edges} -> {pairs}")
            continue
        graph = nx.Graph()
        graph.add_nodes_from(range(n))
        graph.add_edges_from(edges)
        best = len(nx.max_weight_matching(graph, maxcardinality=True))
        if len(pairs) != best:
            fail(f"matcher: {len(pairs)} pairs where networkx finds {best}: n={n} {edges}")
    print(f"matcher: {len(graphs)} random graphs checked")


# --- 2. Tourneys.


class Tourney:
    def __init__(self, kinds):
        self.kinds = kinds
        self.n = len(kinds)
        self.hosts = kinds.count("h")
        self.met = set()
        self.free = [0] * self.n
        self.played = 0

    def hosts_meet_hosts(self):
        return self.hosts > self.n // 2

    def may_sit_out(self, v):
        return self.hosts_meet_hosts() or self.kinds[v] == "n"

    def due(self):
        if self.n % 2 == 0:
            return set()
        fewest = min(self.free[v] for v in range(self.n) if self.may_sit_out(v))
        return {v for v in range(self.n) if self.may_sit_out(v) and self.free[v] == fewest}

    def kinds_meet(self, u, v):
        if self.kinds[u] == "h" and self.kinds[v] == "h":
            return self.hosts_meet_hosts()
        if self.kinds[u] == "n" and self.kinds[v] == "n":
            return not self.hosts_meet_hosts()
        return True

    def graph(self, repeats):
        """The pairs the rules allow, or with `repeats` every pair the kinds allow,
        weighted so that a maximum-weight perfect matching has the fewest repeated pairs,
        then the fewest repeated free rounds."""
        graph = nx.Graph()
        graph.add_nodes_from(range(self.n))
        big = 4
        for u in range(self.n):
            for v in range(u + 1, self.n):
                if not self.kinds_meet(u, v):
                    continue
                again = frozenset((u, v)) in self.met
                if again and not repeats:
                    continue
                graph.add_edge(u, v, weight=0 if again else big)
        if self.n % 2 == 1:
            due = self.due()
            for v in range(self.n):
                if v in due or (repeats and self.may_sit_out(v)):
                    graph.add_edge(v, "sit", weight=big + (1 if v in due else 0))
        return graph

    def perfect_size(self):
        return (self.n + 1) // 2

    def check(self, label, answer):
        pairs = answer["pairs"]
        free = answer["free"]
        seen = [x for p in pairs for x in p[:2]] + ([free] if free is not None else [])
        if sorted(seen) != list(range(self.n)):
            return fail(f"{label}: not everyone exactly once: {answer}")
        if (free is None) != (self.n % 2 == 0):
            return fail(f"{label}: free round wrong for {self.n} players: {answer}")
        need = [p[2] for p in pairs]
        if need != sorted(need):
            return fail(f"{label}: a pair that needs a host before one that has one: {answer}")
        for host, guest, needs_host in pairs:
            if needs_host != (self.kinds[host] == "n" and self.kinds[guest] == "n"):
                return fail(f"{label}: needs_host wrong for {host}-{guest}: {answer}")
            if self.kinds[host] == "n" and self.kinds[guest] == "h":
                return fail(f"{label}: a player who cannot host named as host: {answer}")
        fewest_need = max(0, self.n // 2 - self.hosts)
        if sum(need) != fewest_need:
            return fail(f"{label}: {sum(need)} pairs need a host, {fewest_need} could: {answer}")
        repeated = sum(1 for p in pairs if frozenset(p[:2]) in self.met)
        free_again = 1 if free is not None and free not in self.due() else 0
        if (repeated, free_again) != (answer["repeated_pairs"], answer["repeated_free_rounds"]):
            return fail(f"{label}: counts {answer['repeated_pairs']}, {answer['repeated_free_rounds']}"
                        f" but the round repeats {repeated} pairs, {free_again} free rounds")
        if free is not None and not self.may_sit_out(free):
            return fail(f"{label}: {free} sits out and adds a pair that needs a host: {answer}")
        if answer["found"] and not answer["allow_repeats"] and (repeated or free_again):
            return fail(f"{label}: found, yet repeats: {answer}")
        if not answer["found"]:
            best = len(nx.max_weight_matching(self.graph(False), maxcardinality=True))
            if best == self.perfect_size():
                fail(f"{label}: refused, but networkx finds a round keeping the rules")
        if answer["allow_repeats"] or not answer["found"]:
            matching = nx.max_weight_matching(self.graph(True), maxcardinality=True)
            ends = [e for e in matching if "sit" in e]
            fewest = sum(1 for e in matching if "sit" not in e and frozenset(e) in self.met)
            fewest_free = 1 if ends and (set(ends[0]) - {"sit"}).pop() not in self.due() else 0
            if (repeated, free_again) < (fewest, fewest_free):
                fail(f"{label}: fewer repeats than networkx's fewest: {answer}")
            elif (repeated, free_again) != (fewest, fewest_free):
                # Up to 64 vertices the round is the cheapest there is; past that the count
                # is a good round's, which may exceed the fewest.
                if self.perfect_size() * 2 <= 64:
                    fail(f"{label}: {repeated}, {free_again} repeats where networkx needs"
                         f" {fewest}, {fewest_free}: {answer}")
                else:
                    stats["repeats above the fewest"] += 1
            stats["rounds with repeats"] += 1
        return None

    def play(self, answer):
        for host, guest, _ in answer["pairs"]:
            self.met.add(frozenset((host, guest)))
        if answer["free"] is not None:
            self.free[answer["free"]] += 1
        self.played += 1


stats = {"tourneys": 0, "rounds": 0, "refusals": 0, "rounds with repeats": 0,
         "repeats above the fewest": 0, "round robins": 0}


def mixes(n, rng, count):
    """`count` of the host mixes worth playing, a different few for each n: everyone hosts,
    nobody does, exactly as many hosts as pairs, one more, one host, all but one, and a
    random share."""
    counts = [n, 0, n // 2, n // 2 + 1, 1, n - 1, rng.randint(0, n)]
    for k in range(count):
        hosts = counts[(n + k) % len(counts)]
        kinds = ["h"] * hosts + ["n"] * (n - hosts)
        rng.shuffle(kinds)
        yield "".join(kinds)


def tourneys(rng):
    for n in range(6, 41):
        for kinds in mixes(n, rng, 3):
            yield kinds, n + 1
    # Long tourneys, on past the round robin's end: repeats allowed after every refusal,
    # each round's counts against networkx's weighted minimum.
    for n in range(19, 41):
        for kinds in mixes(n, rng, 1):
            yield kinds, n + 8
    for n in (65, 66, 80, 101):
        for kinds in mixes(n, rng, 2):
            yield kinds, 12
    yield "hn" * 33, 35  # 33 rounds, then only repeats


def played(driver, kinds, seed, rounds):
    """The driver's tourney, an answer at a time, each checked against the rules before it
    is handed on with the tourney so far."""
    out = subprocess.run([driver, "play", kinds, str(seed), str(rounds)],
                         capture_output=True, text=True, check=True)
    tourney = Tourney(kinds)
    for line in out.stdout.splitlines():
        answer = json.loads(line)
        tourney.check(f"{kinds} seed {seed} round {tourney.played + 1}", answer)
        yield tourney, answer


def check_tourneys(driver):
    rng = random.Random(15122026)
    for kinds, rounds in list(tourneys(rng)):
        seed = rng.randrange(2**32 - rounds)
        stats["tourneys"] += 1
        for tourney, answer in played(driver, kinds, seed, rounds):
            if answer["found"]:
                tourney.play(answer)
                stats["rounds"] += 1
            else:
                stats["refusals"] += 1


def ceiling(kinds):
    """The most rounds without a rematch with fewer players who cannot host than hosts: each
    of them meets a host every round, a different one each time, and, with an odd count,
    sits out once (the free round goes round: nobody twice while another has had none)."""
    assert 0 < kinds.count("n") <= kinds.count("h")
    return kinds.count("h") + len(kinds) % 2


def check_ceilings(driver):
    """Round robins with a quarter who cannot host (an eighth, a third; odd counts too),
    played until the first refusal: every round checked as above, and the refusal only
    after the ceiling."""
    rng = random.Random(18122026)
    fields = [(24, 4)] * 4 + [(32, 4)] * 4 + [(16, 4), (28, 4), (36, 4), (20, 8), (30, 3)]
    fields += [(25, 4), (33, 4), (33, 4), (21, 3)]
    for n, every in fields:
        kinds = ["n"] * (n // every) + ["h"] * (n - n // every)
        rng.shuffle(kinds)
        kinds = "".join(kinds)
        rounds = ceiling(kinds) + 1
        seed = rng.randrange(2**32 - rounds)
        stats["round robins"] += 1
        reached = 0
        for tourney, answer in played(driver, kinds, seed, rounds):
            if not answer["found"]:
                break
            tourney.play(answer)
            reached = tourney.played
        if reached != ceiling(kinds):
            fail(f"{kinds} seed {seed}: {reached} rounds, the ceiling is {ceiling(kinds)}")


def main():
    driver = sys.argv[1]
    check_matcher(driver)
    check_tourneys(driver)
    check_ceilings(driver)
    print(", ".join(f"{key}: {value}" for key, value in stats.items()))
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
