#!/usr/bin/env bash
# Configures the two sanitizer builds (AddressSanitizer and
# UndefinedBehaviorSanitizer) that ./test and fuzz/run.sh share:
# build-sanitize, the program, pictrim-cut and the core's tests, for the
# random user; build-fuzz, the core and the fuzz targets, built by clang
# for libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICTRIM_SANITIZE=ON -DPICTRIM_TESTS=ON "$@"
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICTRIM_SANITIZE=ON -DPICTRIM_FUZZ=ON -DPICTRIM_TESTS=ON "$@"
