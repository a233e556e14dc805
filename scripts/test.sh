#!/usr/bin/env bash
# Sets up and builds Tarvelin, then runs every test headless on Qt's
# offscreen platform, in four parts:
#   1. the suite of the normal build (build/);
#   2. the Debian package built from it, checked by lintian, appstreamcli and
#      desktop-file-validate (scripts/package.sh);
#   3. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/), where any sanitizer report fails its test;
#   4. a short run of each libFuzzer target, built with clang (build-fuzz/).
# Each test part ends with ctest's summary, the fuzzers' last; the first part
# that fails ends the run with a non-zero status. Every build it makes turns
# warnings into errors (TARVELIN_WERROR), as every other script does.
# Longer fuzzing: scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

bash scripts/package.sh

# Sanitizer reports end the process whatever these say; they add checks that
# are off by default. Leaks are checked too: what Qt and fontconfig still hold
# at exit is reachable from their globals, so there is no noise to suppress.
# strict_string_checks stays off: libxkbcommon-x11 rightly gives strndup
# buffers without a final NUL, which that check reports.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_SANITIZE=ON \
    -DTARVELIN_BENCH=OFF -DTARVELIN_WERROR=ON
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 300

# The fuzzers' smoke run: the long run's command, for 20 seconds each.
bash scripts/fuzz.sh 20
