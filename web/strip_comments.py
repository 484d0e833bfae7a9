#!/usr/bin/env python3
"""Writes the page's script or style sheet without its comment lines and indentation: the
page ships fewer bytes, and the source keeps its comments.

Only whole lines are dropped or trimmed, so no code changes: neither file holds text that
spans lines (strings and templates each end on the line they start), and every comment of
the style sheet is a line of its own.

Usage: strip_comments.py IN OUT (IN ending in .js or .css)
"""
import re
import sys

source_path, out_path = sys.argv[1:3]
comment = r"^\s*//" if source_path.endswith(".js") else r"^\s*/\*.*\*/\s*$"
with open(source_path, encoding="utf-8") as source:
    lines = source.read().split("\n")
kept = [line.strip() for line in lines if line.strip() and not re.match(comment, line)]
with open(out_path, "w", encoding="utf-8", newline="\n") as out:
    out.write("\n".join(kept) + "\n")
