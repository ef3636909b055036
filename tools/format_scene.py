#!/usr/bin/env python3
# Rewrites scene and prefab files so vectors, colours and short objects sit on one line.
# Usage: tools/format_scene.py FILE.json...
import json
import sys


def dump(o, ind=0):
    sp = "  " * ind
    if isinstance(o, list):
        if all(not isinstance(x, (dict, list)) for x in o):
            return json.dumps(o, ensure_ascii=False)
        return "[\n" + ",\n".join("  " * (ind + 1) + dump(x, ind + 1) for x in o) + "\n" + sp + "]"
    if isinstance(o, dict):
        if not o:
            return "{}"
        s = json.dumps(o, ensure_ascii=False)
        if len(s) + ind * 2 < 100 and not any(
            isinstance(v, (dict, list))
            and v
            and any(isinstance(x, (dict, list)) for x in (v.values() if isinstance(v, dict) else v))
            for v in o.values()
        ):
            return s
        return (
            "{\n"
            + ",\n".join(
                "  " * (ind + 1) + json.dumps(k, ensure_ascii=False) + ": " + dump(v, ind + 1) for k, v in o.items()
            )
            + "\n"
            + sp
            + "}"
        )
    return json.dumps(o, ensure_ascii=False)


for f in sys.argv[1:]:
    d = json.load(open(f))
    open(f, "w").write(dump(d) + "\n")
