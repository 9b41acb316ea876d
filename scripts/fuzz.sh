#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs every fuzz_* program in build/fuzz for a
# bounded time, seeded from the magazine builder. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLORA_FUZZ=ON -DQUILLORA_TESTS=ON -DQUILLORA_SANITIZE=ON >/dev/null
cmake --build "$build" --target fuzz_all -j"$(nproc)"

seeds="$build/fuzz-seeds"
mkdir -p "$seeds/magazine" "$seeds/clientfiles"
"$build/tests/fuzz/make_fuzz_seeds" "$seeds/magazine" "$seeds/clientfiles"

status=0
while IFS= read -r target; do
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seed_dir="$seeds/${name#fuzz_}"
  dirs=("$corpus")
  [ -d "$seed_dir" ] && dirs+=("$seed_dir")
  echo "== $name (${seconds}s)"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/$name-" "${dirs[@]}" >"$build/$name.log" 2>&1; then
    echo "$name found a problem; see $build/$name.log"
    tail -n 40 "$build/$name.log"
    status=1
  fi
done < <(find "$build" -type f -name 'fuzz_*' -perm -u+x | sort)
exit $status
