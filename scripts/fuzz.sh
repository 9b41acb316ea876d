#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs every fuzz_* program in build/fuzz for a
# bounded time (FUZZ_SECONDS, default 40), seeded from the project's builders. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
# Six targets at 40 s each and the build keep the whole step within about six minutes.
seconds=${FUZZ_SECONDS:-40}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLORA_FUZZ=ON -DQUILLORA_TESTS=ON -DQUILLORA_SANITIZE=ON >/dev/null
cmake --build "$build" --target fuzz_all -j"$(nproc)"

seeds="$build/fuzz-seeds"
"$build/tests/fuzz/make_fuzz_seeds" "$seeds"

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
