#!/usr/bin/env bash
# Measures the Windows editor left alone under Wine, beside the Linux editor
# left alone on the same X server: idle CPU and idle wake-ups (the context
# switches of every thread, voluntary and not, per second) over MEASURE
# seconds (10) after IDLE seconds (6) from the first frame, of the editor's
# process and of the Wine server, in ROUNDS rounds (3), the programs
# alternated. Prints the medians. Nothing here is a pass or fail: it is run
# by hand.
#
# Usage: bench/windows_idle.sh [NAME=EXE ...]
# Each NAME=EXE is a Windows editor to measure (by default
# windows=build-windows/gorvane-editor.exe, which tools/build_windows.sh
# builds), so that two builds can be compared in one run. The Linux editor
# is build/gorvane-editor, measured when it is there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
rounds=${ROUNDS:-3}
idle=${IDLE:-6}
measure=${MEASURE:-10}

programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("windows=$root/build-windows/gorvane-editor.exe")
[ -x build/gorvane-editor ] && programs+=("linux=$root/build/gorvane-editor")
for i in "${!programs[@]}"; do
    path=${programs[$i]#*=}
    [ -f "$path" ] || { echo "error: no program $path" >&2; exit 1; }
    programs[$i]="${programs[$i]%%=*}=$(realpath "$path")"
done

tools/install_packages.sh xvfb x11-utils wine wine64
scratch=$(mktemp -d)
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && stop_wine
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
. tools/xvfb.sh
. tools/wine.sh
start_xvfb "$scratch" 1024x768x24
start_wine "$scratch"
# Wine's programs see this locale's UTF-8, as in the tests.
export LC_ALL=C.UTF-8

# Nanoseconds on a processor and context switches so far, of all the
# process's threads.
counters() {
    local cpu switches
    cpu=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
    switches=$(cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/ctxt_switches/ { s += $2 } END { print s + 0 }')
    echo "$cpu $switches"
}

# The Wine server of this run's prefix, found by its environment.
wine_server() {
    local pid
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        case "$(cat "/proc/$pid/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            { echo "$pid"; return; }
    done
}

# Waits until the process has a window on the X server.
await_window() {
    local pid=$1 tries
    for tries in $(seq 300); do
        xwininfo -root -tree 2>/dev/null | grep -q '"Gorvane Level Editor"' && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Prints: CPU % of a core and wake-ups per second of the editor, then of the
# Wine server (- for the Linux editor).
measure_one() {
    local name=$1 program=$2 work="$scratch/work-$1"
    rm -rf "$work"
    mkdir -p "$work/levels"
    cp -r sprites "$work/"
    cp levels/sample.lvl "$work/levels/"
    if [ "$name" = linux ]; then
        (cd "$work" && exec "$program" levels/sample.lvl) >/dev/null 2>&1 &
    else
        (cd "$work" && exec wine "$program" levels/sample.lvl) >"$work.log" 2>&1 &
    fi
    local pid=$!
    if ! await_window "$pid"; then
        echo "error: $name showed no window:" >&2; cat "$work.log" >&2
        kill "$pid" 2>/dev/null
        return 1
    fi
    sleep "$idle"
    local server=-
    [ "$name" = linux ] || server=$(wine_server)
    local cpu0 switches0 serverCpu0=0 serverSwitches0=0 start cpu1 switches1
    local serverCpu1=0 serverSwitches1=0 end
    read -r cpu0 switches0 < <(counters "$pid")
    [ "$server" = - ] || read -r serverCpu0 serverSwitches0 < <(counters "$server")
    start=$(date +%s.%N)
    sleep "$measure"
    read -r cpu1 switches1 < <(counters "$pid")
    [ "$server" = - ] || read -r serverCpu1 serverSwitches1 < <(counters "$server")
    end=$(date +%s.%N)
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "error: $name ended while it was measured" >&2
        return 1
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    # The next program's window must not be taken for this one's.
    local tries
    for tries in $(seq 100); do
        xwininfo -root -tree 2>/dev/null | grep -q '"Gorvane Level Editor"' || break
        sleep 0.1
    done
    awk -v c0="$cpu0" -v c1="$cpu1" -v s0="$switches0" -v s1="$switches1" \
        -v w0="$serverCpu0" -v w1="$serverCpu1" -v v0="$serverSwitches0" \
        -v v1="$serverSwitches1" -v t0="$start" -v t1="$end" -v server="$server" 'BEGIN {
            t = t1 - t0
            printf "%.3f %.1f ", 100 * (c1 - c0) / 1e9 / t, (s1 - s0) / t
            if (server == "-") print "- -"
            else printf "%.3f %.1f\n", 100 * (w1 - w0) / 1e9 / t, (v1 - v0) / t
        }'
}

results="$scratch/results"
count=${#programs[@]}
for round in $(seq "$rounds"); do
    for offset in $(seq 0 $((count - 1))); do
        program=${programs[$(((round + offset) % count))]}
        echo "round $round: ${program%%=*}" >&2
        if figures=$(measure_one "${program%%=*}" "${program#*=}"); then
            echo "${program%%=*} $figures" >>"$results"
        fi
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (v[1] == "-") print "-"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
printf '| %-10s | %12s | %14s | %19s | %21s |\n' program "CPU % core" "wake-ups / s" "Wine server CPU %" "Wine server wake-ups/s"
printf '|%s|%s|%s|%s|%s|\n' ------------ -------------- ---------------- --------------------- -----------------------
for program in "${programs[@]}"; do
    name=${program%%=*}
    row=()
    for column in 2 3 4 5; do
        row+=("$(awk -v n="$name" -v c="$column" '$1 == n { print $c }' "$results" | median)")
    done
    printf '| %-10s | %12s | %14s | %19s | %21s |\n' "$name" "${row[@]}"
done
echo "($rounds rounds, $measure s each after $idle s idle; medians)"
