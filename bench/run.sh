#!/usr/bin/env bash
# Measures the editor against its baselines and against Tiled, side by side
# under an X server of its own: start-up to the first frame, idle CPU and
# idle wake-ups, key-to-screen latency and peak memory, alternating the
# programs (and a bare `sleep`, the floor of the idle figures) for ROUNDS
# rounds (5 by default). Prints a table of medians and ratios, then the
# micro-benchmarks, and the parts of key-to-screen time of the editor, `tick`
# and `flip`, from every press of the run. It is run by hand. It fails when
# the editor's after-beat part (from the beat a press waits for to the
# picture) is more than AFTER_BEAT_SLACK ms (3 by default) above `tick`'s in
# the same run (their medians' difference, paired by round, so that load on
# the machine weighs on both): a frame late after its beat. That is checked over all
# presses, and again over those that found the editor's timer running (the
# presses close together), since a press that wakes a sleeping timer gets
# its first beats from the loop's own timed waits, on time whether or not
# the timer was started again. The pauses between presses are random, from
# a seed printed at the start; BENCH_SEED=N repeats a run. The editor runs
# twice a round, the same binary of the bench's build: as it is, and with
# its hand-off to the working copy's writer switched off (editor-off), and
# the difference is printed. Every program runs with state, configuration
# and cache folders of its own in the scratch folder, Tiled as a new
# instance.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
rounds=${ROUNDS:-5}
slack=${AFTER_BEAT_SLACK:-3}
seed=${BENCH_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "seed: $seed (BENCH_SEED=$seed repeats the presses of this run)" >&2

tools/install_packages.sh cmake make g++ pkg-config \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev \
    libx11-dev libxtst-dev libbenchmark-dev xvfb
# Tiled is the comparison, not a need: without it the run goes on.
tools/install_packages.sh tiled || echo "Tiled could not be installed: measured without it" >&2
# The bench's build: the editor can switch its hand-off to the working
# copy's writer off (GORVANE_BENCH_HAND_OFF=off), which the editor built for
# users can't.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGORVANE_BUILD_TESTS=OFF \
    -DGORVANE_BENCH_SWITCHES=ON >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null

scratch=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null; rm -rf "$scratch"' EXIT
. tools/xvfb.sh
. bench/medians.sh
start_xvfb "$scratch" 1024x768x24

# Tiled on a 16 x 14 map of the same cells as the sample level, drawn from
# the editor's level art (types 5 and 6, the floor with a card, as floor).
# It keeps its settings in a home of its own, so every run starts alike, and
# looks for no news or updates (there is no network to ask).
write_tiled_map() {
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<map version="1.8" orientation="orthogonal" renderorder="right-down" width="16" height="14" tilewidth="16" tileheight="16" infinite="0" nextlayerid="2" nextobjectid="1">'
        echo ' <tileset firstgid="1" name="level_art" tilewidth="16" tileheight="16" tilecount="5" columns="5">'
        echo "  <image source=\"$root/sprites/level_art.png\" width=\"80\" height=\"16\"/>"
        echo ' </tileset>'
        echo ' <layer id="1" name="level" width="16" height="14">'
        echo '  <data encoding="csv">'
        awk -F, -v rows=14 '{
            line = ""
            for (i = 1; i <= NF; ++i) line = line ($i > 4 ? 1 : $i + 1) (i < NF || NR < rows ? "," : "")
            print line
        }' levels/sample.lvl
        echo '  </data>'
        echo ' </layer>'
        echo '</map>'
    } >"$scratch/level.tmx"
}
# A process that only sleeps: the floor of the idle figures (and a check
# that measuring adds nothing), measured as frame_probe measures the others.
measure_sleep() {
    sleep 600 &
    local pid=$!
    sleep 1
    local cpu0 switches0 start cpu1 switches1 end
    read -r cpu0 switches0 < <(idle_counters "$pid")
    start=$(date +%s.%N)
    sleep 10
    read -r cpu1 switches1 < <(idle_counters "$pid")
    end=$(date +%s.%N)
    local peak
    peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    awk -v c0="$cpu0" -v c1="$cpu1" -v s0="$switches0" -v s1="$switches1" -v t0="$start" \
        -v t1="$end" -v peak="$peak" \
        'BEGIN { printf "sleep - %.3f - - %d %.1f\n", 100 * (c1 - c0) / 1e9 / (t1 - t0), peak, (s1 - s0) / (t1 - t0) }'
}
# Nanoseconds on a processor and context switches so far, of all the
# process's threads.
idle_counters() {
    local cpu switches
    cpu=$(cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }')
    switches=$(cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { s += $2 } END { print s }')
    echo "$cpu $switches"
}

# The editor twice, the same binary: as it runs (hand-off on), and with the
# hand-off to the working copy's writer switched off (editor-off).
# PROGRAMS="editor editor-off tick" measures those alone (the editor and
# tick are always needed, for the check below), for more rounds in the time.
wanted=" ${PROGRAMS:-editor editor-off tick flip canvas bare sleep tiled} "
programs=()
for kind in $wanted; do
    [ "$kind" = tiled ] || programs+=("$kind")
done
if [[ $wanted == *" tiled "* ]] && command -v tiled >/dev/null; then
    write_tiled_map
    mkdir -p "$scratch/tiled-home/.config/mapeditor.org" "$scratch/tiled-home/runtime"
    chmod 700 "$scratch/tiled-home/runtime"
    printf '[Install]\nCheckForUpdates=false\nDisplayNews=false\n' \
        >"$scratch/tiled-home/.config/mapeditor.org/tiled.conf"
    programs+=(tiled)
fi

probe=build-bench/bench/frame_probe
results="$scratch/results"
presses="$scratch/presses"  # every press of the run, its round last
export PRESS_LOG="$scratch/run-presses"
# The frame clock goes into the measured program only, not into the probe.
clocked=("$(command -v env)" "LD_PRELOAD=$root/build-bench/bench/libframe_clock.so")
count=${#programs[@]}
run=0
for round in $(seq "$rounds"); do
    # Each round starts with a different program, so none always runs first.
    for offset in $(seq 0 $((count - 1))); do
        kind=${programs[$(((round + offset) % count))]}
        run=$((run + 1))
        export BENCH_SEED=$((seed + run)) GORVANE_FRAME_CLOCK="$scratch/frames"
        # Every program its own state, configuration and cache folders, new
        # for each run, so that none writes into the user's (the editor's
        # working copies go to its state folder).
        own="$scratch/own-$run"
        mkdir -p "$own/state" "$own/config" "$own/cache" "$own/data"
        export XDG_STATE_HOME="$own/state" XDG_CONFIG_HOME="$own/config" \
            XDG_CACHE_HOME="$own/cache" XDG_DATA_HOME="$own/data"
        : >"$PRESS_LOG"
        case "$kind" in
            editor | editor-off)
                cp levels/sample.lvl "$scratch/level.lvl"
                hand_off=on
                [ "$kind" = editor-off ] && hand_off=off
                GORVANE_BENCH_HAND_OFF=$hand_off "$probe" "$kind" "${clocked[@]}" \
                    build-bench/gorvane-editor "$scratch/level.lvl" ;;
            tiled)
                # A new instance: a Tiled already running would be handed the
                # map, and the probe would measure nothing.
                HOME="$scratch/tiled-home" XDG_CONFIG_HOME="$scratch/tiled-home/.config" \
                    XDG_RUNTIME_DIR="$scratch/tiled-home/runtime" \
                    "$probe" tiled "$(command -v tiled)" --new-instance "$scratch/level.tmx" ;;
            sleep) measure_sleep ;;
            *) "$probe" "$kind" "${clocked[@]}" "build-bench/bench/$kind" ;;
        esac >>"$results" || { echo "round $round/$rounds: $kind could not be measured" >&2; exit 1; }
        sed "s/\$/ $round/" "$PRESS_LOG" >>"$presses"
        echo "round $round/$rounds: $(tail -n1 "$results")" >&2
    done
