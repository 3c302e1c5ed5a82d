#!/usr/bin/env bash
# Runs the Linux test programs over and over in parallel loops, each loop on
# an X server of its own, and reports how many runs there were and which
# failed. End-to-end tests race the machine's load, not each other: a test
# that passes here under load, many times over, can be trusted on CI.
#
#   tools/stress_tests.sh [-l LOOPS] [-m MINUTES] [-n RUNS] [-f GTEST_FILTER] [-b BUILD] [-w]
#                         [PROGRAM...]
#
# LOOPS (default 4) loops run for MINUTES (default 5) minutes, or until each
# has made RUNS runs if that comes first; each run of a loop runs every
# PROGRAM (default: unit_tests fault_tests view_tests editor_tests, from
# BUILD/tests, BUILD defaulting to build) once, with GTEST_FILTER if given.
# With -w the programs are the tests of the Windows editor under Wine
# (default: editor_wine_tests, in a BUILD configured with
# GORVANE_WINDOWS_EDITOR), and each loop gets a Wine prefix of its own and a
# screen as large as ./test.sh gives them. The log of every failed run is
# kept in the folder the report names. Exits non-zero if any run failed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
loops=4 minutes=5 filter='*' build="$root/build" wine=0 runs=0
while getopts "l:m:f:n:b:w" option; do
    case $option in
        l) loops=$OPTARG ;;
        m) minutes=$OPTARG ;;
        f) filter=$OPTARG ;;
        n) runs=$OPTARG ;;
        b) build=$(cd "$OPTARG" && pwd) ;;
        w) wine=1 ;;
        *) sed -n '2,18p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    if [ "$wine" = 1 ]; then
        programs=(editor_wine_tests)
    else
        programs=(unit_tests fault_tests view_tests editor_tests)
    fi
fi
for program in "${programs[@]}"; do
    [ -x "$build/tests/$program" ] || { echo "error: no $build/tests/$program (build first)" >&2; exit 2; }
done

. "$root/tools/xvfb.sh"
. "$root/tools/wine.sh"
results=$(mktemp -d /tmp/gorvane-stress.XXXXXX)
chmod 755 "$results"  # some tests run the editor as the user nobody
end=$(($(date +%s) + minutes * 60))

# One loop: its own X server, then runs until the time is up.
run_loop() {
    local loop=$1 scratch="$results/loop$1" run=0
    mkdir -p "$scratch"
    if [ "$wine" = 1 ]; then
        # The window at 200 % must be all on screen for its pixels to be read.
        start_xvfb "$scratch" 1920x1440x24 || { echo "loop $loop: no X server" >&2; return 1; }
        start_wine "$scratch" || { echo "loop $loop: no Wine prefix" >&2; return 1; }
    else
        start_xvfb "$scratch" || { echo "loop $loop: no X server" >&2; return 1; }
    fi
    while [ "$(date +%s)" -lt "$end" ] && { [ "$runs" = 0 ] || [ "$run" -lt "$runs" ]; }; do
        run=$((run + 1))
        for program in "${programs[@]}"; do
            local log="$scratch/$program.$run.log"
            (cd "$scratch" && "$build/tests/$program" --gtest_filter="$filter" >"$log" 2>&1)
            local status=$?
            local passed failed
            passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log")
            failed=$(sed -n 's/^ *\([0-9]*\) FAILED TESTS\?$/\1/p' "$log")
            echo "$loop $run $program ${passed:-0} ${failed:-0} $status" >>"$scratch/record"
            if [ "$status" -eq 0 ]; then rm -f "$log"; fi
        done
    done
    [ "$wine" = 1 ] && stop_wine
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
}

echo "stress: $loops loops for $minutes min of: ${programs[*]} (filter $filter); logs in $results"
for loop in $(seq "$loops"); do
    run_loop "$loop" &
done
wait

cat "$results"/loop*/record >"$results/record" 2>/dev/null
runs=$(wc -l <"$results/record")
bad_runs=$(awk '$6 != 0' "$results/record" | wc -l)
cases=$(awk '{ s += $4 + $5 } END { print s + 0 }' "$results/record")
failed_cases=$(awk '{ s += $5 } END { print s + 0 }' "$results/record")
echo "stress: $runs program runs, $bad_runs failed; $cases test cases run, $failed_cases failed"
for program in "${programs[@]}"; do
    awk -v p="$program" '$3 == p { n++; if ($6 != 0) f++ } END {
        printf "  %-14s %4d runs, %d failed\n", p, n, f }' "$results/record"
done
if [ "$bad_runs" -ne 0 ]; then
    echo "failed test cases:"
    grep -h '^\[  FAILED  \] .* ([0-9]* ms)$' "$results"/loop*/*.log | sed 's/ ([0-9]* ms)$//' |
        sort | uniq -c
    exit 1
fi
