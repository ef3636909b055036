#!/usr/bin/env bash
# Runs the aarch64 build's test suite under qemu, then the cross-architecture check against
# this machine's build. binfmt is registered for qemu-aarch64 for the run (the tests that start
# the `zorvane` command exec it directly) and put back as it was afterwards.
# Usage: tools/arm64-test.sh NATIVE_BUILD ARM64_BUILD JOBS
# ARM64_TEST_DIRS, when set, runs only the suites of those folders of tests/ (the processor-
# dependent part: "platform engine zorvane/beat" covers the kernels, the platform and the engine
# and the beat detector) instead of the whole suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
native=$1 arm64=$2 jobs=${3:-6}

sudo=()
((EUID == 0)) || sudo=(sudo)
binfmt=/proc/sys/fs/binfmt_misc
was_mounted=false was_enabled=false
mountpoint -q "$binfmt" && was_mounted=true
[[ -e $binfmt/qemu-aarch64 ]] && was_enabled=true
restore()
{
    $was_enabled || "${sudo[@]}" update-binfmts --disable qemu-aarch64 || true
    $was_mounted || ! mountpoint -q "$binfmt" || "${sudo[@]}" umount "$binfmt" || true
}
trap restore EXIT
$was_enabled || "${sudo[@]}" update-binfmts --enable qemu-aarch64

start=$SECONDS
subset=()
if [[ -n ${ARM64_TEST_DIRS:-} ]]; then
    folders=()
    for dir in $ARM64_TEST_DIRS; do folders+=("tests/$dir"); done
    suites=$(grep -rhoE '^(TEST|TEST_F|TEST_P)\(\w+' "${folders[@]}" | sed -E 's/.*\(//' | sort -u | paste -sd'|')
    # Parameterized suites are named Prefix/Suite.Test/Case.
    subset=(-R "^([A-Za-z0-9]+/)?($suites)\.")
    echo "arm64-test: the suites of ${folders[*]}"
fi
# Left out: the preview window's test drives an X display with xdotool, and the README's host
# examples are compiled by the host's compiler, which cannot link the target's library.
nice ctest --test-dir "$arm64" -j "$jobs" --output-on-failure -E '^(PreviewWindow|EmbedReadmeHosts)$' "${subset[@]}"
echo "arm64-test: suite under qemu in $((SECONDS - start)) s"
bash tools/cross-arch-check.sh "$native" "$arm64"
echo "arm64-test: passed in $((SECONDS - start)) s"
