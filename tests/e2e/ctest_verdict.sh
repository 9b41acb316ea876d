#!/usr/bin/env bash
# The test command's last line for the tests (scripts/ctest-verdict.sh over CTest's JUnit
# file): counts of passed and skipped tests with each skip reason counted (GoogleTest's message
# after "Skipped", else the first line a script printed), the failed tests by name, and the exit
# status non-zero on a failure, on no tests at all and on a missing file.
# Arguments: ctest-verdict.sh.
set -uo pipefail
verdict=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A JUnit file of CTest's shape with the test cases given as "name|status|output" lines
# (output lines separated by "\n").
junit() {
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<testsuite name="t" tests="0">'
  local name status output
  while IFS='|' read -r name status output; do
    echo "	<testcase name=\"$name\" classname=\"$name\" time=\"0.1\" status=\"$status\">"
    [ "$status" != fail ] || echo '		<failure message=""/>'
    [ "$status" != notrun ] || echo '		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>'
    printf '\t\t<system-out>%b\n</system-out>\n' "$output"
    echo '	</testcase>'
  done
  echo '</testsuite>'
}

# Each case: its name, the expected exit status, the expected line, then its test cases.
check() {
  local what=$1 status=$2 line=$3
  junit >"$tmp/results.xml"
  local out got
  out=$(bash "$verdict" "$tmp/results.xml")
  got=$?
  [ "$out" = "$line" ] || fail "$what: '$out', not '$line'"
  [ "$got" -eq "$status" ] || fail "$what: exit status $got, not $status"
}

check "all passed" 0 "tests: 2 passed" <<'CASES'
A.One|run|[ RUN ] A.One\n[ OK ] A.One
A.Two|run|
CASES

check "skips counted by reason" 0 \
  'tests: 1 passed, 3 skipped (2 "gateway only"; 1 "xvfb-run not installed: skipped")' <<'CASES'
A.One|run|
M/T.Faults/Direct|notrun|[ RUN ] M/T.Faults/Direct\n/src/T.cpp:117: Skipped\ngateway only\n\n[  SKIPPED ] M/T.Faults/Direct
M/T.Refusal/Direct|notrun|/src/T.cpp:149: Skipped\ngateway only
ReaderSdlWindow|notrun|xvfb-run not installed: skipped
CASES

check "a reason in XML escapes" 0 'tests: 1 passed, 1 skipped (1 "a & <b>")' <<'CASES'
A.One|run|
A.Skip|notrun|/src/A.cpp:3: Skipped\na &amp; &lt;b&gt;
CASES

check "nothing ran" 1 'tests: 0 passed, 1 skipped (1 "only as a child")' <<'CASES'
A.Skip|notrun|/src/A.cpp:3: Skipped\nonly as a child
CASES

check "failures named" 1 "tests: 1 passed, 1 skipped (1 \"gateway only\"), 2 FAILED: A.Two B.Three" <<'CASES'
A.One|run|
A.Two|fail|Expected equality
B.Three|fail|Timeout
C.Skip|notrun|/src/C.cpp:1: Skipped\ngateway only
CASES

check "more than five failures" 1 "tests: 0 passed, 7 FAILED: F1 F2 F3 F4 F5 and 2 more" <<'CASES'
F1|fail|
F2|fail|
F3|fail|
F4|fail|
F5|fail|
F6|fail|
F7|fail|
CASES

out=$(bash "$verdict" "$tmp/nowhere.xml")
[ $? -ne 0 ] || fail "a missing results file passed"
case "$out" in *"wrote no results"*) ;; *) fail "a missing results file: '$out'" ;; esac

[ "$failures" -eq 0 ] && echo "the verdict line says what ran" || exit 1
