#!/usr/bin/env bash
# Configures build-sanitize: the program, the core's tests and the fuzz
# targets built by clang with AddressSanitizer and UndefinedBehaviorSanitizer.
# ./test and fuzz/run.sh share it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICTRIM_SANITIZE=ON -DPICTRIM_FUZZ=ON "$@"
