#!/bin/bash
# By hand: eight headless readers started and closed at once, ROUNDS times, in a copy of the
# program folder with a registry of their own. Reports the readers that did not end with 0
# and the registry files left behind; exits 1 when there were any.
#   tests/e2e/reader_load.sh build/test/out/pocketpc/Quillora.exe [ROUNDS]
set -u
reader=$(realpath "$1")
rounds=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/rt"
cp -r "$(dirname "$reader")" "$work/prog"
failed=0
for round in $(seq 1 "$rounds"); do
    pids=()
    for i in 1 2 3 4 5 6 7 8; do
        QUILLORA_BACKEND=headless QUILLORA_PROGRAM_DIR="$work/prog" XDG_RUNTIME_DIR="$work/rt" \
            QUILLORA_SCRIPT='wait 50;quit' "$work/prog/$(basename "$reader")" >/dev/null 2>"$work/err.$round.$i" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid"
        code=$?
        if [ "$code" -ne 0 ]; then
            failed=$((failed + 1))
            echo "round $round: a reader ended with $code"
            tail -n 5 "$work"/err."$round".* 2>/dev/null | grep -m 3 -E 'ERROR|SEGV' || true
        fi
    done
done
left=$(find "$work/rt" -type f | wc -l)
echo "rounds $rounds, readers failed $failed, registry files left $left"
[ "$failed" -eq 0 ] && [ "$left" -eq 0 ]
