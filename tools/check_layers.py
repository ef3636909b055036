#!/usr/bin/env python3
"""Fails on an include that goes up a layer: platform, then engine, then the module, then the
embedding library, then the app.

Each file under src/<layer>/ may include headers of its own layer and the layers below it.
Usage: tools/check_layers.py   (exit 1, one line per offending include)
"""
import os
import re
import sys

LAYERS = {"platform": 0, "engine": 1, "zorvane": 2, "embed": 3, "app": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/')


def offences(src):
    for folder, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            layer = os.path.relpath(path, src).split(os.sep)[0]
            if layer not in LAYERS:
                continue
            with open(path, encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    included = match.group(1) if match else None
                    if included in LAYERS and included != layer and LAYERS[included] >= LAYERS[layer]:
                        yield f"{os.path.relpath(path)}:{number}: {layer} includes {included}: {line.strip()}"


def main():
    src = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "src")
    found = list(offences(src))
    for line in found:
        print(line)
    if found:
        print(f"layers: {len(found)} includes go up a layer (platform < engine < zorvane < embed < app)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
