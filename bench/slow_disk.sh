#!/usr/bin/env bash
# Measures what keeping the working copy costs a key's picture and the idle
# editor: the frame probe on each EDITOR (default: this build's), with its
# recovery folder, where the working copy is written at every change, on the
# normal disk and on a slow one, alternated with `tick` for ROUNDS rounds (3
# by default). The slow disk is a loop device of its own, whose writes are
# throttled to 4 a second and 64 KiB/s for the probe's processes (a blkio
# cgroup), so that every sync of the working copy waits for it; it needs
# root, and is left out without it. The order of the runs turns each round. Prints the medians per program and disk;
# nothing here is a pass or fail.
#
#   bench/slow_disk.sh [EDITOR...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
rounds=${ROUNDS:-3}

tools/install_packages.sh cmake make g++ pkg-config \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev \
    libx11-dev libxtst-dev libbenchmark-dev xvfb e2fsprogs util-linux
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
editors=("$@")
[ ${#editors[@]} -eq 0 ] && editors=("$root/build-bench/gorvane-editor")

scratch=$(mktemp -d)
loop="" cgroup=""
cleanup() {
    kill "${xvfb_pid:-}" 2>/dev/null || true
    [ -n "$loop" ] && { umount "$scratch/slow" 2>/dev/null; losetup -d "$loop"; }
    [ -n "$cgroup" ] && rmdir "$cgroup" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
. tools/xvfb.sh
. bench/medians.sh
start_xvfb "$scratch" 1024x768x24

disks=(normal)
mkdir -p "$scratch/normal"
# The slow disk, where the system lets a loop device be made and throttled.
if [ "$(id -u)" -eq 0 ] && [ -d /sys/fs/cgroup/blkio ] &&
    truncate -s 64M "$scratch/slow.img" && mkfs.ext2 -q -F "$scratch/slow.img" &&
    loop=$(losetup -f --show "$scratch/slow.img") && mkdir -p "$scratch/slow" &&
    mount "$loop" "$scratch/slow"; then
    cgroup=/sys/fs/cgroup/blkio/gorvane-slow-disk-$$
    mkdir "$cgroup"
    device=$(lsblk -dno MAJ:MIN "$loop" | tr -d ' ')
    echo "$device 4" >"$cgroup/blkio.throttle.write_iops_device"
    echo "$device 65536" >"$cgroup/blkio.throttle.write_bps_device"
    disks+=(slow)
else
    echo "no slow disk (it needs root, a loop device and a blkio cgroup): the normal disk only" >&2
fi

probe=build-bench/bench/frame_probe
results="$scratch/results"
# Every run of a round, `tick` among them; each round starts one further
# on, so that none always runs first or last.
runs=()
for disk in "${disks[@]}"; do
    for index in "${!editors[@]}"; do runs+=("$disk:$index"); done
done
runs+=(tick)
count=${#runs[@]}
for round in $(seq "$rounds"); do
    for offset in $(seq 0 $((count - 1))); do
        run=${runs[$(((round + offset) % count))]}
        # Every program its own state, configuration and cache folders.
        own="$scratch/own-$round-$offset"
        mkdir -p "$own/config" "$own/cache" "$own/data"
        if [ "$run" = tick ]; then
            XDG_STATE_HOME="$own/state" XDG_CONFIG_HOME="$own/config" XDG_CACHE_HOME="$own/cache" \
                XDG_DATA_HOME="$own/data" "$probe" tick build-bench/bench/tick >>"$results"
        else
            disk=${run%%:*}
            index=${run##*:}
            state="$scratch/$disk/state-$round-$index"
            mkdir -p "$state"
            cp levels/sample.lvl "$scratch/level.lvl"
            (
                [ "$disk" = slow ] && echo "$BASHPID" >"$cgroup/tasks"
                XDG_STATE_HOME="$state" XDG_CONFIG_HOME="$own/config" XDG_CACHE_HOME="$own/cache" \
                    XDG_DATA_HOME="$own/data" "$probe" editor "${editors[$index]}" "$scratch/level.lvl"
            ) | sed "s/^editor/editor$index-$disk/" >>"$results"
        fi
        echo "round $round/$rounds: $(tail -n1 "$results")" >&2
    done
done

echo
for index in "${!editors[@]}"; do echo "editor$index: ${editors[$index]}"; done
echo "Medians of $rounds rounds on $(nproc) cores"
printf '| %-16s | %10s | %13s | %12s | %12s | %11s |\n' program "startup ms" "idle CPU %" \
    "idle wake/s" "key median" "key p95"
printf '|%s|%s|%s|%s|%s|%s|\n' ------------------ ------------ --------------- -------------- \
    -------------- -------------
for kind in $(awk '{ print $1 }' "$results" | sort -u); do
    printf '| %-16s | %10s | %13s | %12s | %12s | %11s |\n' "$kind" "$(median "$kind" 2)" \
        "$(median "$kind" 3)" "$(median "$kind" 7)" "$(median "$kind" 4)" "$(median "$kind" 5)"
done
