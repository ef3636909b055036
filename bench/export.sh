#!/usr/bin/env bash
# The whole export against two FFmpeg baselines, in one run, on one composition: five
# 4000x3000 photos, a 30-second song, 720x1280 at 30 fps, libx264 veryfast and AAC.
#   ours: zorvane make, the whole command: the photos checked and handed over, the edit screen
#         worked by taps, the save flow recording 28 s of composition and the 2 s end splash
#         (the detector, the slideshow, the particles and the Gold effect all on)
#   (a) the same 900 frames as raw yuv420p through the ffmpeg command, with the AAC audio, at the
#       bit rate and key-frame interval ours encodes at (2073600 bit/s, every 3 s): the same work
#       for x264 (at its default quality x264 spends about 15 % less; FLOOR_CRF=1 times that instead)
#   (b) the ffmpeg command's slideshow of the same photos with 0.2 s crossfades
# Prints, for all cores and for two (`taskset -c 0,1`, a phone's few), wall and processor time
# (user + system) as medians of RUNS runs taken in turn (ours, a, b, ours, a, b...), the ratios
# the targets are set on, and our peak memory with the 30-second song and with a 10-minute one.
# Usage: bench/export.sh [BUILD_DIR]   (RUNS=3 by default; CORES=N: the few-core runs on N cores;
# FLOOR_CRF=1: (a) at x264's default quality;
# THEME="Jesus" opens that in-app particle theme instead of "Lovely Rain")
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
runs=${RUNS:-3}
few=${CORES:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target zorvane zorvane_demo_assets >/dev/null
"$build/zorvane_demo_assets" "$work/demo" >/dev/null
for i in 1 2 3 4 5; do
    ffmpeg -v error -i "$work/demo/photo$i.png" -vf scale=4000:3000 -q:v 3 "$work/p$i.jpg"
done
cp "$work/demo/demo-song.wav" "$work/song.wav"
ours=("$build/zorvane" make "$work/song.wav" "$work"/p{1,2,3,4,5}.jpg --theme "${THEME:-Lovely Rain}" --effect Gold
    -o "$work/ours.mp4" --force --quiet --log /dev/null)

# (a): the frames ours encodes, as raw yuv420p, taken from our own output once.
"${ours[@]}" >/dev/null
ffmpeg -v error -i "$work/ours.mp4" -f rawvideo -pix_fmt yuv420p "$work/frames.yuv"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# One run: "wall cpu peakKB" from /usr/bin/time, the command's output thrown away.
timed() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>&1
    awk '{printf "%s %s %s\n", $1, $2 + $3, $4}' "$work/time.txt"
}
a=(ffmpeg -y -f rawvideo -pix_fmt yuv420p -s 720x1280 -r 30 -i "$work/frames.yuv" -i "$work/song.wav"
    -c:v libx264 -preset veryfast -c:a aac -shortest)
[[ -n ${FLOOR_CRF:-} ]] || a+=(-b:v 2073600 -g 90)
a+=("$work/a.mp4")
b=(ffmpeg -y -loop 1 -t 6.2 -i "$work/p1.jpg" -loop 1 -t 6.2 -i "$work/p2.jpg"
    -loop 1 -t 6.2 -i "$work/p3.jpg" -loop 1 -t 6.2 -i "$work/p4.jpg" -loop 1 -t 6.2 -i "$work/p5.jpg"
    -i "$work/song.wav" -filter_complex
    "[0]scale=720:1280,setsar=1,fps=30[v0];[1]scale=720:1280,setsar=1,fps=30[v1];[2]scale=720:1280,setsar=1,fps=30[v2];[3]scale=720:1280,setsar=1,fps=30[v3];[4]scale=720:1280,setsar=1,fps=30[v4];[v0][v1]xfade=transition=fade:duration=0.2:offset=6[x1];[x1][v2]xfade=transition=fade:duration=0.2:offset=12[x2];[x2][v3]xfade=transition=fade:duration=0.2:offset=18[x3];[x3][v4]xfade=transition=fade:duration=0.2:offset=24,format=yuv420p[v]"
    -map "[v]" -map 5:a -c:v libx264 -preset veryfast -c:a aac -t 30 "$work/b.mp4")
# The 10-minute song: the demo song over and over.
ffmpeg -v error -stream_loop -1 -i "$work/demo/demo-song.wav" -t 600 "$work/song600.wav"
ours600=("${ours[@]}")
ours600[2]=$work/song600.wav

col() { # the median of field k of the lines that follow
    local k=$1
    shift
    printf '%s\n' "$@" | awk -v k="$k" '{print $k}' | median
}
report() { # label, then the runs of ours, a and b as "wall cpu peak" lines, RUNS of each
    local label=$1
    shift
    local o=("${@:1:runs}") x=("${@:runs+1:runs}") y=("${@:2*runs+1:runs}")
    local ow oc aw ac bw bc
    ow=$(col 1 "${o[@]}") oc=$(col 2 "${o[@]}")
    aw=$(col 1 "${x[@]}") ac=$(col 2 "${x[@]}")
    bw=$(col 1 "${y[@]}") bc=$(col 2 "${y[@]}")
    echo "$label (median of $runs):"
    printf '  ours:                       wall %6.2f s  cpu %6.2f s  (%.1fx real time)\n' "$ow" "$oc" "$(echo "30 / $ow" | bc -l)"
    printf '  (a) encode the frames alone: wall %6.2f s  cpu %6.2f s\n' "$aw" "$ac"
    printf '  (b) ffmpeg slideshow:        wall %6.2f s  cpu %6.2f s\n' "$bw" "$bc"
    printf '  ours / (a): wall %.2f  cpu %.2f    ours / (b): wall %.2f  cpu %.2f\n' "$(echo "$ow / $aw" | bc -l)" \
        "$(echo "$oc / $ac" | bc -l)" "$(echo "$ow / $bw" | bc -l)" "$(echo "$oc / $bc" | bc -l)"
}
# The runs of one machine size, taken in turn so that a drift in its speed hits all three alike.
measure() {
    local pin=("$@") o=() x=() y=()
    for _ in $(seq "$runs"); do
        o+=("$(timed "${pin[@]}" "${ours[@]}")")
        x+=("$(timed "${pin[@]}" "${a[@]}")")
        y+=("$(timed "${pin[@]}" "${b[@]}")")
    done
    printf '%s\n' "${o[@]}" "${x[@]}" "${y[@]}"
}
mapfile -t all < <(measure)
mapfile -t small < <(measure taskset -c "0-$((few - 1))")
peak30=$(timed "${ours[@]}" | awk '{print $3}')
peak600=$(timed "${ours600[@]}" | awk '{print $3}')

report "all $(nproc) cores" "${all[@]}"
echo "  targets: cpu ours / (a) at most 1.2; wall ours / (a) at most 1.05"
report "$few cores" "${small[@]}"
echo "  targets: wall ours / (a) at most 1.3 and ours / (b) at most 0.75"
printf 'our peak memory: %d MB with the 30-second song, %d MB with the 10-minute one (target at most 320 each)\n' \
    "$((peak30 / 1024))" "$((peak600 / 1024))"
