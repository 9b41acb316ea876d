#!/usr/bin/env bash
# Installs what is needed, builds the programs and starts the reader.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

reader="$build/out/pocketpc/Quillora.exe"
if [ -x "$reader" ]; then
  exec "$reader" "$@"
fi
echo "The reader program is not built yet; the build above made the libraries that exist." >&2
