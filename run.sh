#!/usr/bin/env bash
# Builds the level editor and runs it from the repository root, where its
# sprites/ and levels/ folders are.  Usage: ./run.sh [LEVEL]
set -euo pipefail
caller_dir=$(pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

tools/install_packages.sh cmake make g++ pkg-config \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev
cmake -S . -B build >/dev/null
cmake --build build --target gorvane-editor -j"$(nproc)"

# A relative level path is the user's, taken from where they ran this.
args=("$@")
if [ $# -ge 1 ]; then
    case "$1" in
        /*) ;;
        *) args[0]="$caller_dir/$1" ;;
    esac
fi
exec ./build/gorvane-editor "${args[@]}"
