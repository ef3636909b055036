#!/usr/bin/env bash
# Whole-process timing of loading one 12-megapixel JPEG to 1080 pixels, in one hyperfine run:
# our loader against `djpeg -scale 3/8` (the decode alone) and `vipsthumbnail -s 1080`.
# Targets: at most 1.2x djpeg and 0.35x vipsthumbnail (medians).
#   bench/image-load.sh [BUILD_DIR (build)] [PHOTO.jpg (generated 4000x3000 when absent)]
# Needs hyperfine, djpeg and cjpeg (libjpeg-turbo-progs), vipsthumbnail (libvips-tools), ffmpeg.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build}
photo=${2:-}
runs=${RUNS:-30}
loader="$build/zorvane_load_image"

for tool in hyperfine djpeg cjpeg vipsthumbnail ffmpeg awk; do
    command -v "$tool" >/dev/null || { echo "image-load: $tool is missing" >&2; exit 1; }
done
[[ -x "$loader" ]] || { echo "image-load: $loader is missing (build the zorvane_load_image target)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ -z "$photo" ]]; then
    # A phone-like photo: colour gradients under soft 8-pixel noise, q90 4:2:0, about 4 MB.
    photo="$work/photo.jpg"
    ffmpeg -hide_banner -loglevel error -f lavfi \
        -i "gradients=s=500x375:c0=0x3060a0:c1=0xd0a060:c2=0x406030:n=3:seed=7,noise=alls=20:allf=t,scale=4000:3000:flags=bicubic" \
        -frames:v 1 -f image2 -c:v ppm "$work/photo.ppm"
    cjpeg -quality 90 -sample 2x2 -outfile "$photo" "$work/photo.ppm"
fi
echo "image-load: $photo, $(stat -c %s "$photo") bytes, $("$loader" "$photo" 0) decoded at full size"

hyperfine --shell=none --warmup 5 --runs "$runs" --export-csv "$work/times.csv" \
    --command-name loader "$loader $photo 1080" \
    --command-name djpeg "djpeg -scale 3/8 -outfile /dev/null $photo" \
    --command-name vipsthumbnail "vipsthumbnail -s 1080 $photo -o $work/tn_%s.jpg"

# CSV columns: command, mean, stddev, median, user, system, min, max (seconds).
awk -F, 'NR > 1 { median[$1] = $4 }
    END {
        d = median["loader"] / median["djpeg"]; v = median["loader"] / median["vipsthumbnail"]
        printf "image-load: medians loader %.1f ms, djpeg %.1f ms, vipsthumbnail %.1f ms\n",
            median["loader"] * 1000, median["djpeg"] * 1000, median["vipsthumbnail"] * 1000
        printf "image-load: loader / djpeg -scale 3/8 = %.2f (target <= 1.20: %s)\n", d, d <= 1.2 ? "met" : "MISSED"
        printf "image-load: loader / vipsthumbnail    = %.2f (target <= 0.35: %s)\n", v, v <= 0.35 ? "met" : "MISSED"
    }' "$work/times.csv"
