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

# Each step waits until the window shows it, as the tests do: a key acts at
# the next frame, which a loaded machine may draw late.
pixel() {  # X Y: the window's pixel there, as #RRGGBB
    import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n1
}
wait_for_cursor() {  # COLUMN ROW COLOUR: the top edge of the cursor's outline there
    local x=$((3 * (16 * $1 + 8) + 1)) y=$((3 * (16 * $2 + 1) + 1))
    for _ in $(seq 300); do
        [ "$(pixel "$x" "$y")" = "$3" ] && return 0
        sleep 0.1
    done
    echo "error: the cursor never showed on ($1, $2)" >&2
    exit 1
}
white='#FFFFFF' red='#FF0000'
wait_for_cursor 0 2 "$white"  # the first frame
xdotool windowfocus --sync "$window"
row=2 column=0
for key in Down Down Down Right Right Right; do
    xdotool key "$key"
    if [ "$key" = Down ]; then row=$((row + 1)); else column=$((column + 1)); fi
    wait_for_cursor "$column" "$row" "$white"
done
# Enter switches the mode when a frame finds it still held.
xdotool keydown Return
wait_for_cursor "$column" "$row" "$red"
xdotool keyup Return
import -window "$window" docs/screenshot.png
xdotool key Escape
wait "$editor_pid"
echo "wrote docs/screenshot.png"
