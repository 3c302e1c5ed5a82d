#!/usr/bin/env bash
# The editor as `cmake --install` lays it out and as its Debian package
# (CPack) carries it: the same files, a launcher desktop-file-validate
# accepts, a file type for levels that shared-mime-info takes, icons of the
# sizes their folders name; the package installed into a root folder of its
# own and removed again leaves nothing behind. Never the system's.
# Usage: package_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# Every file, under the prefix.
expected="bin/gorvane-editor
share/applications/gorvane-editor.desktop
share/gorvane-editor/levels/sample.lvl
share/gorvane-editor/sprites/characters/dragon.png
share/gorvane-editor/sprites/characters/goblin.png
share/gorvane-editor/sprites/characters/griffin.png
share/gorvane-editor/sprites/characters/hydra.png
share/gorvane-editor/sprites/items/cards.png
share/gorvane-editor/sprites/items/rare_card.png
share/gorvane-editor/sprites/level_art.png
share/icons/hicolor/128x128/apps/gorvane-editor.png
share/icons/hicolor/16x16/apps/gorvane-editor.png
share/icons/hicolor/256x256/apps/gorvane-editor.png
share/icons/hicolor/32x32/apps/gorvane-editor.png
share/icons/hicolor/48x48/apps/gorvane-editor.png
share/icons/hicolor/64x64/apps/gorvane-editor.png
share/mime/packages/gorvane-editor.xml"
same_files() {  # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] && return 0
    diff <(echo "$2") <(echo "$3") >&2 || true
    fail "$1"
}

# The installed tree.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
same_files "the installed files" "$expected" \
    "$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[ -x "$prefix/bin/gorvane-editor" ] || fail "the program is not executable"
desktop-file-validate "$prefix/share/applications/gorvane-editor.desktop" ||
    fail "the launcher is not valid"
grep -qx 'Exec=gorvane-editor %f' "$prefix/share/applications/gorvane-editor.desktop" ||
    fail "the launcher does not open the file it is given"
grep -qx 'MimeType=application/x-gorvane-level;' "$prefix/share/applications/gorvane-editor.desktop" ||
    fail "the launcher does not open levels"
# The file type as the desktop's database makes it (searched in the prefix,
# so that it says nothing of other folders): *.lvl files are levels.
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" 2>"$scratch/mime.log" && ! [ -s "$scratch/mime.log" ] ||
    { cat "$scratch/mime.log" >&2; fail "shared-mime-info does not take the level file type"; }
grep -qx 'application/x-gorvane-level:\*\.lvl' "$prefix/share/mime/globs" ||
    fail "*.lvl is not a level to the desktop"
grep -qx 'application/x-gorvane-level text/plain' "$prefix/share/mime/subclasses" ||
    fail "a level is not text to the desktop"
# Each icon is the size its folder names.
for icon in "$prefix"/share/icons/hicolor/*/apps/gorvane-editor.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    # A PNG file's width and height: big-endian, after its signature and
    # the header chunk's length and type.
    [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is no PNG file"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
    shown=$((w1 << 24 | w2 << 16 | w3 << 8 | w4))x$((h1 << 24 | h2 << 16 | h3 << 8 | h4))
    [ "$shown" = "$size" ] || fail "$icon is $shown"
done

# The package: the same files under /usr, owned by root, no scripts of its own.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$scratch"/package/*.deb)
listing=$(dpkg-deb -c "$deb")
same_files "the package's files" "$expected" \
    "$(echo "$listing" | awk '$6 !~ /\/$/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)"
echo "$listing" | awk '$2 != "root/root" { exit 1 }' || fail "files not owned by root"
echo "$listing" | grep -q '^-rwxr-xr-x .* \./usr/bin/gorvane-editor$' ||
    fail "the program is not executable in the package"
[ "$(dpkg-deb -f "$deb" Package)" = gorvane-editor ] || fail "the package's name"
depends=$(dpkg-deb -f "$deb" Depends)
for library in liballegro5.2 liballegro-image5.2 liballegro-dialog5.2 libc6 libstdc++6 libx11-6; do
    [[ ", $depends," == *", $library"[\ ,]* ]] || fail "the package does not depend on $library: $depends"
done
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -vxE '\./|\./control|\./md5sums' || true)
[ -z "$scripts" ] || fail "the package has scripts: $scripts"

# Installed into a root folder of its own and removed again: nothing left.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --force-not-root --force-depends)
"${dpkg[@]}" -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i"; }
same_files "the files the package installed" "$expected" \
    "$(cd "$root/usr" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
"${dpkg[@]}" --purge gorvane-editor >"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log" >&2; fail "dpkg --purge"; }
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)
[ -z "$left" ] || fail "left after removal: $left"
echo "the installed tree and the package: as expected"
