#!/usr/bin/env bash
# Installs what is needed, builds the programs, and starts a reader (the Pocket PC build, or
# the one QUILLORA_BUILD names: pocketpc, smartphone, reduced) in a program folder of its own
# (build/release/run/<build>), logged in as the sample user to the service double on
# loopback, which serves the sample magazines. The double ends when the reader does.
#
#   bash scripts/run.sh [READER ARGUMENTS] [-- SERVICE DOUBLE OPTIONS]
#
# What follows "--" is handed to the service double, e.g. "-- --page-delay 1500".
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/release
log="$build/run.log"
mkdir -p "$build"
# The first build takes several minutes and prints nothing but this line; a later one is quick.
echo "run.sh: building the programs in $build (the first time takes several minutes; progress in $log)"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=OFF &&
       cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "run.sh: the build failed; the whole output is in $log" >&2
  exit 1
fi

exec bash scripts/start-reader.sh "$build" "$build/run" "$@"
