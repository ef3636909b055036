#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build at once for a bounded time, each from its seeds plus
# what earlier runs kept, and fails on any finding. Prints each target's executions.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
read -r -a targets < <(tr ';' ' ' <"$build/fuzz-targets.txt"; echo)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tools/lsan-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for name in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$name findings=$build/fuzz-findings/$name
    mkdir -p "$corpus" "$findings"
    extra=()
    case $name in LaunchFile | SessionFile | SceneFile) extra=(-dict="$here/fuzz/json.dict") ;; esac
    # A slow input (over 25 s) or one over 2.5 GB counts as a finding, as a crash does.
    "$build/fuzz/fuzz_$name" "$corpus" "$build/fuzz-seeds/$name" -max_total_time="$seconds" -timeout=25 \
        -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" >"$build/fuzz-$name.log" 2>&1 &
    pids+=($!)
done

failed=0
printf '%-12s %12s %10s  %s\n' target executions "per second" result
for i in "${!targets[@]}"; do
    name=${targets[$i]} log=$build/fuzz-${targets[$i]}.log
    if wait "${pids[$i]}"; then result=ok; else result="FINDING (see $log and $build/fuzz-findings/$name/)"; failed=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    printf '%-12s %12s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$result"
done
if ((failed)); then
    for name in "${targets[@]}"; do
        log=$build/fuzz-$name.log
        grep -q -E '^==[0-9]+==ERROR|^SUMMARY|deadly signal|timeout|out-of-memory' "$log" || continue
        echo "---- $name"
        grep -E -A40 '^==[0-9]+==ERROR|ALARM|out-of-memory|runtime error' "$log" | head -n 80
    done
fi
exit "$failed"
