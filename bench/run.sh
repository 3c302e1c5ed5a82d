#!/usr/bin/env bash
# Measures the editor against its two baselines, side by side under an X
# server of its own: start-up to the first frame, idle CPU, key-to-screen
# latency and peak memory, alternating the three programs for ROUNDS rounds
# (5 by default). Prints a table of medians and ratios, then the
# micro-benchmarks. Nothing here is a pass or fail: it is run by hand.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
rounds=${ROUNDS:-5}

tools/install_packages.sh cmake make g++ pkg-config \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev \
    libx11-dev libxtst-dev libbenchmark-dev xvfb
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null

scratch=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null; rm -rf "$scratch"' EXIT
. tools/xvfb.sh
start_xvfb "$scratch" 1024x768x24

probe=build-bench/bench/frame_probe
results="$scratch/results"
programs=(editor bare canvas)
for round in $(seq "$rounds"); do
    # Each round starts with a different program, so none always runs first.
    for offset in 0 1 2; do
        kind=${programs[$(((round + offset) % 3))]}
        case "$kind" in
            editor)
                cp levels/sample.lvl "$scratch/level.lvl"
                "$probe" editor build-bench/gorvane-editor "$scratch/level.lvl" ;;
            *) "$probe" "$kind" "build-bench/bench/$kind" ;;
        esac >>"$results"
        echo "round $round/$rounds: $(tail -n1 "$results")" >&2
    done
done

# Median of column $2 for program $1.
median() {
    awk -v kind="$1" -v column="$2" '$1 == kind { print $column }' "$results" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

period=16.67
echo
echo "Medians of $rounds rounds on $(nproc) cores, $(uname -m), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
printf '| %-22s | %9s | %9s | %9s | %12s | %14s |\n' figure editor bare canvas "editor/bare" "editor/canvas"
printf '|%s|%s|%s|%s|%s|%s|\n' ------------------------ ----------- ----------- ----------- -------------- ----------------
line=""
for figure in "startup ms:2" "idle CPU % of a core:3" "key-to-screen median ms:4" "key-to-screen p95 ms:5" "peak memory KiB:6"; do
    label=${figure%:*}
    column=${figure##*:}
    e=$(median editor "$column")
    b=$(median bare "$column")
    c=$(median canvas "$column")
    printf '| %-22s | %9s | %9s | %9s | %12s | %14s |\n' "$label" "$e" "$b" "$c" "$(ratio "$e" "$b")" "$(ratio "$e" "$c")"
    case $column in
        2) line+="startup/bare=$(ratio "$e" "$b") " ;;
        3) line+="idle_cpu/canvas=$(ratio "$e" "$c") " ;;
        4) line+="key_median/period=$(ratio "$e" "$period") " ;;
        6) line+="peak_memory/canvas=$(ratio "$e" "$c")" ;;
    esac
done
echo
build-bench/bench/micro_bench --benchmark_min_time=0.5 2>/dev/null | grep -E '^(draw|read|write|Benchmark|-)'
echo
echo "ratios: $line"
