#!/usr/bin/env bash
# The whole export against two FFmpeg baselines, for four compositions, 720x1280 at 30 fps:
#   light:       30-second song, five 4000x3000 photos, Taj Mahal, no effect
#   heavy:       the same with Candy Birthday
#   heaviest:    Candy Birthday and Liquid
#   typical:     a 3-minute song, twenty photos, Lovely Rain, Gold, the classic intro and a caption
# (the video lasts as long as its photos make it, 25 s for twenty, then the end splash)
# For each:
#   ours: zorvane make, the whole command (the photos checked and handed over, the edit screen
#         worked by taps, the save flow recording the composition and the end splash)
#   (a) the floor: the frames ours encodes, as raw yuv420p, through the ffmpeg command with our
#       encoder's settings (libx264 veryfast, High profile, 2073600 bit/s, a key frame every 3 s,
#       x264's threads counted as ours are: the cores, at most 8) and the same AAC coder at the
#       same bit rate: the same work for the encoders, so all above it is ours
#   (b) the ffmpeg command's slideshow of the same photos, each decoded once, with 0.2 s crossfades
# Runs are taken in rounds (ours, a, b, ours, a, b...) so that a drift in the machine's speed hits
# all three alike; it prints medians of RUNS rounds (5 by default) of wall and processor time
# (user + system) on each core count of CORES ("2" by default; `taskset -c 0-(N-1)`), the ratios,
# our peak memory, and the peak with a 10-minute song (light composition).
# Usage: bench/export.sh [BUILD_DIR]   (ONLY="light heavy": some compositions only)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
runs=${RUNS:-5}
core_counts=${CORES:-2}
only=${ONLY:-light heavy heaviest typical}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target zorvane zorvane_demo_assets >/dev/null
"$build/zorvane_demo_assets" "$work/demo" >/dev/null
for i in $(seq 20); do
    ffmpeg -v error -i "$work/demo/photo$(((i - 1) % 5 + 1)).png" -vf scale=4000:3000 -q:v 3 "$work/p$i.jpg"
done
cp "$work/demo/demo-song.wav" "$work/song30.wav"
ffmpeg -v error -stream_loop -1 -i "$work/demo/demo-song.wav" -t 180 "$work/song180.wav"
ffmpeg -v error -stream_loop -1 -i "$work/demo/demo-song.wav" -t 600 "$work/song600.wav"

audio_coder=fast # AacEncoder's aac_coder
echo "floor: libx264 veryfast High 2073600 bit/s gop 90; audio: FFmpeg's aac, aac_coder=$audio_coder, 128 kbit/s"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# One run: "wall cpu peakKB" from /usr/bin/time, the command's output thrown away.
timed() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>&1
    awk '{printf "%s %s %s\n", $1, $2 + $3, $4}' "$work/time.txt"
}
col() { # the median of field k of the lines that follow
    local k=$1
    shift
    printf '%s\n' "$@" | awk -v k="$k" '{print $k}' | median
}
ratio() { echo "$1 / $2" | bc -l; }

# Sets ours, a and b for composition $1.
setup() {
    local song=$work/song30.wav photos=("$work"/p{1,2,3,4,5}.jpg) extra=()
    case $1 in
    light) extra=(--theme "Taj Mahal") ;;
    heavy) extra=(--theme "Candy Birthday") ;;
    heaviest) extra=(--theme "Candy Birthday" --effect Liquid) ;;
    typical)
        song=$work/song180.wav
        photos=()
        for i in $(seq 20); do photos+=("$work/p$i.jpg"); done
        extra=(--theme "Lovely Rain" --effect Gold --intro classic --text1 Summer --text2 2026
            --caption "Best day ever")
        ;;
    esac
    ours=("$build/zorvane" make "$song" "${photos[@]}" "${extra[@]}" -o "$work/ours.mp4" --force --quiet)
    "${ours[@]}" >/dev/null
    ffmpeg -v error -y -i "$work/ours.mp4" -f rawvideo -pix_fmt yuv420p "$work/frames.yuv"
    a=(ffmpeg -y -f rawvideo -pix_fmt yuv420p -s 720x1280 -r 30 -i "$work/frames.yuv" -i "$song"
        -c:v libx264 -preset veryfast -profile:v high -b:v 2073600 -g 90
        -c:a aac -aac_coder "$audio_coder" -b:a 128k -shortest)
    # (b): each photo decoded once and held for its share of our video's length.
    local seconds count=${#photos[@]} inputs=() graph="" last="" i
    seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/ours.mp4")
    local each frames
    each=$(echo "$seconds / $count" | bc -l)
    frames=$(printf '%.0f' "$(echo "$each * 30 + 6" | bc -l)")
    for i in $(seq 0 $((count - 1))); do
        inputs+=(-i "${photos[i]}")
        graph+="[$i]scale=720:1280,setsar=1,loop=loop=$frames:size=1,setpts=N/30/TB,fps=30[v$i];"
    done
    last="[v0]"
    for i in $(seq 1 $((count - 1))); do
        local offset
        offset=$(printf '%.3f' "$(echo "$each * $i - 0.2" | bc -l)")
        graph+="$last[v$i]xfade=transition=fade:duration=0.2:offset=$offset[x$i];"
        last="[x$i]"
    done
    graph+="${last}format=yuv420p[v]"
    b=(ffmpeg -y "${inputs[@]}" -i "$song" -filter_complex "$graph" -map "[v]" -map "$count:a"
        -c:v libx264 -preset veryfast -c:a aac -t "$seconds" "$work/b.mp4")
}

for composition in $only; do
    setup "$composition"
    for cores in $core_counts; do
        pin=(taskset -c "0-$((cores - 1))")
        o=() x=() y=()
        for _ in $(seq "$runs"); do
            o+=("$(timed "${pin[@]}" "${ours[@]}")")
            x+=("$(timed "${pin[@]}" "${a[@]}" -threads "$((cores < 8 ? cores : 8))" "$work/a.mp4")")
            y+=("$(timed "${pin[@]}" "${b[@]}")")
        done
        ow=$(col 1 "${o[@]}") oc=$(col 2 "${o[@]}") op=$(col 3 "${o[@]}")
        aw=$(col 1 "${x[@]}") ac=$(col 2 "${x[@]}")
        bw=$(col 1 "${y[@]}") bc=$(col 2 "${y[@]}")
        echo "$composition on $cores cores (median of $runs):"
        printf '  ours:            wall %7.2f s  cpu %7.2f s  peak %d MB\n' "$ow" "$oc" "$((op / 1024))"
        printf '  (a) floor:       wall %7.2f s  cpu %7.2f s\n' "$aw" "$ac"
        printf '  (b) slideshow:   wall %7.2f s  cpu %7.2f s\n' "$bw" "$bc"
        printf '  ours / (a): wall %.2f  cpu %.2f    ours / (b): wall %.2f  cpu %.2f\n' "$(ratio "$ow" "$aw")" \
            "$(ratio "$oc" "$ac")" "$(ratio "$ow" "$bw")" "$(ratio "$oc" "$bc")"
    done
done
echo "  targets: on 2 cores ours / (a) at most 1.2 and ours / (b) at most 0.75; on 5 cores wall ours / (a) at most 1.05, cpu 1.2"
peak600=$(timed "$build/zorvane" make "$work/song600.wav" "$work"/p{1,2,3,4,5}.jpg --theme "Taj Mahal" \
    -o "$work/ours.mp4" --force --quiet | awk '{print $3}')
printf 'our peak memory with the 10-minute song: %d MB (target at most 320)\n' "$((peak600 / 1024))"
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
