#!/usr/bin/env bash
# Prints one line from the JUnit file CTest wrote (`ctest --output-junit FILE`): how many tests
# passed, how many were skipped and why (each reason with its count), and which failed.
# Exits 0 when none failed and at least one ran, else 1.
#
#   bash scripts/ctest-verdict.sh FILE
set -uo pipefail
results=$1
if [ ! -s "$results" ]; then
  echo "tests: CTest wrote no results ($results)"
  exit 1
fi

# A skipped test's reason is the line after GoogleTest's "FILE:LINE: Skipped", else the first
# line it printed (a script that skips with its return code says why first).
awk '
  function unxml(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
    return s
  }
  function attribute(line, key) {
    if (!match(line, key "=\"[^\"]*\"")) return ""
    return unxml(substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3))
  }
  /<testcase / {
    name = attribute($0, "name"); status = attribute($0, "status")
    reason = ""; first = ""; inside = 0; after_skip = 0
    next
  }
  /<system-out>/ { inside = 1; sub(/.*<system-out>/, "") }
  inside {
    line = $0
    if (sub(/<\/system-out>.*/, "", line)) inside = 0
    line = unxml(line)
    if (first == "" && line != "") first = line
    if (after_skip && reason == "" && line != "") reason = line
    if (line ~ /: Skipped$/) after_skip = 1
  }
  /<\/testcase>/ {
    if (status == "run") passed++
    else if (status == "fail") failed[++nfailed] = name
    else {
      skipped++
      why = reason != "" ? reason : (first != "" ? first : "no reason given")
      if (!(why in reasons)) order[++nreasons] = why
      reasons[why]++
    }
  }
  END {
    line = "tests: " passed + 0 " passed"
    if (skipped) {
      line = line ", " skipped " skipped ("
      for (i = 1; i <= nreasons; i++)
        line = line (i > 1 ? "; " : "") reasons[order[i]] " \"" order[i] "\""
      line = line ")"
    }
    if (nfailed) {
      line = line ", " nfailed " FAILED:"
      for (i = 1; i <= nfailed && i <= 5; i++) line = line " " failed[i]
      if (nfailed > 5) line = line " and " nfailed - 5 " more"
    }
    print line
    exit (nfailed || !passed) ? 1 : 0
  }
' "$results"
