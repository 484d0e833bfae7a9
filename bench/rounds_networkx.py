#!/usr/bin/env python3
"""NextRound beside networkx's matching on the same graphs.

Usage: rounds_networkx.py BENCH [PLAYERS...]

BENCH is build/native/bin/vandrel_rounds_bench. For each roster size (every third player
cannot host) and rounds 2 and 10, the benchmark writes the graph its round is matched on
(the pairs the rules allow, and the free round's vertex); networkx's
max_weight_matching(maxcardinality=True), its general-graph maximum matching, is timed on it
and the whole of NextRound beside it (the reading of the earlier rounds, every matching it
tries and the look-ahead), in pairs A B A B. The load average is printed on every line:
figures taken on a busy machine are not comparable.
"""
import os
import re
import subprocess
import sys
import time

import networkx as nx


def load():
    one, five, _ = os.getloadavg()
    return f"{one:.2f} {five:.2f}"


def read_graph(bench, players, round_number):
    out = subprocess.run([bench, "graph", str(players), str(round_number)], capture_output=True,
                         text=True, check=True).stdout.split("\n")
    graph = nx.Graph()
    graph.add_nodes_from(range(int(out[0]) + 1))
    graph.add_edges_from(tuple(map(int, line.split())) for line in out[1:] if line)
    graph.remove_nodes_from([v for v in list(graph.nodes) if graph.degree(v) == 0])
    return graph


def next_round_ms(bench, players, round_number):
    out = subprocess.run([bench, "time", str(players), str(round_number), "1"],
                         capture_output=True, text=True, check=True).stdout
    return float(re.search(r"median +([0-9.]+) ms", out).group(1))


def networkx_ms(graph):
    start = time.perf_counter()
    matching = nx.max_weight_matching(graph, maxcardinality=True)
    elapsed = (time.perf_counter() - start) * 1000
    return elapsed, len(matching)


def main():
    bench = sys.argv[1]
    sizes = [int(x) for x in sys.argv[2:]] or [100, 200, 400]
    print(f"{'players':>7} {'round':>5} {'edges':>8} {'NextRound ms':>14} {'networkx ms':>12}"
          f" {'ratio':>7}  load (1, 5 min)")
    for players in sizes:
        for round_number in (2, 10):
            graph = read_graph(bench, players, round_number)
            ours, theirs = [], []
            for _ in range(2):  # A B A B
                ours.append(next_round_ms(bench, players, round_number))
                elapsed, pairs = networkx_ms(graph)
                theirs.append(elapsed)
            if 2 * pairs != players + players % 2:
                print(f"  networkx found {pairs} pairs: no perfect matching")
            a, b = min(ours), min(theirs)
            print(f"{players:>7} {round_number:>5} {graph.number_of_edges():>8} {a:>14.2f}"
                  f" {b:>12.1f} {b / a:>6.0f}x  {load()}", flush=True)


if __name__ == "__main__":
    main()
