#!/usr/bin/env python3
"""Packs the engine for the page: Emscripten's glue, the WebAssembly module gzipped and
written in 85 digits, and startVandrelEngine (engine_start.js), in one minified script that
works from disk.

The page cannot fetch a .wasm file beside it when opened from disk, so the module travels
inside a script. Gzipped first, it takes well under half its bytes. Zopfli writes that gzip
about 5 % smaller than zlib's best, with the same bytes on every build (no time in its
header). Four bytes are then written as five digits of the 85 printable ASCII characters
from '#' to 'y' but the quote and the backslash (a last group of n bytes as n + 1 digits,
as Ascii85 does): 6 % fewer characters than base64. startVandrelEngine reads the digits
back and inflates the module with the browser's DecompressionStream. Terser minifies the
glue and the starter; it leaves the digits as they are.

Usage: pack_engine.py GLUE.js MODULE.wasm START.js OUT.js
"""
import os
import subprocess
import sys

DIGITS = "".join(chr(c) for c in range(ord("#"), ord("y") + 1) if chr(c) not in "'\\")
assert len(DIGITS) == 85


def in_digits(data):
    """The bytes as digits of DIGITS, five for every four bytes, the most significant first."""
    out = []
    for start in range(0, len(data), 4):
        group = data[start:start + 4]
        value = int.from_bytes(group + b"\0" * (4 - len(group)), "big")
        digits = []
        for _ in range(5):
            value, digit = divmod(value, 85)
            digits.append(DIGITS[digit])
        out.append("".join(reversed(digits))[:len(group) + 1])
    return "".join(out)


def minified(script):
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    return subprocess.run(["terser", "--compress", "--mangle", "--ecma", "2020"], input=script,
                          check=True, stdout=subprocess.PIPE, env=env, text=True).stdout


glue_path, module_path, start_path, out_path = sys.argv[1:5]
with open(glue_path, encoding="utf-8") as glue_file:
    glue = glue_file.read()
packed = subprocess.run(["zopfli", "-c", module_path], check=True, stdout=subprocess.PIPE).stdout
with open(start_path, encoding="utf-8") as start_file:
    start = start_file.read()
with open(out_path, "w", encoding="utf-8", newline="\n") as out:
    out.write(minified(glue + "\n" + start).rstrip("\n") + "\n")
    out.write("var vandrelEngineModule = '" + in_digits(packed) + "';\n")
