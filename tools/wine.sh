# Sourced by the scripts that run Windows programs under Wine:
#   start_wine SCRATCH_FOLDER
# makes a fresh 64-bit Wine prefix in the folder and exports what the Wine
# programs need (the X server in $DISPLAY is used as it is). The caller
# stops the prefix's Wine server with: stop_wine.
wine_environment() {
    export WINEARCH=win64 WINEDEBUG=-all
    # No .NET or HTML engines to install, no menu entries to make.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

start_wine() {
    wine_environment
    export WINEPREFIX=$1/wine-prefix
    if ! wineboot --init >"$1/wineboot.log" 2>&1 || ! wineserver --wait; then
        cat "$1/wineboot.log" >&2
        echo "error: the Wine prefix could not be made" >&2
        return 1
    fi
}

stop_wine() {
    [ -n "${WINEPREFIX:-}" ] && wineserver --kill 2>/dev/null
    return 0
}
