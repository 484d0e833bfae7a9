#!/usr/bin/env python3
"""Packs the engine for the page: Emscripten's glue, the WebAssembly module gzipped and
written in 93 digits, and startVandrelEngine (engine_start.js), in one minified script that
works from disk.

The page cannot fetch a .wasm file beside it when opened from disk, so the module travels
inside a script. Gzipped first, it takes well under half its bytes. Zopfli writes that gzip
about 5 % smaller than zlib's best, with the same bytes on every build (no time in its
header). Every 13 bytes, zeros after the last, are then written as 16 digits of the 93
printable ASCII characters but the quote and the backslash: 8 % fewer characters than
base64. startVandrelEngine reads the digits back and inflates the module with the
browser's DecompressionStream. Terser minifies the glue and the starter; it leaves the
digits as they are.

Usage: pack_engine.py GLUE.js MODULE.wasm START.js OUT.js
"""
import os
import subprocess
import sys

DIGITS = "".join(chr(c) for c in range(ord(" "), ord("~") + 1) if chr(c) not in "'\\")
GROUP_BYTES = 13
GROUP_DIGITS = 16
assert len(DIGITS) == 93 and len(DIGITS) ** GROUP_DIGITS >= 256 ** GROUP_BYTES


def in_digits(data):
    """The bytes as digits of DIGITS, the most significant first, a group at a time."""
    out = []
    for start in range(0, len(data), GROUP_BYTES):
        group = data[start:start + GROUP_BYTES]
        value = int.from_bytes(group + bytes(GROUP_BYTES - len(group)), "big")
        digits = []
        for _ in range(GROUP_DIGITS):
            value, digit = divmod(value, len(DIGITS))
            digits.append(DIGITS[digit])
        out.append("".join(reversed(digits)))
    return "".join(out)


def minified(script):
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    return subprocess.run(["terser", "--compress", "passes=2", "--mangle", "--ecma",
                           "2020"], input=script,
                          check=True, stdout=subprocess.PIPE, env=env, text=True).stdout


glue_path, module_path, start_path, out_path = sys.argv[1:5]
with open(glue_path, encoding="utf-8") as glue_file:
    glue = glue_file.read()
packed = subprocess.run(["zopfli", "-c", module_path], check=True, stdout=subprocess.PIPE).stdout
with open(start_path, encoding="utf-8") as start_file:
    start = start_file.read()
with open(out_path, "w", encoding="utf-8", newline="\n") as out:
    out.write(minified(glue + "\n" + start).rstrip("\n") + "\n")
    out.write("var vandrelEngineModule = '" + in_digits(packed) + "', vandrelEngineBytes = " +
              str(len(packed)) + ";\n")
