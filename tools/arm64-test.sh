#!/usr/bin/env bash
# Runs the aarch64 build's test suite under qemu, then the cross-architecture check against
# this machine's build. binfmt is registered for qemu-aarch64 for the run (the tests that start
# the `zorvane` command exec it directly) and put back as it was afterwards.
# Usage: tools/arm64-test.sh NATIVE_BUILD ARM64_BUILD JOBS
# ARM64_TESTS, when set, is a ctest -R pattern: the subset to run instead of the whole suite.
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
[[ -n ${ARM64_TESTS:-} ]] && subset=(-R "$ARM64_TESTS")
# The preview window's test drives an X display with xdotool: a desktop matter, not the processor's.
nice ctest --test-dir "$arm64" -j "$jobs" --output-on-failure -E '^PreviewWindow$' "${subset[@]}"
echo "arm64-test: suite under qemu in $((SECONDS - start)) s"
bash tools/cross-arch-check.sh "$native" "$arm64"
echo "arm64-test: passed in $((SECONDS - start)) s"
