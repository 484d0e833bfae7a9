#!/usr/bin/env python3
"""Writes the page's HTML or style sheet in fewer bytes: every line without its indentation,
and the style sheet without its comments and the blanks around its punctuation. The source
keeps its comments and layout.

No text changes: the HTML keeps its line breaks, which separate words as the indentation
did, and holds no preformatted text; an attribute's value of letters, digits, hyphens and
underscores loses its quotes, which HTML does not need there (no text of the page has such
an attribute in it); every comment of the style sheet is a line of its own, and no selector
of it puts a blank before a colon.

Usage: strip_comments.py IN OUT (IN ending in .html or .css)
"""
import re
import sys

source_path, out_path = sys.argv[1:3]
with open(source_path, encoding="utf-8") as source:
    lines = source.read().split("\n")
kept = [line.strip() for line in lines if line.strip()]
if source_path.endswith(".css"):
    kept = [line for line in kept if not re.fullmatch(r"/\*.*\*/", line)]
    text = re.sub(r"\s*([{};,>])\s*", r"\1", " ".join(kept))
    text = re.sub(r":\s+", ":", text).replace(";}", "}")
else:
    text = re.sub(r'(?<=\s)([A-Za-z][\w:-]*)="([\w-]+)"', r"\1=\2", "\n".join(kept))
with open(out_path, "w", encoding="utf-8", newline="\n") as out:
    out.write(text + "\n")
