#!/usr/bin/env bash
# Renders 720x1280 frames of the edit-like scene of bench/Render_bench.cpp and encodes the
# same frames with libx264 (preset veryfast), in one run. The renderer's processor time per
# frame (all its threads) should be at most a third of the encoder's, so that in an export the
# encoder, not the renderer, sets the pace. Usage: bench/render-vs-x264.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
frames=90 # written by the benchmark when ZORVANE_RENDER_FRAMES is set
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target zorvane_bench >/dev/null
ZORVANE_RENDER_FRAMES="$work/frames.rgba" "$build/zorvane_bench" --benchmark_filter='^BM_RenderEditFrame' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/render.json"

# ffmpeg -benchmark prints the process's user and system time; the median of three runs.
for run in 1 2 3; do
    ffmpeg -hide_banner -benchmark -f rawvideo -pix_fmt rgba -s 720x1280 -i - -c:v libx264 -preset veryfast \
        -f null - <"$work/frames.rgba" 2>"$work/x264-$run.log"
done

python3 - "$work" "$frames" <<'PY'
import json, re, statistics, sys
work, frames = sys.argv[1], int(sys.argv[2])
runs = json.load(open(f"{work}/render.json"))["benchmarks"]
median = next(b for b in runs if b.get("aggregate_name") == "median")
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[median["time_unit"]]
render_cpu, render_wall = median["cpu_time"] * scale, median["real_time"] * scale
encoder = []
for run in (1, 2, 3):
    log = open(f"{work}/x264-{run}.log").read()
    u, s = re.search(r"utime=([\d.]+)s stime=([\d.]+)s", log).groups()
    encoder.append((float(u) + float(s)) * 1e3 / frames)
x264 = statistics.median(encoder)
ratio = render_cpu / x264
print(f"render (one frame, all threads): {render_cpu:.2f} ms processor, {render_wall:.2f} ms wall")
print(f"libx264 veryfast (one frame):     {x264:.2f} ms processor (runs: {', '.join(f'{e:.2f}' for e in encoder)})")
print(f"render / x264 processor time:     {ratio:.3f} (target at most 0.333)")
sys.exit(0 if ratio <= 1 / 3 else 1)
PY
