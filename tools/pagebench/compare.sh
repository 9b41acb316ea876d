#!/usr/bin/env bash
# Paired page_bench runs of two builds on one processor: old and new alternate PAIRS times,
# both showing the same sample magazines. Per page: the median over the pairs of each build's
# page median and of the ratio new/old within a pair, the range of that ratio, and each
# build's fastest run (pages whose time settles at one of several levels per process compare
# best by it).
#
#   tools/pagebench/compare.sh OLD_PAGE_BENCH NEW_PAGE_BENCH [PAIRS [ROUNDS [CPU]]]
#                                                  (defaults 7 pairs, 400 rounds, processor 5)
#   SAMPLES=DIR picks the sample magazines (default: the new build's samples/magazines);
#   KEEP=DIR keeps every run's output there.
set -euo pipefail

if [ $# -lt 2 ] || [ "${3:-7}" -lt 1 ]; then
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
old=$1
new=$2
pairs=${3:-7}
rounds=${4:-400}
cpu=${5:-5}
samples=${SAMPLES:-$(dirname "$(dirname "$(dirname "$(readlink -f "$new")")")")/samples/magazines}
out=${KEEP:-$(mktemp -d)}
mkdir -p "$out"

for ((i = 1; i <= pairs; ++i)); do
    # Which build goes first changes from pair to pair, so that neither always runs on a
    # processor just warmed (or just disturbed) by the other.
    if ((i % 2)); then order="old new"; else order="new old"; fi
    for which in $order; do
        bin=$old
        [ "$which" = new ] && bin=$new
        taskset -c "$cpu" "$bin" --rounds "$rounds" --samples "$samples" > "$out/$which.$i.txt"
    done
done

# Lines look like: "spring.hmag    text    view  page  4  median 0.040 ms".
awk -v pairs="$pairs" '
    function median(list,    n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    $3 == "view" && $6 == "median" {
        split(FILENAME, f, "/"); split(f[length(f)], w, ".")
        key = sprintf("%-14s %-7s p%-2d", $1, $2, $5)
        if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
        ms[w[1], w[2], key] = $7
    }
    END {
        printf "%-27s %9s %9s %7s %7s %7s %9s %9s\n", "page", "old ms", "new ms", "ratio", "min", "max", "old best", "new best"
        for (k = 1; k <= keys; ++k) {
            key = order[k]; o = ""; n = ""; r = ""; lo = 1e9; hi = 0; bo = 1e9; bn = 1e9
            for (i = 1; i <= pairs; ++i) {
                a = ms["old", i, key]; b = ms["new", i, key]
                o = o " " a; n = n " " b; q = b / a; r = r " " q
                if (q < lo) lo = q
                if (q > hi) hi = q
                if (a + 0 < bo) bo = a + 0
                if (b + 0 < bn) bn = b + 0
            }
            printf "%-27s %9.3f %9.3f %7.3f %7.3f %7.3f %9.3f %9.3f\n", key, median(o), median(n), median(r), lo, hi, bo, bn
        }
    }' "$out"/old.*.txt "$out"/new.*.txt
echo "($pairs pairs of page_bench --rounds $rounds on processor $cpu; runs in $out)"
