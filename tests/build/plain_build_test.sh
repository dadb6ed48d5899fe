#!/usr/bin/env bash
# What a user's machine needs to build and start Pictrim is only what ./run
# installs. Configured without the tests, as ./run and the package build
# are, CMake finds no test library (GoogleTest, Qt's QML engine) and defines
# no target of the tests or benchmarks, and no rule of the build touches
# their folders, so none of the tools that make and check the test files
# (ImageMagick, cwebp, tiffcp, heif-enc, djpeg, cjpeg) is needed; they are
# shadowed here by stand-ins that record any call. ./run without a display
# says so before it installs or builds anything.
set -euo pipefail

SOURCE=$(realpath "$(dirname "$0")/../..")
WORK=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# --- ./run without a display ---------------------------------------------------
# Stand-ins record whether ./run went on to install or build.
mkdir "$WORK/stubs"
for program in cmake apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$program" "$WORK/started" >"$WORK/stubs/$program"
    chmod +x "$WORK/stubs/$program"
done
set +e
said=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$WORK/stubs:$PATH" "$SOURCE/run" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "./run without a display ended with $status, not 1"
grep -q "no display" <<<"$said" || fail "./run without a display said: $said"
[ ! -e "$WORK/started" ] || fail "./run without a display started: $(cat "$WORK/started")"

# --- the build without the tests -------------------------------------------------
# The test tools are shadowed by stand-ins that record any call and fail.
mkdir "$WORK/hidden"
for tool in convert magick identify compare cwebp dwebp tiffcp tiffset heif-enc cjxl djxl djpeg cjpeg xvfb-run; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 127\n' "$tool" "$WORK/tools-called" >"$WORK/hidden/$tool"
    chmod +x "$WORK/hidden/$tool"
done
export PATH="$WORK/hidden:$PATH"

BUILD=$WORK/build
cmake -S "$SOURCE" -B "$BUILD" -G "Unix Makefiles" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Qml=ON >"$WORK/configure.log" 2>&1 ||
    { cat "$WORK/configure.log"; fail "configuring without the tests failed"; }

targets=$(make -C "$BUILD" help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
for program in pictrim pictrim-cut; do
    grep -qx "$program" <<<"$targets" || fail "the build without the tests makes no $program"
done
test_targets=(picture_tests ui_tests fault_tests format_files)
for source in "$SOURCE"/bench/*.cpp; do
    test_targets+=("$(basename "$source" .cpp)")
done
for target in "${test_targets[@]}"; do
    ! grep -qx "$target" <<<"$targets" || fail "the build without the tests defines $target"
done

# What the build runs: no rule compiles or calls anything of the tests' folders.
! grep -l -E "$SOURCE/(tests|bench)/" "$BUILD"/CMakeFiles/*.dir/build.make >"$WORK/test-rules" ||
    fail "the build without the tests has rules for them: $(cat "$WORK/test-rules")"
[ ! -e "$WORK/tools-called" ] || fail "the tests' tools were called: $(cat "$WORK/tools-called")"
echo "PASS"
