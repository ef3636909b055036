#!/usr/bin/env bash
# `make demo` builds what the demo runs (the command and the demo asset generator) and nothing of
# the test suite or the benchmarks: the build step it would run, asked for its commands.
# Usage: demo_build_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
cd "$1"
build=$2
step=$(make -n -s demo BUILD_DIR="$build" | grep '^cmake --build ') || {
    echo "demo build test: make demo runs no cmake --build step" >&2
    exit 1
}
# The step's own native arguments, with ninja asked to list its commands instead of running them.
commands=$(eval "$step -t commands")
fail()
{
    echo "demo build test: $*" >&2
    exit 1
}
grep -q -- "-o zorvane " <<<"$commands" || fail "it does not link the zorvane command"
grep -q -- "-o zorvane_demo_assets " <<<"$commands" || fail "it does not link the demo asset generator"
extra=$(grep -oE -- '-c [^ ]*/(tests|bench|fuzz)/[^ ]*' <<<"$commands" | cut -c4- || true)
[[ -z $extra ]] || fail "it compiles $(grep -c . <<<"$extra") files of the tests or benchmarks, such as $(head -n 1 <<<"$extra")"
echo "demo build test: make demo builds $(grep -c . <<<"$commands") commands' worth, no tests"
