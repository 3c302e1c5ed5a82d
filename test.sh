#!/usr/bin/env bash
# Builds the editor and runs every test: the sanitizer build, the level reader
# fuzzer, the strict POSIX build and the stub port, the Windows build under
# Wine, the redraw tests under a window manager, the Wayland tests under sway,
# then the full suite, whose tests that need a window run under an X server
# this script starts and stops itself.
# Exits non-zero on any failure. GORVANE_SKIP_WINDOWS=1 leaves out the
# Windows stage (which installs mingw-w64 and Wine, about 2.5 GB).
#   ./test.sh                       every stage, in order
#   ./test.sh --stage NAME ...      only the stages named (each --stage once)
#   ./test.sh --list                the stages' names
# One stage alone is how one change (a fault planted to see a test catch it)
# is checked against that stage quickly.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"
# GORVANE_JOBS (every core by default) bounds the builds' and the test
# runners' parallel jobs, on a machine others share.
jobs=${GORVANE_JOBS:-$(nproc)}

all_stages=(sanitizers fuzz strict-posix windows window-manager compositor wayland suite)
chosen=()
while [ $# -gt 0 ]; do
    case $1 in
    --stage)
        [ $# -ge 2 ] || { echo "error: --stage needs a name: ${all_stages[*]}" >&2; exit 2; }
        if [[ " ${all_stages[*]} " != *" $2 "* ]]; then
            echo "error: no stage \"$2\"; the stages: ${all_stages[*]}" >&2
            exit 2
        fi
        chosen+=("$2")
        shift 2
        ;;
    --list)
        printf '%s\n' "${all_stages[@]}"
        exit 0
        ;;
    *)
        echo "usage: $0 [--stage NAME]... [--list]; the stages: ${all_stages[*]}" >&2
        exit 2
        ;;
    esac
