#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a user's
# machine would meet it: lintian, the desktop entry, the AppStream metainfo
# and the manual pages through their validators, the dependencies against
# this machine's packages, then the programs extracted from the package run:
# pictrim-cut on a test picture, pictrim on the display (an Xvfb) until its
# window shows.
#   xvfb-run -a tools/check-package.sh BUILD_DIR
# KEEP_WORK=1 keeps its temporary folder (the package, the extracted root).
set -euo pipefail

BUILD=$(realpath "${1:?usage: $0 BUILD_DIR}")
WORK=$(mktemp -d)
APP_PID=""

# Lintian warnings the package is known to draw, each explained in the
# README (none today); any other warning fails the check.
accepted_warnings=()

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

end_process() {
    if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
        kill "$1"
        wait "$1" 2>/dev/null || true
    fi
}

cleanup() {
    end_process "$APP_PID"
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

field() {
    dpkg-deb --field "$DEB" "$1"
}

# --- build ---------------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $BUILD/CMakeCache.txt"
(cd "$BUILD" && cpack -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
DEB=$WORK/out/pictrim_${version}_$(dpkg --print-architecture).deb
[ -f "$DEB" ] || fail "cpack made $(ls "$WORK/out"), not $(basename "$DEB")"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), not $version"

# --- dependencies --------------------------------------------------------------
depends=$(field Depends)
echo "Depends: $depends"
for package in libc6 libjpeg62-turbo libqt6widgets6 libglib2.0-0 \
               qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho \
               xdg-utils gsettings-desktop-schemas; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done
printf 'Source: pictrim\n\nPackage: pictrim\nArchitecture: any\n' >"$WORK/control"
dpkg-checkbuilddeps -I -d "$depends" "$WORK/control" || fail "this machine cannot satisfy the package's Depends"

# --- lintian -------------------------------------------------------------------
lintian --display-info --tag-display-limit 0 "$DEB" >"$WORK/lintian.log" 2>&1 || true
cat "$WORK/lintian.log"
if grep -q '^E: ' "$WORK/lintian.log"; then
    fail "lintian reports errors"
fi
# The programs are built with Debian's hardening flags (fortify, stack
# protector, bindnow); lintian tells of a missing one only as information.
if grep -q '^I: [^:]*: hardening-' "$WORK/lintian.log"; then
    fail "lintian finds the programs built without a hardening flag"
fi
while read -r tag; do
    [[ " ${accepted_warnings[*]} " == *" $tag "* ]] || fail "lintian warning $tag is not among the accepted ones"
done < <(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' "$WORK/lintian.log")

# --- the files, through their validators --------------------------------------
ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT"
for file in usr/bin/pictrim usr/bin/pictrim-cut \
            usr/share/pictrim/help/howto.txt usr/share/pictrim/help/readme.txt \
            usr/share/pictrim/help/howto-en.txt usr/share/pictrim/help/readme-en.txt \
            usr/share/applications/example.pictrim.Pictrim.desktop \
            usr/share/metainfo/example.pictrim.Pictrim.metainfo.xml \
            usr/share/man/man1/pictrim.1.gz usr/share/man/man1/pictrim-cut.1.gz \
            usr/share/doc/pictrim/copyright; do
    [ -f "$ROOT/$file" ] || fail "the package lacks /$file"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/pictrim.png
    [ -f "$icon" ] || fail "the package lacks the ${size}x${size} icon"
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(identify -format '%m %wx%h' "$icon")"
done
# The scalable icon is the same picture as the pixel ones.
svg=$ROOT/usr/share/icons/hicolor/scalable/apps/pictrim.svg
[ -f "$svg" ] || fail "the package lacks the scalable icon"
rsvg-convert -w 32 -h 32 "$svg" -o "$WORK/icon32.png" || fail "the scalable icon does not render"
[ "$(compare -metric AE "$WORK/icon32.png" "$ROOT/usr/share/icons/hicolor/32x32/apps/pictrim.png" null: 2>&1)" = 0 ] ||
    fail "the scalable icon drawn at 32x32 differs from the 32x32 icon"
desktop-file-validate "$ROOT/usr/share/applications/example.pictrim.Pictrim.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/example.pictrim.Pictrim.metainfo.xml" ||
    fail "appstreamcli validate"
for page in pictrim pictrim-cut; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$ROOT/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page.1: $warnings"
    LC_ALL=C.UTF-8 man -l "$ROOT/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "Pictrim $version" ||
        fail "$page.1 does not name version $version"
done

# --- the extracted programs run ------------------------------------------------
for program in pictrim pictrim-cut; do
    said=$("$ROOT/usr/bin/$program" --version)
    [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
done

# A JPEG of our own, 227 x 149: ImageMagick's plasma, always the same.
picture=$WORK/picture.jpg
convert -seed 7 -size 227x149 plasma:steelblue-darkgreen ppm:- | cjpeg -quality 90 >"$picture"
"$ROOT/usr/bin/pictrim-cut" --area 64x48 --move 5,-3 "$picture" "$WORK/packaged.bmp"
"$BUILD/pictrim-cut" --area 64x48 --move 5,-3 "$picture" "$WORK/built.bmp"
[ "$(identify -format '%wx%h' "$WORK/packaged.bmp")" = "64x48" ] || fail "the packaged pictrim-cut wrote no 64x48 picture"
cmp "$WORK/packaged.bmp" "$WORK/built.bmp" || fail "the packaged pictrim-cut cut other pixels than the built one"

mkdir -m 700 "$WORK/runtime"
XDG_RUNTIME_DIR=$WORK/runtime "$ROOT/usr/bin/pictrim" &
APP_PID=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Pictrim$' >/dev/null ||
    fail "the packaged pictrim showed no window"
kill -0 "$APP_PID" || fail "the packaged pictrim ended"
echo "PASS: $(basename "$DEB")"
