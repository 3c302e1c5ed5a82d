# Sourced by the scripts that need an X server of their own:
#   start_xvfb SCRATCH_FOLDER [SCREEN]
# starts Xvfb on a free display, exports DISPLAY and sets xvfb_pid; the
# caller stops it with: kill "$xvfb_pid".
start_xvfb() {
    local scratch=$1 screen=${2:-1280x1024x24}
    # -ac: the tests also run the editor as an unprivileged user on it.
    # -noreset: by default the server resets each time its last client
    # leaves, and drops a connection that comes in meanwhile; every test
    # program connects anew as the one before it ends.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -ac -noreset \
        3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    if ! [ -s "$scratch/display" ]; then
        cat "$scratch/xvfb.log" >&2
        echo "error: Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$scratch/display")"
}
