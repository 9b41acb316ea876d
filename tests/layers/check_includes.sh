#!/usr/bin/env bash
# Every quoted include of a reader library names a header of its own folder or of a
# library below it, by its bare name: the layers as the build links them, checked on
# the sources so that a header reached by a longer path is caught too.
set -u
reader="$1/reader"
declare -A allowed=(
  [foundation]="foundation"
  [ui]="foundation ui"
  [magazine]="foundation ui magazine"
  [service]="foundation ui magazine service"
  [feeds]="foundation ui magazine service feeds"
  [screens]="foundation ui magazine screens"
  [screens_feeds]="foundation ui magazine feeds screens screens_feeds"
  [variants]="foundation ui magazine feeds screens screens_feeds variants"
  [shell]="foundation ui magazine feeds screens screens_feeds variants shell"
  [app]="foundation ui magazine service feeds screens screens_feeds variants shell app"
)
declare -A owner=()
for dir in "${!allowed[@]}"; do
  [ -d "$reader/$dir" ] || continue
  while IFS= read -r header; do
    owner[$(basename "$header")]=$dir
  done < <(find "$reader/$dir" -name '*.h')
done
status=0
for dir in "${!allowed[@]}"; do
  [ -d "$reader/$dir" ] || continue
  while IFS=: read -r file _ include; do
    name=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
    case "$name" in
      platform/*) continue ;;
      */*) echo "$file: includes $name by a path"; status=1; continue ;;
    esac
    from=${owner[$name]:-}
    [ -z "$from" ] && continue  # a system, generated or platform header
    if ! grep -qw "$from" <<<"${allowed[$dir]}"; then
      echo "$file: $dir includes $name of $from, which lies above it"
      status=1
    fi
  done < <(find "$reader/$dir" -name '*.cpp' -o -name '*.h' | xargs grep -Hn '#include "' 2>/dev/null)
done
exit $status
