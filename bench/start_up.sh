#!/usr/bin/env bash
# Start-up of the editor, from its launch to its window on screen, with an
# empty recovery folder and with one holding the working copies of 500 other
# levels, side by side with the editor at BASELINE_REV (by default the last
# commit before the start looked for the unsaved work of earlier runs), on
# an X server of its own. Prints the medians and their ratios.
#   bench/start_up.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
rounds=${1:-30}
first=$(git log --diff-filter=A --format=%H -- editor/earlier_work.cpp | tail -n1)
baseline_rev=${BASELINE_REV:-$first~1}

tools/install_packages.sh cmake make g++ pkg-config xvfb xdotool \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev
scratch=$(mktemp -d)
cleanup() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    git worktree remove --force "$scratch/baseline" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
. tools/xvfb.sh
start_xvfb "$scratch"

build_editor() {
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DGORVANE_BUILD_TESTS=OFF \
        -DGORVANE_BUILD_BENCH=OFF >/dev/null
    cmake --build "$2" --target gorvane-editor -j"$(nproc)" >/dev/null
}
git worktree add --detach "$scratch/baseline" "$baseline_rev" >/dev/null 2>&1
build_editor "$scratch/baseline" "$scratch/baseline-build"
build_editor . build-bench-start

# The working folder each run starts in, and the two recovery folders.
mkdir -p "$scratch/work/levels" "$scratch/empty/gorvane-editor" "$scratch/full/gorvane-editor"
cp -r sprites "$scratch/work/"
chmod 700 "$scratch/empty/gorvane-editor" "$scratch/full/gorvane-editor"
for copy in $(seq 500); do
    name=$(printf 'level%03d.unsaved-%016x-%06d.lvl' "$copy" "$copy" "$copy")
    cp levels/sample.lvl "$scratch/full/gorvane-editor/$name"
    chmod 600 "$scratch/full/gorvane-editor/$name"
done

# Milliseconds from the launch to the window shown; the editor is then
# asked to quit, as a session's end does.
start_up_ms() {
    local editor=$1 state=$2
    cp levels/sample.lvl "$scratch/work/levels/castle.lvl"
    local start end pid
    start=$(date +%s%N)
    (cd "$scratch/work" && XDG_STATE_HOME="$state" exec "$editor" levels/castle.lvl 2>>"$scratch/errors") &
    pid=$!
    # Looked for every few milliseconds (xdotool's own --sync looks only
    # every half second).
    local tries=0
    until xdotool search --onlyvisible --name '^Gorvane Level Editor$' >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 10000 ] || break
        sleep 0.002
    done
    if [ "$tries" -ge 10000 ]; then
        echo "no window from $editor:" >&2
        cat "$scratch/errors" >&2
        kill -KILL "$pid" 2>/dev/null
        exit 1
    fi
    end=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || true
    echo $(((end - start) / 1000))
}

results="$scratch/results"
variants=("baseline empty" "baseline full" "editor empty" "editor full")
for round in $(seq "$rounds"); do
    # Each round starts with another variant, so none always runs first.
    for offset in 0 1 2 3; do
        variant=${variants[$(((round + offset) % 4))]}
        read -r which folder <<<"$variant"
        editor=$root/build-bench-start/gorvane-editor
        [ "$which" = baseline ] && editor=$scratch/baseline-build/gorvane-editor
        echo "$which $folder $(start_up_ms "$editor" "$scratch/$folder")" >>"$results"
    done
done

median() {
    awk -v w="$1" -v f="$2" '$1 == w && $2 == f { print $3 }' "$results" | sort -n |
        awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}
echo "Start-up to the window, medians of $rounds rounds (ms), baseline $(git rev-parse --short "$baseline_rev"):"
printf '| recovery folder | baseline | editor | editor/baseline |\n|---|---|---|---|\n'
for folder in empty full; do
    b=$(median baseline "$folder")
    e=$(median editor "$folder")
    printf '| %s | %s | %s | %s |\n' "$folder" "$b" "$e" "$(awk -v a="$e" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
done
