#!/usr/bin/env bash
# The whole export against two FFmpeg baselines, in one run, on one composition: five
# 4000x3000 photos, a 27-second song, 720x1280 at 30 fps, libx264 veryfast and AAC.
#   ours: zorvane render (the detector, the slideshow, the particles and the effect all on)
#   (a) the same 810 frames as raw yuv420p through the ffmpeg command, with the AAC audio
#   (b) the ffmpeg command's slideshow of the same photos with 0.2 s crossfades
# Prints wall times (median of RUNS), ratios, the multiple of real time and our peak memory.
# Usage: bench/export.sh [BUILD_DIR]   (RUNS=3 by default; CORES=2 pins every run to 2 cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
runs=${RUNS:-3}
pin=()
[ -n "${CORES:-}" ] && pin=(taskset -c "0-$((CORES - 1))")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target zorvane zorvane_demo_assets >/dev/null
"$build/zorvane_demo_assets" "$work/demo" >/dev/null
for i in 1 2 3 4 5; do
    ffmpeg -v error -i "$work/demo/photo$i.png" -vf scale=4000:3000 -q:v 3 "$work/p$i.jpg"
done
ffmpeg -v error -i "$work/demo/demo-song.wav" -t 27 "$work/song.wav"
photos=$(printf "$work/p%d.jpg?" 1 2 3 4 5); photos=${photos%?}
cat >"$work/launch.json" <<JSON
{"audioPath": "$work/song.wav?Bench?$work/demo/thumb.png", "downloadedImage": "$work/p1.jpg",
 "themeType": "inApp", "transitionThemeName": "Lovely Rain", "profileName": "Bench", "height": 1280, "width": 720}
JSON
cat >"$work/session.json" <<JSON
[{"at": 0, "message": {"object": "ImageController", "operation": "GetImagesFromAndroid", "text": "$photos"}},
 {"at": 0, "call": "EffectsController.StartGoldFx"},
 {"at": 0, "record": 27}]
JSON

# (a): the frames ours encodes, as raw yuv420p, taken from our own output once.
"$build/zorvane" render --launch "$work/launch.json" --session "$work/session.json" -o "$work" --quiet \
    --log /dev/null >"$work/path.txt"
ffmpeg -v error -i "$(cat "$work/path.txt")" -f rawvideo -pix_fmt yuv420p "$work/frames.yuv"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
timed() { # prints wall seconds of one run
    local start end
    start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
ours=(); a=(); b=()
for _ in $(seq "$runs"); do
    ours+=("$(timed "${pin[@]}" "$build/zorvane" render --launch "$work/launch.json" --session "$work/session.json" \
        -o "$work" --quiet --log /dev/null)")
    a+=("$(timed "${pin[@]}" ffmpeg -y -f rawvideo -pix_fmt yuv420p -s 720x1280 -r 30 -i "$work/frames.yuv" \
        -i "$work/song.wav" -c:v libx264 -preset veryfast -c:a aac -shortest "$work/a.mp4")")
    b+=("$(timed "${pin[@]}" ffmpeg -y -loop 1 -t 5.6 -i "$work/p1.jpg" -loop 1 -t 5.6 -i "$work/p2.jpg" \
        -loop 1 -t 5.6 -i "$work/p3.jpg" -loop 1 -t 5.6 -i "$work/p4.jpg" -loop 1 -t 5.6 -i "$work/p5.jpg" \
        -i "$work/song.wav" -filter_complex \
        "[0]scale=720:1280,setsar=1,fps=30[v0];[1]scale=720:1280,setsar=1,fps=30[v1];[2]scale=720:1280,setsar=1,fps=30[v2];[3]scale=720:1280,setsar=1,fps=30[v3];[4]scale=720:1280,setsar=1,fps=30[v4];[v0][v1]xfade=transition=fade:duration=0.2:offset=5.4[x1];[x1][v2]xfade=transition=fade:duration=0.2:offset=10.8[x2];[x2][v3]xfade=transition=fade:duration=0.2:offset=16.2[x3];[x3][v4]xfade=transition=fade:duration=0.2:offset=21.6,format=yuv420p[v]" \
        -map "[v]" -map 5:a -c:v libx264 -preset veryfast -c:a aac -t 27 "$work/b.mp4")")
done
peak=$(/usr/bin/time -f %M "${pin[@]}" "$build/zorvane" render --launch "$work/launch.json" \
    --session "$work/session.json" -o "$work" --quiet --log /dev/null 2>&1 >/dev/null | tail -1)

o=$(printf '%s\n' "${ours[@]}" | median); ma=$(printf '%s\n' "${a[@]}" | median); mb=$(printf '%s\n' "${b[@]}" | median)
printf 'ours: %.2f s  (%.1fx real time)\n' "$o" "$(echo "27 / $o" | bc -l)"
printf '(a) encode the frames alone: %.2f s   ours / (a) = %.2f (target at most 1.3)\n' "$ma" "$(echo "$o / $ma" | bc -l)"
printf '(b) ffmpeg slideshow:        %.2f s   ours / (b) = %.2f (target at most 0.8)\n' "$mb" "$(echo "$o / $mb" | bc -l)"
printf 'our peak memory: %d MB (target at most 400)\n' "$((peak / 1024))"
