#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the programs with their tests once more without them
# (Release), and runs every test. Every build stops at any compiler warning. Ends with one line
# that says what passed (the tests, the skipped ones and why, the fuzz runs) or what failed, and
# exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# A step that stops the command (a failed build) is named on the last line too.
step="installing the packages"
trap 'status=$?; [ "$status" -eq 0 ] || [ -z "$step" ] || echo "test.sh: FAILED while $step (exit status $status)"' EXIT

bash scripts/setup.sh

# The programs as run.sh builds them, with the tests, which the optimiser warns about otherwise
# than in the Debug build: a warning there fails the test command too. Its reader is the one
# the address-space-limit test runs, as a sanitized reader cannot run under it.
step="building the Release programs and tests"
plain=build/test-release
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=ON -DQUILLORA_WERROR=ON >/dev/null
cmake --build "$plain" -j"$(nproc)"
export QUILLORA_PLAIN_READER="$PWD/$plain/out/pocketpc/Quillora.exe"

step="building the sanitized programs and tests"
build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_SANITIZE=ON -DQUILLORA_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# The tests and the fuzz runs each give their verdict; both run whatever the other's.
step=""
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
results="$PWD/$build/ctest-results.xml"
rm -f "$results"
ctest_status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 --output-junit "$results" || ctest_status=$?
tests_ok=1
tests_line=$(bash scripts/ctest-verdict.sh "$results") || tests_ok=0
# CTest writes a test it could not start (no executable, a failed fixture) as not run, as it
# does a skip; its own status still counts it as failed.
if [ "$ctest_status" -ne 0 ] && [ "$tests_ok" -eq 1 ]; then
  tests_ok=0
  tests_line="$tests_line, but CTest ended with status $ctest_status (a test not run that is no skip)"
fi

fuzz_ok=1
fuzz_out="$PWD/build/fuzz.out"
mkdir -p build
bash scripts/fuzz.sh 2>&1 | tee "$fuzz_out" || fuzz_ok=0
fuzz_line=$(tail -n 1 "$fuzz_out")
case "$fuzz_line" in
  fuzz:*) ;;
  *) fuzz_ok=0; fuzz_line="fuzz: the fuzz step stopped before its verdict (see $fuzz_out)" ;;
esac

if [ "$tests_ok" -eq 1 ] && [ "$fuzz_ok" -eq 1 ]; then
  echo "test.sh: all passed; $tests_line; $fuzz_line"
else
  echo "test.sh: FAILED; $tests_line; $fuzz_line"
  exit 1
fi