done
# Without --stage every stage runs; the Windows one unless left out.
if [ ${#chosen[@]} -eq 0 ]; then
    chosen=("${all_stages[@]}")
    if [ "${GORVANE_SKIP_WINDOWS:-0}" = 1 ]; then
        echo "GORVANE_SKIP_WINDOWS=1: the Windows build and its tests are left out"
        chosen=()
        for stage in "${all_stages[@]}"; do
            [ "$stage" = windows ] || chosen+=("$stage")
        done
    fi
fi
runs() { [[ " ${chosen[*]} " == *" $1 "* ]]; }

tools/install_packages.sh cmake make g++ pkg-config \
    liballegro5-dev liballegro-image5-dev liballegro-dialog5-dev \
    googletest libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev \
    xvfb xdotool xauth x11-utils openbox xcompmgr util-linux clang libclang-rt-14-dev \
    dosfstools fusefat bindfs acl attr strace dpkg-dev desktop-file-utils shared-mime-info || exit 1

failed=()
note_failure() { failed+=("$1"); echo "*** FAILED: $1" >&2; }

# ctest with the given arguments, its output in a log of its own: only the
# summary shown, named, unless it fails, when all of it is.
logged_tests() {  # NAME FAILURE ctest's arguments...
    local name=$1 failure=$2 log
    shift 2
    log="$scratch/${name// /-}.log"
    if ctest "$@" >"$log" 2>&1; then
        grep -E 'tests passed|tests failed' "$log" | sed "s/^/$name: /"
    else
        cat "$log"
        note_failure "$failure"
    fi
}

# An X server of our own, for the window, the keyboard and the pixels.
scratch=$(mktemp -d)
# Some tests run the editor as an unprivileged user, and sway runs as nobody:
# they must be able to read what a stage puts here (the sanitizers' leak
# suppressions, the sway session's folder) wherever this clone lives.
chmod 755 "$scratch"
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && stop_wine
    [ -n "${windows_xvfb_pid:-}" ] && kill "$windows_xvfb_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
. tools/xvfb.sh
. tools/wine.sh
start_xvfb "$scratch" || exit 1
echo "X server on $DISPLAY"

# Address and undefined-behaviour sanitizers over every test. Leaks that the
# graphics stack keeps until exit are suppressed by library name only.
# The software GL driver is unloaded before the leak check runs, which would
# leave its leaks without a library name; loading it up front keeps it in.
sanitizers_stage() {
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:verify_asan_link_order=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    install -m 644 tests/support/lsan.supp "$scratch/lsan.supp"
    export LSAN_OPTIONS="suppressions=$scratch/lsan.supp:print_suppressions=0"
    gl_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1)
    sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    if cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGORVANE_WERROR=ON \
            -DGORVANE_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null &&
        cmake --build build-asan -j"$jobs" >/dev/null; then
        LD_PRELOAD="$gl_driver" logged_tests sanitizers "tests under sanitizers" \
            --test-dir build-asan -j"$jobs" --timeout 300 --output-on-failure
    else
        note_failure "sanitizer build"
    fi
    unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
}

# The level reader fed arbitrary bytes for a minute (FUZZ_SECONDS), from
# its corpus on.
fuzz_stage() {
    if command -v clang++ >/dev/null; then
        if cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ \
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGORVANE_BUILD_TESTS=OFF \
                -DGORVANE_BUILD_BENCH=OFF -DGORVANE_BUILD_FUZZ=ON -DGORVANE_WERROR=ON >/dev/null &&
            cmake --build build-fuzz --target level_reader_fuzz -j"$jobs" >/dev/null; then
            # An input that breaks the reader is kept in
            # build-fuzz/artifacts/, which the log names; never in the
            # source tree.
            mkdir -p "$scratch/corpus" build-fuzz/artifacts
            build-fuzz/fuzz/level_reader_fuzz -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 \
                -artifact_prefix=build-fuzz/artifacts/ \
                -print_final_stats=1 "$scratch/corpus" fuzz/corpus 2>"$scratch/fuzz.log" ||
                { cat "$scratch/fuzz.log" >&2; note_failure "level reader fuzzing"; }
            grep -E '^(stat::number_of_executed_units|Done)' "$scratch/fuzz.log"
        else
            note_failure "fuzzer build"
        fi
    else
        echo "clang++ not found: level reader fuzzing not run"
    fi
}

# The platform layer without Linux's own parts (GORVANE_STRICT_POSIX): the
# portable POSIX fallbacks, compiled without glibc's extensions, under the
# save's unit tests; and the stub port's platform library, which must compile
# with nothing behind it. What a port to another system would start from.
strict_posix_stage() {
    if cmake -S . -B build-strict -DGORVANE_STRICT_POSIX=ON -DGORVANE_WERROR=ON \
            -DGORVANE_BUILD_BENCH=OFF >/dev/null &&
        cmake --build build-strict --target unit_tests exhaustion_tests level_reader_corpus -j"$jobs" \
            >/dev/null; then
        logged_tests "strict POSIX" "unit tests of the strict POSIX build" \
            --test-dir build-strict -L '^unit$' -j"$jobs" --timeout 300 --output-on-failure
    else
        note_failure "strict POSIX build"
    fi
    if cmake -S . -B build-stub -DGORVANE_PLATFORM=stub -DGORVANE_WERROR=ON >/dev/null &&
        cmake --build build-stub -j"$jobs" >/dev/null; then
        echo "stub port: its platform library compiles"
    else
        note_failure "stub port's platform library"
    fi
}

# The Windows build, cross-compiled, its tests run under Wine in a fresh
# prefix: the unit and view tests inside Wine, then the end-to-end tests,
# which drive the Windows editor from outside as they drive the Linux one and
# compare its window with the Linux editor's. They get an X server of their
# own, so that nothing Wine leaves on one (a key still held by a failed test)
# reaches the Linux suite.
windows_stage() {
    tools/install_packages.sh wine wine64 || { note_failure "Wine installation"; return; }
    if ! tools/build_windows.sh >"$scratch/windows-build.log" 2>&1; then
        tail -n 60 "$scratch/windows-build.log" >&2
        note_failure "Windows build"
        return
    fi
    mkdir -p "$scratch/windows-x"
    # A screen large enough for the window at 200 % (1536 x 1344), which
    # must be all on screen for its pixels to be read back.
    start_xvfb "$scratch/windows-x" 1920x1440x24 || { note_failure "X server for Wine"; return; }
    windows_xvfb_pid=$xvfb_pid
    xvfb_pid=$linux_xvfb_pid
    echo "X server for the Windows tests on $DISPLAY"
    start_wine "$scratch" || { note_failure "Wine prefix"; return; }
    ctest --test-dir build-windows --timeout 300 --output-on-failure ||
        note_failure "Windows tests under Wine"
    if cmake -S . -B build -DGORVANE_WERROR=ON \
            -DGORVANE_WINDOWS_EDITOR="$root/build-windows/gorvane-editor.exe" >/dev/null &&
        cmake --build build --target editor_wine_tests wine_fault_tests -j"$jobs" >/dev/null; then
        # Under Wine a Windows program now and then fails to start at all
        # (the address Wine maps its shared user data at already taken,
        # docs/windows.md): such a test gets a second try, and its first
        # failure stays in the log. Twice is a failure.
        ctest --test-dir build -L wine --timeout 300 --output-on-failure --repeat until-pass:2 ||
            note_failure "Windows editor under Wine"
    else
        note_failure "build of the tests of the Windows editor"
    fi
    stop_wine
}
# Then back on the Linux suite's X server.
windows_stage_on_its_own_server() {
    linux_display=$DISPLAY
    linux_xvfb_pid=$xvfb_pid
    windows_stage
    xvfb_pid=$linux_xvfb_pid
    [ -n "${windows_xvfb_pid:-}" ] && kill "$windows_xvfb_pid" 2>/dev/null
    export DISPLAY=$linux_display
}

# The editor draws only what changed, so its window must get its picture back
# whatever happens to it, under a window manager too, and with a compositor:
# the redraw tests again, each time on an X server of their own.
# A check waits until the window manager (and the compositor) are really
# there, or fails; then none of the redraw tests may be skipped.
redraw_tests='Editor/Disturbed.*:EditorRedraw.LeftAlone*'
under_window_manager() (
    local with=$1 folder="$scratch/wm-${1// /-}"
    mkdir -p "$folder"
    start_xvfb "$folder" || exit 1
    XDG_CONFIG_HOME="$folder" XDG_CACHE_HOME="$folder" openbox >"$folder/openbox.log" 2>&1 &
    local manager_pid=$! compositor_pid=
    trap 'kill $manager_pid $compositor_pid $xvfb_pid 2>/dev/null; wait' EXIT
    export GORVANE_TEST_DESKTOP="window manager"
    if [ "$with" = "with a compositor" ]; then
        xcompmgr >"$folder/xcompmgr.log" 2>&1 &
        compositor_pid=$!
        GORVANE_TEST_DESKTOP=compositor
    fi
    if build/tests/editor_tests --gtest_filter='RedrawDesktop.*' >"$folder/check.log" 2>&1 &&
        build/tests/editor_tests --gtest_filter="$redraw_tests" >"$folder/tests.log" 2>&1 &&
        ! grep -q '^\[  SKIPPED' "$folder/tests.log"; then
        grep -E '^\[  PASSED' "$folder/tests.log" | sed "s/^/under a window manager, $with: /"
    else
        cat "$folder/check.log" "$folder/tests.log" 2>/dev/null
        exit 1
    fi
)

# The editor on a Wayland desktop runs through Xwayland: the end-to-end tests
# labelled wayland in a headless sway session of their own (tools/sway.sh:
# its own network and mount namespace, so its X display meets no other),
# then each test that ends the session in a fresh session. The tests run as
# root and sway as nobody, who lets root onto its display. With a Wayland
# display named, GTK would show the message boxes as Wayland windows, which
# the X helpers can't answer: GDK_BACKEND=x11 keeps them on X (one test lets
# GTK choose). A check that sway and Xwayland are really there is one of the
# tests, and none of them may be skipped.
under_sway() (
    if [ "$(id -u)" -ne 0 ]; then
        echo "not root: the tests under Wayland are left out (their namespaces need root)"
        exit 0
    fi
    tools/install_packages.sh sway xwayland grim x11-xserver-utils || exit 1
    local folder="$scratch/sway" name number=0
    mkdir -p "$folder"
    export GORVANE_TEST_DESKTOP=sway GDK_BACKEND=x11
    in_session() {  # FOLDER ctest's arguments...
        local log="$1.log"
        if tools/sway.sh "$@" >"$log" 2>&1 && ! grep -qE '\*\*\*Skipped|\(Skipped\)' "$log"; then
            grep -E 'tests passed' "$log" | sed "s/^/under sway (Wayland): /"
        else
            cat "$log"
            return 1
        fi
    }
    in_session "$folder/session" ctest --test-dir build -L '^wayland$' --timeout 300 \
        --output-on-failure || exit 1
    for name in $(ctest --test-dir build -N -L '^wayland_session_end$' |
        sed -n 's/^ *Test *#[0-9]*: //p'); do
        number=$((number + 1))
        in_session "$folder/end-$number" ctest --test-dir build -R "^$name\$" --timeout 300 \
            --output-on-failure || exit 1
    done
    [ "$number" -gt 0 ] || { echo "no test ends the Wayland session" >&2; exit 1; }
)

# The normal build, made once for the stages that use it.
normal_build=
build_normal() {
    if [ -z "$normal_build" ]; then
        normal_build=failed
        cmake -S . -B build -DGORVANE_WERROR=ON >/dev/null &&
            cmake --build build -j"$jobs" >/dev/null && normal_build=ok
        [ "$normal_build" = ok ] || note_failure "build"
    fi
    [ "$normal_build" = ok ]
}

runs sanitizers && sanitizers_stage
runs fuzz && fuzz_stage
runs strict-posix && strict_posix_stage
runs windows && windows_stage_on_its_own_server
if runs window-manager && build_normal; then
    under_window_manager "alone" || note_failure "redraw tests under a window manager"
fi
if runs compositor && build_normal; then
    under_window_manager "with a compositor" || note_failure "redraw tests with a compositor"
fi
if runs wayland && build_normal; then
    under_sway || note_failure "tests under Wayland (sway with Xwayland)"
fi
# The whole suite on the normal build, last, so that its summary ends the run.
if runs suite && build_normal; then
    [ ${#failed[@]} -gt 0 ] && echo "*** earlier stages failed: ${failed[*]}" >&2
    ctest --test-dir build -j"$jobs" -LE wine --timeout 300 --output-on-failure ||
        note_failure "tests"
fi
[ ${#failed[@]} -eq 0 ]
