#!/usr/bin/env bash
# Checks that the aarch64 build hears and draws what this machine's build does: the beat
# detector's lists on the demo song (as WAV, MP3 and AAC) are identical, and the snapshots of
# the demo session and the effects, intros and themes sheets differ by at most one level on at
# most MAX_PIXELS_PER_MILLE pixels in a thousand. Videos are not compared: encoders differ by machine.
# Usage: tools/cross-arch-check.sh NATIVE_BUILD ARM64_BUILD
set -euo pipefail
native=$(realpath "$1") arm64=$(realpath "$2")
max_per_mille=${MAX_PIXELS_PER_MILLE:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
qemu=$(command -v qemu-aarch64-static || command -v qemu-aarch64)
run_native() { "$native/zorvane" "$@"; }
run_arm64() { "$qemu" "$arm64/zorvane" "$@"; }

"$native/zorvane_demo_assets" "$work/demo" >/dev/null
demo=$work/demo
ffmpeg -v error -i "$demo/demo-song.wav" -b:a 192k "$work/demo-song.mp3"
ffmpeg -v error -i "$demo/demo-song.wav" -c:a aac -b:a 160k "$work/demo-song.m4a"

failed=0
for song in "$demo/demo-song.wav" "$work/demo-song.mp3" "$work/demo-song.m4a"; do
    run_native beats "$song" >"$work/beats-x86.txt"
    run_arm64 beats "$song" >"$work/beats-arm64.txt"
    if cmp -s "$work/beats-x86.txt" "$work/beats-arm64.txt"; then
        echo "cross-arch: beats of $(basename "$song") identical ($(tail -1 "$work/beats-x86.txt"))"
    else
        echo "cross-arch: beats of $(basename "$song") differ:" >&2
        diff "$work/beats-x86.txt" "$work/beats-arm64.txt" | head -20 >&2
        failed=1
    fi
done

# name, then the command's arguments after the program; each writes $out.
pictures=(
    "demo-at-3s|snapshot --launch $demo/launch.json --session $demo/session.json --at 3"
    "demo-at-9s|snapshot --launch $demo/launch.json --session $demo/session.json --at 9"
    "demo-at-20s|snapshot --launch $demo/launch.json --session $demo/session.json --at 20"
    "effects|effects $demo/photo1.png"
    "intros|intros"
    "themes|themes --photo $demo/photo2.png"
)
for entry in "${pictures[@]}"; do
    name=${entry%%|*}
    read -r -a arguments <<<"${entry#*|}"
    run_native "${arguments[@]}" -o "$work/$name-x86.png" >/dev/null
    run_arm64 "${arguments[@]}" -o "$work/$name-arm64.png" >/dev/null
    # Pixels that differ at all, and the largest difference of any channel in levels of 255.
    pixels=$(compare -metric AE "$work/$name-x86.png" "$work/$name-arm64.png" null: 2>&1 || true)
    peak=$(compare -metric PAE "$work/$name-x86.png" "$work/$name-arm64.png" null: 2>&1 || true)
    levels=$(awk -v p="$peak" 'BEGIN { sub(/.*\(/, "", p); sub(/\).*/, "", p); printf "%d", p * 255 + 0.5 }')
    read -r width height < <(identify -format '%w %h\n' "$work/$name-x86.png")
    total=$((width * height))
    echo "cross-arch: $name: $pixels of $total pixels differ, by at most $levels level(s)"
    if ((levels > 1)) || ((pixels * 1000 > total * max_per_mille)); then
        echo "cross-arch: $name differs more than one level on $max_per_mille pixels in a thousand" >&2
        failed=1
    fi
done
exit $failed
