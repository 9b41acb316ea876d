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

# Each target's verdict on one line, and last one line for the whole step.
targets=0
found=()
while IFS= read -r target; do
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seed_dir="$seeds/${name#fuzz_}"
  dirs=("$corpus")
  [ -d "$seed_dir" ] && dirs+=("$seed_dir")
  echo "== $name (${seconds}s)"
  targets=$((targets + 1))
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/$name-" "${dirs[@]}" >"$build/$name.log" 2>&1; then
    echo "   $name: $(grep -o 'Done [0-9]* runs in [0-9]* second' "$build/$name.log" | tail -n 1 | sed 's/^Done //;s/ second$/ s/'), nothing found"
  else
    echo "$name found a problem; see $build/$name.log"
    tail -n 40 "$build/$name.log"
    found+=("$name")
  fi
done < <(find "$build" -type f -name 'fuzz_*' -perm -u+x | sort)

if [ "$targets" -eq 0 ]; then
  echo "fuzz: no fuzz target was built"
  exit 1
fi
if [ ${#found[@]} -gt 0 ]; then
  echo "fuzz: ${#found[@]} of $targets targets found a problem (${found[*]}; logs in $build)"
  exit 1
fi
echo "fuzz: $targets targets ran ${seconds} s each, nothing found"
