#!/usr/bin/env bash
# Installs what is needed, builds the programs, and starts a reader (the Pocket PC build, or
# the one QUILLORA_BUILD names: pocketpc, smartphone, reduced) in a program folder of its own
# (build/release/run/<build>), logged in as the sample user to the service double on
# loopback, which serves the sample magazines. The double ends when the reader does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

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

# The program folder: the built one copied over (what the reader keeps there stays), the
# address of the double's login server, and the sample user's remembered account.
reader_build="${QUILLORA_BUILD:-pocketpc}"
case "$reader_build" in
  pocketpc|smartphone|reduced) ;;
  *) echo "run.sh: QUILLORA_BUILD is pocketpc, smartphone or reduced, not '$reader_build'" >&2; exit 2 ;;
esac
program="$root/$build/run/$reader_build"
mkdir -p "$program"
cp -a "$build/out/$reader_build/." "$program/"
printf 'CONIP: 127.0.8.2\r\n' | iconv -f UTF-8 -t UTF-16LE >"$program/icon/ipconfig.ini"
"$build/tools/makelogin/makelogin" "$program" 10001 "样例读者" secret

# The double, on ports the system picks; the reader's service and RSS host names (the
# reader's own defaults unless set) resolve to it through the endpoint table, so nothing is
# looked up outside this machine.
service_host="${QUILLORA_SERVICE_HOST:-service.quillora.invalid}"
rss_host="${QUILLORA_RSS_HOST:-rss.quillora.invalid}"
samples="$build/samples/magazines"
double_out="$build/run/servicedouble.log"
"$build/tools/servicedouble/servicedouble" \
  --login-host "$service_host" --rss-host "$rss_host" \
  --magazine "5001=$samples/spring.hmag" --magazine "5002=$samples/partial.hmag" \
  >"$double_out" 2>&1 &
double=$!
trap 'kill "$double" 2>/dev/null || true; wait "$double" 2>/dev/null || true' EXIT

endpoints=""
for _ in $(seq 100); do
  endpoints=$(sed -n 's/^QUILLORA_ENDPOINTS=//p' "$double_out")
  [ -n "$endpoints" ] && break
  kill -0 "$double" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$endpoints" ]; then
  cat "$double_out" >&2
  echo "run.sh: the service double did not start" >&2
  exit 1
fi
gateway=$(sed -n 's/^QUILLORA_GATEWAY=//p' "$double_out")

echo "Started the reader in $program, logging in as 10001 to the service double on loopback (magazines 5001, 5002; log $double_out)"
status=0
QUILLORA_PROGRAM_DIR="$program" QUILLORA_ENDPOINTS="$endpoints" QUILLORA_GATEWAY="$gateway" \
  QUILLORA_SERVICE_HOST="$service_host" QUILLORA_RSS_HOST="$rss_host" \
  "$program/Quillora.exe" "$@" || status=$?
exit "$status"
