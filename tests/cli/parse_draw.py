#!/usr/bin/env python3
"""Reads vandrel-cli's csv or json output with Python's own parsers and prints the draw in
a plain form the tests compare: one line per pair, "HOST GUEST true|false", then
"NAME - free" for the free round, each name as the hex of its UTF-8 bytes; json first
prints "seed N size M". Usage: parse_draw.py csv|json FILE"""
import csv
import json
import sys


def hexed(name):
    return name.encode("utf-8").hex()


def main():
    form, path = sys.argv[1], sys.argv[2]
    lines = []
    if form == "csv":
        with open(path, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file, strict=True))
        if rows[0] != ["host", "guest", "needs_host", "result"]:
            sys.exit("bad header: %r" % rows[0])
        for host, guest, needs_host, result in rows[1:]:
            if result != "":
                sys.exit("a result in a new round: %r" % result)
            if guest == "":
                lines.append("%s - free" % hexed(host))
            else:
                lines.append("%s %s %s" % (hexed(host), hexed(guest), needs_host))
    else:
        with open(path, encoding="utf-8") as file:
            draw = json.load(file)
        lines.append("seed %d size %d" % (draw["seed"], draw["roster_size"]))
        for pair in draw["pairs"]:
            needs_host = "true" if pair["needs_host"] else "false"
            lines.append("%s %s %s" % (hexed(pair["host"]), hexed(pair["guest"]), needs_host))
        if draw["free_round"] is not None:
            lines.append("%s - free" % hexed(draw["free_round"]))
    sys.stdout.write("".join(line + "\n" for line in lines))


main()
