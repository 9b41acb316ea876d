#!/usr/bin/env bash
# The run command's start of a reader (scripts/start-reader.sh, which run.sh ends with) on
# programs already built: options after "--" reach the service double; a second start while
# a reader runs brings it forward instead of failing on its busy files; a reader without a
# display says that it runs headless and how to stop it, and stopping the command stops the
# reader and the double; a display that cannot be opened is named, on one line with the way to
# run without one, before anything starts; a magazine file named relative to the caller's
# folder opens, and one that cannot be opened or is no magazine is named before anything
# starts.
# Arguments: start-reader.sh, build folder.
set -uo pipefail
start=$1 build=$2
tmp=$(mktemp -d)
export XDG_RUNTIME_DIR="$tmp/rt"
mkdir -p "$XDG_RUNTIME_DIR"
unset QUILLORA_SCRIPT QUILLORA_BACKEND QUILLORA_BUILD WAYLAND_DISPLAY
first=""
trap '[ -z "$first" ] || kill "$first" 2>/dev/null; wait; rm -rf "$tmp"' EXIT
program="$tmp/run/pocketpc"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
expect_in() { grep -q -- "$2" "$1" || { fail "$3: '$2' not in $1:"; cat "$1"; }; }
# Processes still running from this test's run folder: the reader is started from it, and the
# double writes its output into it.
left() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' ' ' <"$p/cmdline"; ls -l "$p/fd"; } 2>/dev/null | grep -q -- "$tmp/run/" && echo "${p#/proc/}"
  done
  true
}
# Waits for what $1 tests; the deadline only ends a run that went wrong on a busy machine.
wait_until() {
  local deadline=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$deadline" ]; do eval "$1" && return 0; sleep 0.1; done
  return 1
}

# Options after "--" reach the double: it writes its request log where it was told to.
QUILLORA_BACKEND=headless QUILLORA_SCRIPT='waitmsg 0x3003 30000;state home;quit' \
  bash "$start" "$build" "$tmp/run" -- --page-delay 50 --log "$tmp/requests.log" >"$tmp/a.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "a scripted run ended with $status"
expect_in "$tmp/a.out" "state home:" "the scripted run"
wait_until '[ -s "$tmp/requests.log" ]' || fail "the double's options were not taken: no request log"
[ -z "$(left)" ] || fail "left running after a scripted run: $(left)"

# A reader without a display and without a script: the command says so and how to stop it.
QUILLORA_BACKEND=headless bash "$start" "$build" "$tmp/run" >"$tmp/b.out" 2>&1 &
first=$!
wait_until 'grep -q "runs headless" "$tmp/b.out"' || fail "no word that the reader runs headless"
expect_in "$tmp/b.out" "Ctrl-C" "the headless run"
wait_until '! flock -n "$program" true' || fail "the first reader never held its program folder"

# A second start while it runs: no copying over its busy files, it is brought forward.
QUILLORA_BACKEND=headless QUILLORA_SCRIPT='state second;quit' \
  bash "$start" "$build" "$tmp/run" >"$tmp/c.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
expect_in "$tmp/c.out" "already runs" "the second start"
expect_in "$tmp/c.out" "brought forward" "the second start"
! grep -q "busy\|state second" "$tmp/c.out" || { fail "the second start failed or ran:"; cat "$tmp/c.out"; }
kill -0 "$first" 2>/dev/null || fail "the first run ended"

# Stopping the command stops the reader and the double.
kill -TERM "$first"
wait "$first" 2>/dev/null
first=""
wait_until '[ -z "$(left)" ]' || fail "left running after the command was stopped: $(left)"

# A display that cannot be opened: one line names it and the headless setting, and nothing
# is started.
DISPLAY=:4095 ASAN_OPTIONS=detect_leaks=0 timeout 60 bash "$start" "$build" "$tmp/run" >"$tmp/d.out" 2>&1
status=$?
[ "$status" -ne 124 ] || fail "the reader ran on without its display"
[ "$status" -ne 0 ] || fail "a run without its display ended as if it had run"
expect_in "$tmp/d.out" "the display :4095 cannot be opened" "the run without its display"
expect_in "$tmp/d.out" "QUILLORA_BACKEND=headless" "the run without its display"
[ "$(wc -l <"$tmp/d.out")" -eq 1 ] || { fail "more than the one line on the display:"; cat "$tmp/d.out"; }
! grep -q "Started the reader" "$tmp/d.out" || fail "a run without its display says it started"
wait_until '[ -z "$(left)" ]' || fail "left running after the display failed: $(left)"

# A magazine file named relative to the caller's folder is the one the reader opens.
mkdir -p "$tmp/caller"
cp "$build/samples/magazines/spring.hmag" "$tmp/caller/my spring.hmag"
( cd "$tmp/caller" &&
  QUILLORA_BACKEND=headless QUILLORA_SCRIPT='waitstate screen=viewer 60000;state opened;quit' \
    bash "$start" "$build" "$tmp/run" my spring.hmag ) >"$tmp/e.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the run with a relative magazine path ended with $status"
expect_in "$tmp/e.out" "state opened: screen=viewer" "the run with a relative magazine path"

# One that cannot be opened, or that is no magazine (a text, a file cut before its magic), is
# named with the reason, and nothing is started.
printf 'not a magazine\n' >"$tmp/caller/notes.txt"
head -c 3 "$build/samples/magazines/spring.hmag" >"$tmp/caller/cut.hmag"
while read -r file why; do
  ( cd "$tmp/caller" && QUILLORA_BACKEND=headless QUILLORA_SCRIPT='state ran;quit' \
      bash "$start" "$build" "$tmp/run" "$file" ) </dev/null >"$tmp/f.out" 2>&1
  status=$?
  [ "$status" -ne 0 ] || fail "the magazine file $file ended as if it had run"
  expect_in "$tmp/f.out" "the magazine file $tmp/caller/$file cannot be opened ($why)" "the run with $file"
  ! grep -q "Started\|state ran" "$tmp/f.out" || { fail "a run with $file started:"; cat "$tmp/f.out"; }
  wait_until '[ -z "$(left)" ]' || fail "left running after $file: $(left)"
done <<'CASES'
nowhere.hmag no such file
notes.txt not a magazine file
cut.hmag not a magazine file
CASES

[ "$failures" -eq 0 ] && echo "the run command behaves" || exit 1
