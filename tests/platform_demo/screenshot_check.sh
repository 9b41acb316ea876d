#!/usr/bin/env bash
# Runs the demo with the sdl backend on a virtual X display, takes a screenshot
# of the whole screen and fails when it is blank. Exit 77 = skipped.
set -u
demo="$1"
command -v xvfb-run >/dev/null || { echo "xvfb-run missing: skipped"; exit 77; }
command -v import >/dev/null || { echo "import (imagemagick) missing: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
QUILLORA_BACKEND=sdl QUILLORA_SCALE=2 "$1" 6000 &
pid=$!
sleep 2
import -window root "$2"
shot=$?
wait "$pid"
demo=$?
[ "$shot" -eq 0 ] && [ "$demo" -eq 0 ]
INNER
# Where the demo is built with the race checker, the GL driver's own threads are left out.
TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS }suppressions=$(cd "$(dirname "$0")/../support" && pwd)/tsan-gl-driver.supp"
export TSAN_OPTIONS
xvfb-run -a -s "-screen 0 640x800x24" bash "$work/inner.sh" "$demo" "$work/shot.png" || { echo "demo or screenshot failed"; exit 1; }
colours="$(identify -format '%k' "$work/shot.png")"
echo "screenshot has $colours colours"
[ "$colours" -gt 2 ]
