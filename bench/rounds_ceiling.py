#!/usr/bin/env python3
"""Round robins with players who cannot host, through vandrel-cli as an organiser runs them:
how many tourneys reach the most rounds there can be, and what the rounds cost.

For each size, TOURNEYS tourneys in which a quarter of the players (chosen by the tourney's
number) cannot host; each round is `vandrel-cli --seed S --avoid round1.txt ... roster.txt`
with every earlier round avoided, until the first refusal. The ceiling: each player who cannot
host meets a different host every round and, with an odd count, sits out once, so at most as
many rounds as there are hosts (one more with an odd count) can be played.

Prints per size: the tourneys that reached the ceiling, the rounds each played, and the CPU
milliseconds (user + system) of a round: median and slowest. With --baseline OTHER_CLI, every
tourney is also played with that build (A B A B), on its own rounds.

Usage: bench/rounds_ceiling.py [--baseline CLI] [--tourneys N] CLI [SIZE...] (default 24 32)
"""
import argparse
import os
import random
import resource
import statistics
import subprocess
import tempfile


def roster(size, tourney):
    rng = random.Random(size * 1000 + tourney)
    cannot = set(rng.sample(range(size), size // 4))
    return [f"p{i}" + ("*" if i in cannot else "") for i in range(size)], size - len(cannot)


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def play(cli, players, ceiling, seed, work):
    """The rounds played until the first refusal, and each round's CPU milliseconds."""
    roster_file = os.path.join(work, "roster.txt")
    with open(roster_file, "w") as out:
        out.write("\n".join(players) + "\n")
    rounds = []
    cpu = []
    for number in range(1, ceiling + 2):
        avoid = [arg for path in rounds for arg in ("--avoid", path)]
        before = cpu_of_children()
        done = subprocess.run([cli, "--seed", str(seed + number), *avoid, roster_file],
                              capture_output=True, text=True)
        if number > 1:
            cpu.append((cpu_of_children() - before) * 1000)
        if done.returncode != 0:
            break
        path = os.path.join(work, f"round{number}.txt")
        with open(path, "w") as out:
            out.write(done.stdout)
        rounds.append(path)
    return len(rounds), cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--baseline")
    parser.add_argument("--tourneys", type=int, default=20)
    parser.add_argument("cli")
    parser.add_argument("sizes", nargs="*", type=int, default=[24, 32])
    args = parser.parse_args()
    builds = [("this build", args.cli)] + ([("baseline", args.baseline)] if args.baseline else [])
    print(f"load average: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f}")
    for size in args.sizes:
        results = {name: ([], [], 0) for name, _ in builds}
        for tourney in range(args.tourneys):
            players, hosts = roster(size, tourney)
            ceiling = hosts + size % 2
            for name, cli in builds:
                with tempfile.TemporaryDirectory() as work:
                    played, cpu = play(cli, players, ceiling, tourney * 1000, work)
                counts, times, reached = results[name]
                counts.append(played)
                times.extend(cpu)
                results[name] = (counts, times, reached + (played == ceiling))
        for name, _ in builds:
            counts, times, reached = results[name]
            print(f"{size} players, {name}: {reached} of {args.tourneys} reached the ceiling"
                  f" of {ceiling}; rounds {counts}; CPU ms a round: median"
                  f" {statistics.median(times):.0f}, slowest {max(times):.0f}"
                  f" (load {os.getloadavg()[0]:.2f})")


if __name__ == "__main__":
    main()
