#!/usr/bin/env bash
# Measures what keeping the working copy costs the disk: the editor typed
# at 1, 20 and 60 changes a second (Right in edit mode, RATES to choose
# others) for SECONDS (20 by default), its recovery folder on an ext4 file
# system of its own on a loop device, side by side with the editor as it
# was before (BASELINE, a commit: main by default, built from its own
# sources in build-baseline/), alternated for ROUNDS rounds (2 by default),
# the order rotated each round. Counts the device's cache flushes and the
# journal's commits a second, over the typing and the seconds after it
# until the working copy settled, then over 5 s of idling, and how long
# after the last change the working copy held it. Needs root (the loop
# device and the mount). Prints the medians; nothing here is a pass or fail.
#
#   bench/disk_cost.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
rounds=${ROUNDS:-2}
seconds=${SECONDS_TYPED:-20}
rates=(${RATES:-1 20 60})
baseline=${BASELINE:-main}
[ "$(id -u)" -eq 0 ] || { echo "disk_cost.sh needs root: a loop device and a mount" >&2; exit 1; }

tools/install_packages.sh cmake make g++ pkg-config \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev \
    libx11-dev libxtst-dev libbenchmark-dev xvfb e2fsprogs util-linux
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGORVANE_BUILD_TESTS=OFF \
    -DGORVANE_BENCH_SWITCHES=ON >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
# The editor before: its own sources, from the commit, in a folder of their own.
rm -rf build-baseline/src
mkdir -p build-baseline/src
git archive "$baseline" | tar -x -C build-baseline/src
cmake -S build-baseline/src -B build-baseline/build -DCMAKE_BUILD_TYPE=Release \
    -DGORVANE_BUILD_TESTS=OFF -DGORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-baseline/build -j"$(nproc)" --target gorvane-editor >/dev/null
editors=(now before)
declare -A program=([now]="$root/build-bench/gorvane-editor"
    [before]="$root/build-baseline/build/gorvane-editor")

scratch=$(mktemp -d)
loop=""
cleanup() {
    kill "${xvfb_pid:-}" 2>/dev/null || true
    if [ -n "$loop" ]; then
        umount "$scratch/disk" 2>/dev/null || true
        losetup -d "$loop" || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
. tools/xvfb.sh
. bench/medians.sh
start_xvfb "$scratch" 1024x768x24

# A file system of its own, fully made at once (no lazy initialisation
# writing behind the measurement) and read without access times, so that
# only the editor's writes reach it.
truncate -s 128M "$scratch/disk.img"
mkfs.ext4 -q -F -E lazy_itable_init=0,lazy_journal_init=0 "$scratch/disk.img"
loop=$(losetup -f --show "$scratch/disk.img")
mkdir -p "$scratch/disk"
mount -o noatime "$loop" "$scratch/disk"
device=$(basename "$loop")

results="$scratch/results"
runs=()
for rate in "${rates[@]}"; do
    for editor in "${editors[@]}"; do runs+=("$editor:$rate"); done
done
count=${#runs[@]}
for round in $(seq "$rounds"); do
    for offset in $(seq 0 $((count - 1))); do
        run=${runs[$(((round + offset) % count))]}
        editor=${run%%:*}
        rate=${run##*:}
        # Every run its own state folder (the recovery folder in it, on the
        # disk measured), configuration and cache, in the scratch folder.
        home="$scratch/home-$round-$offset"
        state="$scratch/disk/state-$round-$offset"
        mkdir -p "$home" "$state/gorvane-editor"
        chmod 700 "$state" "$state/gorvane-editor"
        cp levels/sample.lvl "$scratch/level.lvl"
        sync
        sleep 6  # the journal's own commit of what came before
        HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
            XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$state" \
            build-bench/bench/typing_probe "$editor-$rate" "$rate" "$seconds" \
            "$state/gorvane-editor" "$device" "${program[$editor]}" "$scratch/level.lvl" \
            >>"$results" || { echo "round $round: $editor at $rate could not be measured" >&2; exit 1; }
        echo "round $round/$rounds: $(tail -n1 "$results")" >&2
    done
done

echo
echo "now: this build; before: $baseline ($(git rev-parse --short "$baseline"))"
echo "Medians of $rounds rounds, $seconds s of typing, ext4 on $device"
printf '| %-8s | %7s | %9s | %11s | %11s | %10s | %11s | %13s | %10s |\n' program "changes/s" \
    presses versions "flushes/s" "commits/s" "idle flush" "idle commits" "last in s"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' ---------- ----------- ----------- ------------- \
    ------------- ------------ ------------- --------------- ------------
for rate in "${rates[@]}"; do
    for editor in "${editors[@]}"; do
        kind="$editor-$rate"
        printf '| %-8s | %9s | %9s | %11s | %11s | %10s | %11s | %13s | %10s |\n' "$editor" "$rate" \
            "$(median "$kind" 3)" "$(median "$kind" 4)" "$(median "$kind" 5)" "$(median "$kind" 6)" \
            "$(median "$kind" 7)" "$(median "$kind" 8)" "$(median "$kind" 9)"
    done
done
echo "the last change in the working copy, every run (yes: the copy's last version is the level saved at the quit):"
awk '{ printf "  %s: %s after the last press, %s\n", $1, $9, $10 }' "$results"
for editor in "${editors[@]}"; do
    echo "longest wait for the last version, $editor: $(awk -v e="$editor" 'index($1, e "-") == 1 && $9 > m { m = $9 } END { printf "%.3f", m }' "$results") s"
done
