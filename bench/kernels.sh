#!/usr/bin/env bash
# The kernel table: each effect's photo draw (serial), the plain and kernel photo draws, the art
# draws, the frame conversion and the loader's resize, on one core, for three builds: GCC with
# the baseline instruction set only, clang with the baseline only, and the default build (its
# AVX2 clone on this machine). Medians of REPS repetitions (5 by default), milliseconds.
# Usage: bench/kernels.sh [CPU]   (the core to pin to, 3 by default; KEEP=1 keeps the two
# baseline build folders, build-base/ and build-clang-base/, which it otherwise removes)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cpu=${1:-3}
reps=${REPS:-5}
jobs=${JOBS:-4}
filter='BM_EffectDraw/[0-9]+/0/|BM_PhotoDraw|BM_ConvertFrame|BM_ImageLoadResample|BM_ArtDraw'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() { # folder, C compiler, C++ compiler, extra arguments
    CC=$2 CXX=$3 cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${@:4}" >/dev/null
    cmake --build "$1" --target zorvane_bench -j "$jobs" >/dev/null
}
configure build-base gcc g++ -DZORVANE_LANE_CLONES=OFF
configure build-clang-base clang clang++ -DZORVANE_LANE_CLONES=OFF
cmake --build build --target zorvane_bench -j "$jobs" >/dev/null

# name label median-in-ms, one line per benchmark
run() {
    taskset -c "$cpu" "$1/zorvane_bench" --benchmark_filter="$filter" --benchmark_min_time=0.2 \
        --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
        python3 -c '
import json, re, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = re.sub(r"/(manual_time|process_time|real_time).*", "", b["run_name"])
    label = b.get("label", "").replace(" serial", "") or "-"
    ms = b["real_time"] * scale[b["time_unit"]]
    print(f"{name}\t{label}\t{ms:.3f}")
'
}
run build-base >"$work/gcc"
run build-clang-base >"$work/clang"
run build >"$work/avx2"
printf '%-22s %-14s %10s %10s %10s %10s\n' benchmark label gcc-base clang-base avx2 gcc/clang
paste "$work/gcc" "$work/clang" "$work/avx2" |
    awk -F'\t' '{printf "%-22s %-14s %10.3f %10.3f %10.3f %10.2f\n", $1, $2, $3, $6, $9, $3 / $6}'
[[ -n ${KEEP:-} ]] || rm -rf build-base build-clang-base
