#!/usr/bin/env bash
# How often a download asks the file system about its magazine file: worker_bench runs one
# download of each page count under strace, and the size queries (newfstatat, fstat, statx,
# lseek) are counted, those naming the reader's magazine file and all of the run's.
# A count that grows with the pages is paid per page, one that stays is paid per download.
#
#   tools/workerbench/sizequeries.sh WORKER_BENCH [PAGES...]     (default 100 800)
#   PAGE_SIZE=N sets the page size (default 26000); KEEP=DIR keeps the traces there.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
bench=$1
shift
[ $# -gt 0 ] || set -- 100 800
out=${KEEP:-$(mktemp -d)}
mkdir -p "$out"
calls=newfstatat,fstat,statx,lseek

printf "%6s  %-28s %10s %6s %6s %6s\n" pages "" newfstatat fstat statx lseek
for pages in "$@"; do
    trace=$out/trace.$pages.txt
    # -y names the file behind every descriptor, so the magazine file's calls can be told apart.
    strace -f -qq -y -e trace=$calls -o "$trace" "$bench" "$pages" "${PAGE_SIZE:-26000}" 1 > "$out/bench.$pages.txt"
    awk -v pages="$pages" '
        { name = $2; sub(/\(.*/, "", name) }
        name == "newfstatat" || name == "fstat" || name == "statx" || name == "lseek" {
            all[name]++
            if (index($0, "/save/mag/") && index($0, ".hmag")) file[name]++
        }
        END {
            printf "%6d  %-28s %10d %6d %6d %6d\n", pages, "on the magazine file", file["newfstatat"], file["fstat"], file["statx"], file["lseek"]
            printf "%6s  %-28s %10d %6d %6d %6d\n", "", "whole run (both processes)", all["newfstatat"], all["fstat"], all["statx"], all["lseek"]
        }' "$trace"
done
echo "(strace -f -y -e trace=$calls; $bench PAGES ${PAGE_SIZE:-26000} 1; traces in $out)"
