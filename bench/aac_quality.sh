#!/usr/bin/env bash
# The AAC coders at the export's audio bit rate, compared on a song (the demo song by default):
# per octave band, how far the coding error (decoded minus source, sample-aligned: the
# decoder drops the encoder's priming) lies below the source in that band, in dB, and the
# processor time of each encode. Higher is less error. Not a listening test: AAC shapes its
# noise under what the ear masks, so this figure only shows that no band lost accuracy.
# Usage: bench/aac_quality.sh [SONG] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${2:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
song=${1:-}
if [[ -z $song ]]; then
    cmake --build "$build" --target zorvane_demo_assets >/dev/null
    "$build/zorvane_demo_assets" "$work/demo" >/dev/null
    song=$work/demo/demo-song.wav
fi
coders=(twoloop fast)
for coder in "${coders[@]}"; do
    /usr/bin/time -f '%U' -o "$work/$coder.time" ffmpeg -v error -y -i "$song" -c:a aac -aac_coder "$coder" \
        -b:a 128k "$work/$coder.m4a"
    ffmpeg -v error -y -i "$work/$coder.m4a" -c:a pcm_f32le "$work/$coder.wav"
done
# Source level minus error level in the octave around `centre`, for one decoded file.
band() {
    ffmpeg -hide_banner -i "$song" -i "$1" -filter_complex \
        "[0]aformat=sample_fmts=flt:channel_layouts=stereo,asplit[a][b];[1]aformat=sample_fmts=flt:channel_layouts=stereo[d];
         [a][d]amerge=inputs=2,pan=stereo|c0=c0-c2|c1=c1-c3,bandpass=f=$2:width_type=o:w=1,astats=measure_overall=RMS_level:measure_perchannel=none[n];
         [b]bandpass=f=$2:width_type=o:w=1,astats=measure_overall=RMS_level:measure_perchannel=none[s]" \
        -map "[n]" -f null - -map "[s]" -f null - 2>&1 | awk '/RMS level/ {v[++n] = $NF} END {printf "%.1f", v[1] - v[2]}'
}
printf '%8s' "Hz" "${coders[@]}"
echo
for centre in 63 125 250 500 1000 2000 4000 8000 16000; do
    printf '%8s' "$centre"
    for coder in "${coders[@]}"; do printf '%8s' "$(band "$work/$coder.wav" "$centre")"; done
    echo
done
printf '%8s' "cpu s"
for coder in "${coders[@]}"; do printf '%8s' "$(cat "$work/$coder.time")"; done
echo
