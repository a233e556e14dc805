#!/usr/bin/env bash
# Fuzzes for longer than scripts/test.sh does: builds the fuzzers in
# build-fuzz/ and runs them side by side for the given number of seconds each
# (default: one hour). What they learn stays in build-fuzz/fuzz/<name>-corpus
# for the next run; an input that fails is left in build-fuzz/fuzz/<name>-crashes.
# Needs what scripts/setup.sh installs. Warnings are errors, as in every
# build the scripts make, so that this and scripts/test.sh share build-fuzz/.
#   bash scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_FUZZ=ON -DTARVELIN_TESTS=OFF -DTARVELIN_BENCH=OFF -DTARVELIN_FUZZ_SECONDS="$seconds" \
    -DTARVELIN_WERROR=ON
cmake --build build-fuzz --parallel "$(nproc)" \
    --target picture_fuzzer strtoint_fuzzer layout_file_fuzzer
ctest --test-dir build-fuzz --output-on-failure --parallel "$(nproc)" \
    --timeout $((seconds + 300))