done
PRESS_LOG=$presses

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'
}
difference() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%+.2f", a - b }'
}

period=16.67
echo
echo "Medians of $rounds rounds on $(nproc) cores, $(uname -m), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
printf '| %-23s | %8s | %8s | %8s | %8s | %8s | %8s | %11s | %13s | %12s |\n' \
    figure editor tick canvas bare tiled sleep "editor/tick" "editor/canvas" "editor/tiled"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' ------------------------- ---------- ---------- ---------- \
    ---------- ---------- ---------- ------------- --------------- --------------
line=""
for figure in "startup ms:2" "idle CPU % of a core:3" "idle wake-ups per s:7" "key-to-screen median ms:4" "key-to-screen p95 ms:5" "peak memory KiB:6"; do
    label=${figure%:*}
    column=${figure##*:}
    e=$(median editor "$column")
    t=$(median tick "$column")
    c=$(median canvas "$column")
    b=$(median bare "$column")
    d=$(median tiled "$column")
    s=$(median sleep "$column")
    printf '| %-23s | %8s | %8s | %8s | %8s | %8s | %8s | %11s | %13s | %12s |\n' "$label" "$e" "$t" "$c" "$b" "$d" "$s" \
        "$(ratio "$e" "$t")" "$(ratio "$e" "$c")" "$(ratio "$e" "$d")"
    case $column in
        2) line+="startup/bare=$(ratio "$e" "$b") " ;;
        3) line+="idle_cpu-tick=$(difference "$e" "$t")pp idle_cpu/tiled=$(ratio "$e" "$d") idle_cpu/canvas=$(ratio "$e" "$c") " ;;
        7) line+="idle_wakeups/tick=$(ratio "$e" "$t") idle_wakeups/tiled=$(ratio "$e" "$d") " ;;
        4) line+="key_median/period=$(ratio "$e" "$period") key_median-tick=$(difference "$e" "$t")ms " ;;
        6) line+="peak_memory/canvas=$(ratio "$e" "$c")" ;;
    esac
