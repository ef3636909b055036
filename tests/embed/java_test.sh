#!/usr/bin/env bash
# The Java host test: the module's jar and a test host compiled with every warning as an error,
# run with the JVM's JNI checks, failing on any JNI warning.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-java.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/zorvane_demo_assets" "$work/demo" >/dev/null
mkdir -p "$work/classes"
javac -Xlint:all -Werror -cp "$build/zorvane.jar" -d "$work/classes" "$source_dir"/tests/embed/java/*.java
set +e
java -Xcheck:jni -Djava.library.path="$build" -cp "$work/classes" Launcher \
    "$build/zorvane.jar" "$work/classes" "$source_dir/assets" "$work/demo" "$work/out" 2>&1 | tee "$work/log"
status=${PIPESTATUS[0]}
set -e
if grep -q "WARNING in native method" "$work/log"; then
    echo "java_test: the JVM warned about a native method" >&2
    exit 1
fi
exit "$status"
