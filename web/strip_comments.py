#!/usr/bin/env python3
"""Writes the page's style sheet without its comment lines and indentation: the page ships
fewer bytes, and the source keeps its comments.

Only whole lines are dropped or trimmed, so no rule changes: every comment of the style
sheet is a line of its own.

Usage: strip_comments.py IN.css OUT.css
"""
import re
import sys

source_path, out_path = sys.argv[1:3]
comment = r"^\s*/\*.*\*/\s*$"
with open(source_path, encoding="utf-8") as source:
    lines = source.read().split("\n")
kept = [line.strip() for line in lines if line.strip() and not re.match(comment, line)]
with open(out_path, "w", encoding="utf-8", newline="\n") as out:
    out.write("\n".join(kept) + "\n")
