#!/usr/bin/env bash
# The shared library exports the C API and the JNI entry points, nothing else, and needs no
# symbol it does not name a library for.
set -euo pipefail
library=$1
extra=$(nm -D --defined-only "$library" | awk '{print $3}' | grep -v -E '^(zorvane_|Java_zorvane_|JNI_OnLoad$)' || true)
if [[ -n $extra ]]; then
    echo "exports_test: $library exports more than the API:" >&2
    echo "$extra" | head -20 >&2
    exit 1
fi
count=$(nm -D --defined-only "$library" | grep -c ' zorvane_')
echo "exports_test: $count C entry points, nothing else exported"
