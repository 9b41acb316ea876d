#!/usr/bin/env bash
# The second half of run.sh, for programs already built: starts a reader (QUILLORA_BUILD:
# pocketpc, smartphone, reduced) in RUN_DIR/<build>, logged in as the sample user to the
# service double on loopback, which serves the sample magazines. The double ends when the
# reader does; the exit status is the reader's.
#
#   bash scripts/start-reader.sh BUILD_DIR RUN_DIR [READER ARGUMENTS] [-- SERVICE DOUBLE OPTIONS]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: start-reader.sh BUILD_DIR RUN_DIR [READER ARGUMENTS] [-- DOUBLE OPTIONS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
run_arg=$2
shift 2
. "$(dirname "$0")/reader-arguments.sh"
reader_arguments "$@" || exit $?
mkdir -p "$run_arg"
run=$(cd "$run_arg" && pwd)

reader_build="${QUILLORA_BUILD:-pocketpc}"
case "$reader_build" in
  pocketpc|smartphone|reduced) ;;
  *) echo "run.sh: QUILLORA_BUILD is pocketpc, smartphone or reduced, not '$reader_build'" >&2; exit 2 ;;
esac
program="$run/$reader_build"
mkdir -p "$program"

# A reader holds its program folder locked while it runs. Its files cannot be copied over
# then, and it needs no second double: the new reader only brings it forward and ends.
held=0
flock -n -E 75 "$program" true || held=$?
if [ "$held" -eq 75 ]; then
  echo "run.sh: a reader already runs in $program; bringing it forward"
  QUILLORA_PROGRAM_DIR="$program" exec "$program/Quillora.exe" "${reader_args[@]}"
fi

# The program folder: the built one copied over (what the reader keeps there stays), the
# address of the double's login server, and the sample user's remembered account.
cp -a "$build/out/$reader_build/." "$program/"
printf 'CONIP: 127.0.8.2\r\n' | iconv -f UTF-8 -t UTF-16LE >"$program/icon/ipconfig.ini"
"$build/tools/makelogin/makelogin" "$program" 10001 "样例读者" secret

# The double, on ports the system picks; the reader's service and RSS host names (the
# reader's own defaults unless set) resolve to it through the endpoint table, so nothing is
# looked up outside this machine.
service_host="${QUILLORA_SERVICE_HOST:-service.quillora.invalid}"
rss_host="${QUILLORA_RSS_HOST:-rss.quillora.invalid}"
samples="$build/samples/magazines"
double_out="$run/servicedouble.log"
# Made before the double starts, so it is there to be read however late the double's shell
# gets to open it.
: >"$double_out"
"$build/tools/servicedouble/servicedouble" \
  --login-host "$service_host" --rss-host "$rss_host" \
  --magazine "5001=$samples/spring.hmag" --magazine "5002=$samples/partial.hmag" \
  "${double_args[@]}" >"$double_out" 2>&1 &
double=$!
reader=""
stop() {
  [ -z "$reader" ] || kill "$reader" 2>/dev/null || true
  kill "$double" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop EXIT
# Ctrl-C, or a kill of this script, ends the reader too (a reader started in the background
# of a script does not take Ctrl-C itself).
trap 'exit 130' INT
trap 'exit 143' TERM

endpoints=""
# The double prints its addresses once it listens; the deadline only ends a start that went
# wrong, also on a busy machine.
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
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
if [ "$backend" = headless ] && [ -z "${QUILLORA_SCRIPT:-}" ]; then
  echo "run.sh: the reader runs headless (no DISPLAY or WAYLAND_DISPLAY, or QUILLORA_BACKEND=headless): it shows" \
       "nothing and takes no input until stopped with Ctrl-C (or kill $$); QUILLORA_SCRIPT drives a headless reader."
fi
QUILLORA_PROGRAM_DIR="$program" QUILLORA_ENDPOINTS="$endpoints" QUILLORA_GATEWAY="$gateway" \
  QUILLORA_SERVICE_HOST="$service_host" QUILLORA_RSS_HOST="$rss_host" \
  "$program/Quillora.exe" "${reader_args[@]}" &
reader=$!
status=0
wait "$reader" || status=$?
reader=""
exit "$status"
