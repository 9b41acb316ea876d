#!/usr/bin/env bash
# Installs what is needed, builds the programs, and starts a reader (the Pocket PC build, or
# the one QUILLORA_BUILD names: pocketpc, smartphone, reduced) in a program folder of its own
# (build/release/run/<build>), logged in as the sample user to the service double on
# loopback, which serves the sample magazines. The double ends when the reader does.
#
#   bash scripts/run.sh [MAGAZINE FILE] [-- SERVICE DOUBLE OPTIONS]
#
# What follows "--" is handed to the service double, e.g. "-- --page-delay 5000". A magazine
# file is taken from the folder run.sh is called in.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

# What cannot work is said before minutes go into a build.
. "$repo/scripts/reader-arguments.sh"
reader_arguments "$@" || exit $?

bash "$repo/scripts/setup.sh"

build="$repo/build/release"
log="$build/run.log"
mkdir -p "$build"
( cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=OFF &&
  cmake --build "$build" -j"$(nproc)" ) >"$log" 2>&1 &
builder=$!
if [ ! -x "$build/out/pocketpc/Quillora.exe" ]; then
  # The first build takes several minutes and prints nothing but this line.
  echo "run.sh: building the programs in $build (the first time takes several minutes; progress in $log)"
else
  # A later one is quick, unless much has changed since.
  for _ in $(seq 50); do
    kill -0 "$builder" 2>/dev/null || break
    sleep 0.1
  done
  ! kill -0 "$builder" 2>/dev/null || echo "run.sh: rebuilding what changed in $build (progress in $log)"
fi
if ! wait "$builder"; then
  tail -n 40 "$log" >&2
  echo "run.sh: the build failed; the whole output is in $log" >&2
  exit 1
fi

exec bash "$repo/scripts/start-reader.sh" "$build" "$build/run" "$@"
