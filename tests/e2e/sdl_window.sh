#!/usr/bin/env bash
# The reader in a real window under a virtual X display: the window appears and a
# screenshot of the display is not blank. Skips (77) without xvfb-run or ImageMagick.
set -euo pipefail
reader=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed: skipped"; exit 77; }
command -v import >/dev/null || { echo "ImageMagick not installed: skipped"; exit 77; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/prog" "$tmp/rt"
cp -r "$(dirname "$reader")/icon" "$tmp/prog/"

cat >"$tmp/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
reader=$1 tmp=$2
ASAN_OPTIONS=detect_leaks=0 QUILLORA_BACKEND=sdl QUILLORA_PROGRAM_DIR="$tmp/prog" XDG_RUNTIME_DIR="$tmp/rt" "$reader" &
pid=$!
status=1
for _ in $(seq 100); do
  sleep 0.2
  kill -0 "$pid" 2>/dev/null || { echo "the reader ended early"; break; }
  import -window root "$tmp/shot.png" 2>/dev/null || continue
  spread=$(convert "$tmp/shot.png" -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  # A bare display is one flat colour; the splash is not.
  if awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }'; then status=0; break; fi
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
exit $status
INSIDE
chmod +x "$tmp/inside.sh"
if xvfb-run -a -s "-screen 0 800x800x24" "$tmp/inside.sh" "$reader" "$tmp"; then
  echo "the reader's window shows"
else
  echo "no window content seen"
  exit 1
fi
