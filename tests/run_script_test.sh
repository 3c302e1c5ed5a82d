#!/usr/bin/env bash
# ./run.sh passes the editor's options through: --help prints the usage and
# writes nothing, and -- -x.lvl opens a level named -x.lvl in the folder it
# was run from (saved there when the editor is asked to quit).
#   run_script_test.sh REPOSITORY
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

usage=$(mktemp)
trap 'rm -rf "$work" "$usage"' EXIT
timeout 120 "$root/run.sh" --help >"$usage" || { echo "--help did not end with status 0"; exit 1; }
grep -q '^Usage: gorvane-editor \[LEVEL\]' "$usage" || { echo "no usage from --help"; exit 1; }
[ -z "$(ls -A)" ] || { echo "--help wrote: $(ls -A)"; exit 1; }

"$root/run.sh" -- -x.lvl >/dev/null &
editor=$!
if ! timeout 60 xdotool search --sync --onlyvisible --pid "$editor" >/dev/null; then
    kill "$editor" 2>/dev/null
    echo "no editor window for -- -x.lvl"
    exit 1
fi
kill -TERM "$editor"
status=0
wait "$editor" || status=$?
[ "$status" -eq 0 ] || { echo "the editor ended with status $status"; exit 1; }
[ -f "$work/-x.lvl" ] || { echo "no -x.lvl in the folder run.sh was run from: $(ls -A)"; exit 1; }
[ "$(wc -l <"$work/-x.lvl")" -eq 14 ] || { echo "-x.lvl holds no level"; exit 1; }
echo "run.sh passes --help and -- LEVEL through"
