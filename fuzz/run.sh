#!/usr/bin/env bash
# Builds every fuzz/fuzz_*.cpp with clang and libFuzzer against the core and
# runs each for the given number of seconds (default 60), seeded from testdata.
# A second argument runs only the targets whose name holds it (fuzz/run.sh 600 bmp).
# Crashes land in fuzz/out/<target>.crashes/. The seeds of the format readers
# are made by tests/formats/make_files.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
only=${2:-}
testdata=${PICTRIM_TESTDATA:-$(pwd)/../shared/testdata}
mkdir -p fuzz/out
core=(src/picture/*.cpp)
libraries=(-ljpeg $(pkg-config --libs libpng libtiff-4 libwebp libheif libexif) -lgif)
formats=fuzz/out/format-files
[[ -d $formats ]] || tests/formats/make_files.sh "$formats"
flags=(-std=c++20 -O1 -g -fno-sanitize-recover=all -Isrc $(pkg-config --cflags libpng libheif))
# The core is compiled once for all targets; an object is made again when
# its source or a header it includes (as its .d file lists them) is newer.
mkdir -p fuzz/out/core
outdated() {
  local object=$1 depends=${1%.o}.d prerequisite
  [[ -e $object && -e $depends ]] || return 0
  for prerequisite in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$depends"); do
    [[ $prerequisite -nt $object ]] && return 0
  done
  return 1
}
objects=()
for source in "${core[@]}"; do
  object=fuzz/out/core/$(basename "$source" .cpp).o
  if outdated "$object"; then
    clang++ "${flags[@]}" -fsanitize=fuzzer-no-link,address,undefined -MMD -MF "${object%.o}.d" -c "$source" \
      -o "$object"
  fi
  objects+=("$object")
done
for target in fuzz/fuzz_*.cpp; do
  name=$(basename "$target" .cpp)
  [[ -n $only && $name != *"$only"* ]] && continue
  binary=fuzz/out/$name
  clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined "$target" "${objects[@]}" "${libraries[@]}" -o "$binary"
  seeds=fuzz/corpus/$name
  mkdir -p "$seeds" "fuzz/out/$name.crashes"
  case "$name" in
    *bmp*) find "$testdata/bmpsuite" -name '*.bmp' -exec cp -n {} "$seeds/" \; ;;
    *jpeg*) find "$testdata/jpeg" -name '*.jpg' -exec cp -n {} "$seeds/" \; ;;
    *png*) cp -n "$formats"/*.png "$seeds/" ;;
    *webp*) cp -n "$formats"/*.webp "$seeds/" ;;
    *tiff*) cp -n "$formats"/*.tif "$seeds/" ;;
    *gif*) cp -n "$formats"/*.gif "$seeds/" ;;
    *heif*) cp -n "$formats"/*.heic "$seeds/" ;;
  esac
  echo "== $name for ${seconds}s"
  "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1280 -timeout=10 \
    -artifact_prefix="fuzz/out/$name.crashes/" "$seeds" 2>&1 | tail -5
done
