#!/usr/bin/env python3
"""Fails on an include that goes up a layer: platform, then engine, then the module, then the app.

Each file under src/<layer>/ may include headers of its own layer and the layers below it.
Usage: tools/check_layers.py   (exit 1, one line per offending include)
"""
import os
import re
import sys

LAYERS = ["platform", "engine", "zorvane", "app"]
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
                    if match and match.group(1) in LAYERS and LAYERS.index(match.group(1)) > LAYERS.index(layer):
                        yield f"{os.path.relpath(path)}:{number}: {layer} includes {match.group(1)}: {line.strip()}"


def main():
    src = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "src")
    found = list(offences(src))
    for line in found:
        print(line)
    if found:
        print(f"layers: {len(found)} includes go up a layer ({' < '.join(LAYERS)})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
