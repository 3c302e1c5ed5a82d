#!/usr/bin/env bash
# Builds the level editor and runs it from the repository root, where its
# sprites/ and levels/ folders are.
#   ./run.sh [LEVEL | -- LEVEL | --help | -h]
set -euo pipefail
caller_dir=$(pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

tools/install_packages.sh cmake make g++ pkg-config \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev
cmake -S . -B build >/dev/null
cmake --build build --target gorvane-editor -j"$(nproc)"

# The level path, where there is one, is read as the editor reads its
# arguments: --help and -h ask for the usage, -- puts the path after it. A
# relative path is the user's, taken from where they ran this; everything
# else reaches the editor as it is.
args=("$@")
path_index=0
case "${1:-}" in
    --help | -h) path_index=-1 ;;
    --) path_index=1 ;;
esac
if [ "$path_index" -ge 0 ] && [ $# -gt "$path_index" ]; then
    case "${args[$path_index]}" in
        /*) ;;
        *) args[$path_index]="$caller_dir/${args[$path_index]}" ;;
    esac
fi
exec ./build/gorvane-editor "${args[@]}"