done
echo
build-bench/bench/micro_bench --benchmark_min_time=0.5 2>/dev/null | grep -E '^(draw|read|write|Benchmark|-)'

# Percentile $3 (0 to 1) of column $2 of the presses of program $1; with $4,
# only of the presses that found its timer so ("running" or "woken").
press_percentile() {
    awk -v kind="$1" -v column="$2" -v timer="${4:-}" \
        '$1 == kind && (timer == "" || $6 == timer) { print $column }' "$PRESS_LOG" | sort -g |
        awk -v p="$3" '{ v[NR] = $1 } END { if (NR == 0) print "-"; else printf "%.2f", v[int(p * (NR - 1) + 1.5)] }'
}
# The median of column $2 of program $1's presses in round $3, with $4
# only of those that found its timer so.
round_median() {
    awk -v kind="$1" -v column="$2" -v round="$3" -v timer="${4:-}" \
        '$1 == kind && $7 == round && (timer == "" || $6 == timer) { print $column }' "$PRESS_LOG" |
        sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# Paired by round: the median over the rounds of (program $1's median of
# column $3 less program $2's, in that round), with $4 only of the presses
# that found the timer so. A round that the machine's load slowed down
# slows both programs of the pair, which alternate within it.
paired_difference() {
    local round a b
    for round in $(seq "$rounds"); do
        a=$(round_median "$1" "$3" "$round" "${4:-}")
        b=$(round_median "$2" "$3" "$round" "${4:-}")
        [ "$a" = - ] || [ "$b" = - ] || awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f\n", a - b }'
    done | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# How many presses of program $1 found its timer so ($2).
press_count() {
    awk -v kind="$1" -v timer="$2" '$1 == kind && $6 == timer' "$PRESS_LOG" | wc -l
}
echo
echo "Key to screen and its parts, every press of the run ($(awk '$1 == "editor"' "$PRESS_LOG" | wc -l) per program), median / p95 ms:"
printf '| %-28s | %15s | %15s | %15s | %15s |\n' part editor editor-off tick flip
printf '|%s|%s|%s|%s|%s|\n' ------------------------------ ----------------- ----------------- ----------------- -----------------
for part in "key to screen:2:" "press to frame start:3:" "frame start to picture:4:" \
    "after the beat (to picture):5:" "  timer found running:5:running" "  timer woken by the press:5:woken"; do
    label=${part%%:*}
    column=${part#*:}
    timer=${column#*:}
    column=${column%%:*}
    row=()
    for kind in editor editor-off tick flip; do
        row+=("$(press_percentile "$kind" "$column" 0.5 "$timer") / $(press_percentile "$kind" "$column" 0.95 "$timer")")
    done
    printf '| %-28s | %15s | %15s | %15s | %15s |\n' "$label" "${row[@]}"
done
echo "presses that found the timer running / woke it: editor $(press_count editor running) / $(press_count editor woken), tick $(press_count tick running) / $(press_count tick woken), flip $(press_count flip running) / $(press_count flip woken)"

echo "the hand-off to the working copy's writer, on less off, paired by round: key to screen $(paired_difference editor editor-off 2) ms, after the beat $(paired_difference editor editor-off 5) ms"

echo
echo "ratios: $line"
# The editor's after-beat part against tick's, over the presses that
# found the timer as $1 says ("" for all of them), described by $2: the
# difference of their medians paired by round, so that a round slowed by
# the machine's load weighs on both. False if it is more than the slack.
after_beat_within_slack() {
    local editor_after tick_after excess
    editor_after=$(press_percentile editor 5 0.5 "$1")
    tick_after=$(press_percentile tick 5 0.5 "$1")
    excess=$(paired_difference editor tick 5 "$1")
    echo "after-beat median, $2: editor $editor_after ms, tick $tick_after ms, editor - tick paired by round = $excess ms (allowed: $slack)"
    if awk -v x="$excess" -v s="$slack" 'BEGIN { exit !(x > s) }'; then
        echo "FAILED: $2, the editor's frames land more than $slack ms later after their beat than tick's" >&2
        return 1
    fi
}
# Enough presses of the editor must have found its timer running for their
# median to say anything: a tenth of its presses.
fewest_running=$(($(awk '$1 == "editor"' "$PRESS_LOG" | wc -l) / 10))
status=0
after_beat_within_slack "" "all presses" || status=1
if [ "$(press_count editor running)" -lt "$fewest_running" ]; then
    echo "FAILED: only $(press_count editor running) presses found the editor's timer running (fewer than $fewest_running): the frames after a running timer's beat were not measured" >&2
    status=1
else
    after_beat_within_slack running "presses that found the timer running" || status=1
fi
exit $status
