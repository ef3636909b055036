#!/usr/bin/env bash
# The README's two host examples, built against an installed copy of the library as an app's
# build would find it, and run to a finished video.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-hosts.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
"$build/zorvane_demo_assets" "$work/demo" >/dev/null
# The fenced block of the given language that follows the README's "Embedding the module".
example() { awk -v lang="$1" '/^## Embedding the module/{on=1} on && $0=="```"lang{take=1; next} take && /^```$/{exit} take' \
    "$source_dir/README.md"; }
example c >"$work/host.c"
example java >"$work/Host.java"
prefix=$work/prefix
lib=$(dirname "$(find "$prefix" -name 'libzorvane.so' | head -1)")
export PKG_CONFIG_PATH=$lib/pkgconfig LD_LIBRARY_PATH=$lib
assets=$(pkg-config --variable=assetdir zorvane)
args=("$assets" "$work/out" "$work/demo/demo-song.wav" "$work/demo/photo1.png" "$work/demo/photo2.png")
mkdir -p "$work/out"
cc -Wall -Wextra -Werror -o "$work/host" "$work/host.c" $(pkg-config --cflags --libs zorvane)
"$work/host" "${args[@]}" | tee "$work/c.out"
grep -q "^zorvane.AndroidBridge: $work/out/.*\.mp4$" "$work/c.out"
if command -v javac >/dev/null; then
    javac -Xlint:all -cp "$prefix/share/java/zorvane.jar" -d "$work" "$work/Host.java"
    java -Xcheck:jni -cp "$prefix/share/java/zorvane.jar:$work" -Djava.library.path="$lib" Host "${args[@]}" |
        tee "$work/java.out"
    grep -q "^video: $work/out/.*\.mp4$" "$work/java.out"
fi
echo "readme_hosts_test: the examples made $(ls "$work"/out/*.mp4 | wc -l) videos"
