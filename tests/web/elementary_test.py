#!/usr/bin/env python3
"""tests/web/elementary_test.py NATIVE WASM: the library's own elementary
functions give the same bits in the WebAssembly build as in this one: the
digests the two builds of tests/steam/elementary_digest.cpp print must be the
same lines. Status 77, a skip, where Node or the WebAssembly build is absent."""
import shutil
import subprocess
import sys

native, wasm = sys.argv[1], sys.argv[2]
node = shutil.which("node")
if not node:
    print("SKIP: the WebAssembly digest runs under Node (Debian package nodejs); tools/deps installs it")
    sys.exit(77)
if not shutil.which("emcc"):
    print("SKIP: the WebAssembly build needs emscripten (Debian package emscripten); tools/deps installs it")
    sys.exit(77)
ours = subprocess.run([native], capture_output=True, text=True, check=True).stdout
theirs = subprocess.run([node, wasm], capture_output=True, text=True, check=True).stdout
print("native:\n" + ours + "WebAssembly:\n" + theirs, end="")
lines = ours.splitlines()
if len(lines) != 2 or ours != theirs:
    print("the two builds' digests differ")
    sys.exit(1)
