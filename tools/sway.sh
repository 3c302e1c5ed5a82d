#!/usr/bin/env bash
# Runs a command inside a Wayland session of its own: sway, headless, with
# Xwayland, as most Linux desktops now run X programs.
#   tools/sway.sh FOLDER COMMAND [ARGUMENT...]
# FOLDER (made if missing) takes sway's configuration, runtime folder and
# log. The command runs with DISPLAY (Xwayland), WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and SWAYSOCK set as in such a session, and with
# GORVANE_SWAY_PID naming sway's process; it may end the session itself.
# Exits with the command's status, or 125 if the session didn't come up.
#
# The session lives in a network and mount namespace of its own, with a
# fresh /tmp/.X11-unix, so its X display can't meet any other X server's on
# this machine (X listens on abstract sockets too, which belong to the
# network namespace). Making them needs root. Sway refuses to run as root:
# it runs as the user nobody, with a runtime folder of its own, and lets
# root onto its X display, so that the command runs as root.
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 FOLDER COMMAND [ARGUMENT...]" >&2
    exit 2
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "error: $0 needs root, for the session's namespaces" >&2
    exit 125
fi
# A pid namespace too: whatever the session leaves running ends with it.
if [ -z "${GORVANE_SWAY_NAMESPACE:-}" ]; then
    GORVANE_SWAY_NAMESPACE=1 exec unshare --net --mount --pid --fork --mount-proc "$0" "$@"
fi
unset GORVANE_SWAY_NAMESPACE

folder=$(mkdir -p "$1" && cd "$1" && pwd) || exit 125
shift
session_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
as_session_user() { "${session_user[@]}" "$@"; }

fail() {
    echo "error: $1" >&2
    [ -f "$folder/sway.log" ] && tail -n 20 "$folder/sway.log" >&2
    exit 125
}

# The namespace's own X socket folder; anyone may make a socket there.
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777,size=1m gorvane-x11 /tmp/.X11-unix ||
    fail "no tmpfs for the X sockets"

runtime=$folder/runtime
rm -rf "$runtime"
mkdir -m 700 "$runtime" || fail "no runtime folder in $folder"
chown 65534:65534 "$runtime"
cat >"$folder/sway.conf" <<'EOF'
# Xwayland from the start, so that the X display is there before any client.
xwayland force
output HEADLESS-1 resolution 1600x1200
EOF
chmod 644 "$folder/sway.conf"
as_session_user test -r "$folder/sway.conf" ||
    fail "$folder is not readable by the user sway runs as"

# Nothing of the caller's desktop reaches sway: no X display to fall back to.
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${session_user[@]}" sway -c "$folder/sway.conf" >"$folder/sway.log" 2>&1 &
sway_pid=$!

stop_session() {
    if kill -0 "$sway_pid" 2>/dev/null; then
        kill -TERM "$sway_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$sway_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$sway_pid" 2>/dev/null
    fi
    wait "$sway_pid" 2>/dev/null
    # Sway keeps X's lock file in the machine's /tmp, outside the namespace;
    # one that a killed sway left (naming sway's process) is removed here.
    local lock=/tmp/.X${display_number:-none}-lock
    [ -f "$lock" ] && [ "$(tr -dc 0-9 <"$lock")" = "$sway_pid" ] && rm -f "$lock"
}
trap stop_session EXIT

export XDG_RUNTIME_DIR=$runtime GORVANE_SWAY_PID=$sway_pid
unset SWAYSOCK WAYLAND_DISPLAY DISPLAY
started=
for _ in $(seq 300); do
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended at start"
    SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
    x_socket=$(ls /tmp/.X11-unix 2>/dev/null | head -n1)
    if [ -n "$SWAYSOCK" ] && [ -n "$x_socket" ] &&
        swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1; then
        started=1
        break
    fi
    sleep 0.1
done
[ -n "$started" ] || fail "sway or Xwayland did not start"
display_number=${x_socket#X}
export SWAYSOCK DISPLAY=":$display_number"
WAYLAND_DISPLAY=$(cd "$runtime" && ls wayland-* | grep -v '\.lock$' | head -n1)
export WAYLAND_DISPLAY

# Xwayland takes clients of the session's user only; root is let in too.
as_session_user timeout 30 xhost +si:localuser:root >/dev/null ||
    fail "root was not let onto Xwayland's display"
# Sway's X window manager names its check window once it manages windows.
for _ in $(seq 300); do
    timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    fail "sway's X window manager never came up"

"$@"
status=$?
stop_session
trap - EXIT
exit "$status"
