#!/usr/bin/env bash
# Start-up of `zorvane make` on 2 cores: time from exec to the recording's file opening (the
# first frame; strace of openat only), then whole-run wall, CPU and peak memory, for five and
# for twenty 4000x3000 JPEGs on the Taj Mahal theme. Interleaved rounds, medians.
#   bench/startup.sh [ZORVANE (build/zorvane)] [OTHER_ZORVANE to compare]
# ROUNDS (5) and CORES (8,9, for taskset) from the environment. Needs strace, ffmpeg, python3.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

binaries=("$(realpath "${1:-build/zorvane}")")
[[ $# -ge 2 ]] && binaries+=("$(realpath "$2")")
rounds=${ROUNDS:-5}
cores=${CORES:-8,9}
for tool in strace ffmpeg python3 taskset /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/zorvane_demo_assets "$work/demo" >/dev/null
for i in 1 2 3 4 5; do
    ffmpeg -hide_banner -loglevel error -i "$work/demo/photo$i.png" -vf scale=4000:3000 -q:v 2 "$work/p$i.jpg"
done
for k in $(seq 1 20); do cp "$work/p$(((k - 1) % 5 + 1)).jpg" "$work/q$k.jpg"; done

python3 - "$work" "$rounds" "$cores" "${binaries[@]}" <<'PY'
import os, re, statistics, subprocess, sys
work, rounds, cores, binaries = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
sets = {"5 photos": [f"{work}/p{i}.jpg" for i in range(1, 6)],
        "20 photos": [f"{work}/q{i}.jpg" for i in range(1, 21)]}

def make(binary, photos):
    for name in ("v.mp4", "v.log"):
        if os.path.exists(f"{work}/{name}"): os.remove(f"{work}/{name}")
    return ["taskset", "-c", cores, binary, "make", f"{work}/demo/demo-song.wav", *photos, "--theme", "Taj Mahal",
            "-o", f"{work}/v.mp4", "--force", "--quiet"]

def first_frame(binary, photos):
    trace = f"{work}/trace"
    subprocess.run(["strace", "-f", "--seccomp-bpf", "-ttt", "-e", "trace=openat,execve", "-o", trace,
                    *make(binary, photos)], stdout=subprocess.DEVNULL, check=True)
    start = opened = None
    for line in open(trace):
        m = re.match(r"\d+\s+([\d.]+)\s+(.*)", line)
        if not m: continue
        if start is None and m.group(2).startswith("execve(") and binary in m.group(2): start = float(m.group(1))
        if opened is None and f"{work}/.ZR_" in m.group(2): opened = float(m.group(1))
    return (opened - start) * 1000

def whole(binary, photos):
    r = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", *make(binary, photos)], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True, check=True)
    wall, user, system, rss = r.stderr.split()[-4:]
    return float(wall), float(user) + float(system), int(rss) / 1024

for name, photos in sets.items():
    got = {b: {"first": [], "wall": [], "cpu": [], "rss": []} for b in binaries}
    for r in range(rounds):
        for b in (binaries if r % 2 == 0 else binaries[::-1]):
            got[b]["first"].append(first_frame(b, photos))
            wall, cpu, rss = whole(b, photos)
            got[b]["wall"].append(wall); got[b]["cpu"].append(cpu); got[b]["rss"].append(rss)
    for b in binaries:
        m = {k: statistics.median(v) for k, v in got[b].items()}
        print(f"{name}, {b}: first frame {m['first']:.0f} ms, wall {m['wall']:.2f} s, CPU {m['cpu']:.2f} s, "
              f"peak RSS {m['rss']:.0f} MB (medians of {rounds})")
PY
