#!/usr/bin/env bash
# Makes docs/screenshot.png: the editor on the sample level, in edit mode,
# under an X server of its own.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tools/install_packages.sh xvfb xdotool imagemagick
cmake -S . -B build >/dev/null
cmake --build build --target gorvane-editor -j"$(nproc)" >/dev/null

scratch=$(mktemp -d)
trap 'kill "${editor_pid:-}" "${xvfb_pid:-}" 2>/dev/null; rm -rf "$scratch"' EXIT
. tools/xvfb.sh
start_xvfb "$scratch" 800x700x24

# The editor saves on quit, so it works on a copy of the sample.
cp levels/sample.lvl "$scratch/sample.lvl"
./build/gorvane-editor "$scratch/sample.lvl" &
editor_pid=$!
window=$(xdotool search --sync --name "Gorvane Level Editor" | head -n1)
xdotool windowfocus "$window"
sleep 0.5
for key in Down Down Down Right Right Right; do xdotool key "$key"; sleep 0.1; done
xdotool keydown Return; sleep 0.3; xdotool keyup Return; sleep 0.5
import -window "$window" docs/screenshot.png
xdotool key Escape
wait "$editor_pid"
echo "wrote docs/screenshot.png"
