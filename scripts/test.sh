#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the programs once more without them (Release), and runs
# every test. Both builds stop at any compiler warning. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# The programs as run.sh builds them: a warning there fails the test command too. Its reader
# is the one the address-space-limit test runs, as a sanitized reader cannot run under it.
plain=build/test-release
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=OFF -DQUILLORA_WERROR=ON >/dev/null
cmake --build "$plain" -j"$(nproc)"
export QUILLORA_PLAIN_READER="$PWD/$plain/out/pocketpc/Quillora.exe"

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_SANITIZE=ON -DQUILLORA_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300

if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
