#!/usr/bin/env python3
"""Packs the engine for the page: Emscripten's glue, the WebAssembly module gzipped and in
base64, and startVandrelEngine (engine_start.js), in one script that works from disk.

The page cannot fetch a .wasm file beside it when opened from disk, so the module travels
inside a script. Gzipped first, it takes well under half the bytes that plain base64 would;
startVandrelEngine inflates it with the browser's DecompressionStream. Zopfli writes that
gzip about 5 % smaller than zlib's best, which keeps the page under its 120 KB, and with
the same bytes on every build (no time in its header).

Usage: pack_engine.py GLUE.js MODULE.wasm START.js OUT.js
"""
import base64
import subprocess
import sys

glue_path, module_path, start_path, out_path = sys.argv[1:5]
with open(glue_path, encoding="utf-8") as glue_file:
    glue = glue_file.read()
packed = subprocess.run(["zopfli", "-c", module_path], check=True, stdout=subprocess.PIPE).stdout
with open(start_path, encoding="utf-8") as start_file:
    start = start_file.read()
with open(out_path, "w", encoding="utf-8", newline="\n") as out:
    out.write(glue.rstrip("\n") + "\n")
    out.write("var vandrelEngineModule = '" + base64.b64encode(packed).decode("ascii") + "';\n")
    out.write(start)
