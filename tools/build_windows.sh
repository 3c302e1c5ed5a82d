#!/usr/bin/env bash
# Cross-builds the editor and its tests for 64-bit Windows with Debian's
# mingw-w64, and packs dist/gorvane-editor-windows-x86_64.zip.
#
# Allegro 5.2.8 is built once, static, into .cache/ and reused. Its source is
# taken, in this order, from $ALLEGRO_SOURCE_ARCHIVE, from
# ../shared/deps/allegro-5.2.8.0-trimmed.tar.xz beside this clone (checked
# against its SHA-256), or from Allegro's public repository at tag 5.2.8.0.
#
# Usage: tools/build_windows.sh [--no-tests]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${GORVANE_JOBS:-6}
build_tests=ON
[ "${1:-}" = "--no-tests" ] && build_tests=OFF

allegro_version=5.2.8.0
allegro_archive_sha256=0343b1561b78d8620f0615a2c09ad53e397c4bc0a1e515ed400ba27348623aa6
allegro_repository=https://github.com/liballeg/allegro5.git
triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=$root/.cache
allegro_prefix=$cache/allegro-$allegro_version-$triple
build=$root/build-windows
package=$root/dist/gorvane-editor-windows-x86_64.zip

tools/install_packages.sh cmake make zip unzip git xz-utils googletest \
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix >&2

say() { echo "build_windows: $*" >&2; }

# Unpacks Allegro's source into $1, from the first of the three places that
# has it.
fetch_allegro_source() {
    local into=$1 archive="" shared_archive
    shared_archive=$(cd "$root/.." && pwd)/shared/deps/allegro-$allegro_version-trimmed.tar.xz
    if [ -n "${ALLEGRO_SOURCE_ARCHIVE:-}" ]; then
        archive=$ALLEGRO_SOURCE_ARCHIVE
        [ -f "$archive" ] || { say "error: ALLEGRO_SOURCE_ARCHIVE=$archive is no file"; return 1; }
    elif [ -f "$shared_archive" ]; then
        archive=$shared_archive
        local sum
        sum=$(sha256sum "$archive" | cut -d' ' -f1)
        if [ "$sum" != "$allegro_archive_sha256" ]; then
            say "error: $archive has SHA-256 $sum, expected $allegro_archive_sha256"
            return 1
        fi
    fi
    mkdir -p "$into"
    if [ -n "$archive" ]; then
        say "Allegro source from $archive"
        tar -xf "$archive" -C "$into" --strip-components=1
    else
        say "Allegro source from $allegro_repository, tag $allegro_version"
        git clone --quiet --depth 1 --branch "$allegro_version" "$allegro_repository" "$into"
    fi
    [ -f "$into/CMakeLists.txt" ] || { say "error: no Allegro source in what was fetched"; return 1; }
}

# Static libraries of the core and the three add-ons the editor uses, images
# read by the system's own loader (no libpng to carry), runtime linked in.
build_allegro() {
    local work=$cache/allegro-build
    rm -rf "$work" "$allegro_prefix"
    fetch_allegro_source "$work/source"
    say "building Allegro $allegro_version for $triple"
    cmake -S "$work/source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$allegro_prefix" \
        -DSHARED=OFF -DWANT_STATIC_RUNTIME=ON -DWANT_NATIVE_IMAGE_LOADER=ON \
        -DWANT_IMAGE=ON -DWANT_PRIMITIVES=ON -DWANT_NATIVE_DIALOG=ON \
        -DWANT_IMAGE_PNG=OFF -DWANT_IMAGE_JPG=OFF -DWANT_IMAGE_WEBP=OFF \
        -DWANT_IMAGE_FREEIMAGE=OFF -DWANT_AUDIO=OFF -DWANT_TTF=OFF -DWANT_FONT=OFF \
        -DWANT_COLOR=OFF -DWANT_MEMFILE=OFF -DWANT_PHYSFS=OFF -DWANT_VIDEO=OFF \
        -DWANT_EXAMPLES=OFF -DWANT_DEMO=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF \
        >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; return 1; }
    cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 &&
        cmake --install "$work/build" >>"$work/build.log" 2>&1 ||
        { tail -n 40 "$work/build.log" >&2; rm -rf "$allegro_prefix"; return 1; }
    # Only a complete installation is marked as one.
    echo "$allegro_version" >"$allegro_prefix/.complete"
    rm -rf "$work"
}

if [ -f "$allegro_prefix/.complete" ]; then
    say "Allegro $allegro_version for $triple from $allegro_prefix"
else
    build_allegro
fi

say "building the editor into $build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$allegro_prefix" -DGORVANE_WERROR=ON \
    -DGORVANE_BUILD_TESTS="$build_tests" -DGORVANE_BUILD_BENCH=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tools/wine_run.sh" >/dev/null
cmake --build "$build" -j"$jobs" >&2

# The zip: the one program, its data and how to run it. Nothing else to carry.
staging=$build/package/gorvane-editor
rm -rf "$build/package"
mkdir -p "$staging/levels" "$(dirname "$package")"
cp "$build/gorvane-editor.exe" "$staging/"
cp -r sprites "$staging/"
# The sample in the form the Windows editor writes (CR LF), so that its
# first save finds its own form and keeps no NAME~ copy of it.
sed 's/\r*$/\r/' levels/sample.lvl >"$staging/levels/sample.lvl"
sed 's/\r*$/\r/' tools/windows_readme.txt >"$staging/README.txt"
rm -f "$package"
(cd "$build/package" && zip -q -r -X "$package" gorvane-editor)
say "packed $package"
