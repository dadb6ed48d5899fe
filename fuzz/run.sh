#!/usr/bin/env bash
# Runs each fuzz target for the given number of seconds (default 60), as
# built in build-fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), over its seeds and the inputs that once found
# a fault. A second argument runs only the targets whose name holds it
# (fuzz/run.sh 600 ops). What a run learns is kept in fuzz/corpus/<target>/,
# an input that finds a fault in fuzz/out/<target>-crash-*: keep each one in
# fuzz/regressions/<target>/ once its fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
only=${2:-}
tools/configure-sanitize.sh >/dev/null
targets=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  [[ -n $only && $name != *"$only"* ]] || targets+=("$name")
done
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"
mkdir -p fuzz/out
for name in "${targets[@]}"; do
  inputs=("fuzz/corpus/$name")
  mkdir -p "fuzz/corpus/$name"
  for kept in seeds regressions; do
    [ -d "fuzz/$kept/$name" ] && inputs+=("fuzz/$kept/$name")
  done
  echo "== $name for ${seconds}s"
  build-fuzz/"$name" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1280 -timeout=60 \
    -print_final_stats=1 -artifact_prefix="fuzz/out/$name-" "${inputs[@]}" 2>&1 |
    grep -E '^(Done|stat::number_of_executed_units|SUMMARY|invariant)|ERROR' || true
done
