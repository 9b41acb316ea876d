#!/usr/bin/env bash
# The run command's reader in a real window under a virtual X display of 1024x768: logged in
# with the sample user to the service double, as scripts/run.sh starts it, the window comes to
# show the home screen, not the start logo: its white content area under the tabs fills a good
# part of the screenshot (the logo has none). Asked for scale 3, the window still fits the
# display (scale 2). Made larger from outside, as a tiling window manager does, the picture
# fills it and a click on a tab chooses that tab. Skips (77) without xvfb-run or ImageMagick;
# without xdotool only the home screen is checked.
# Arguments: reader, makelogin, servicedouble, sample magazines folder.
set -euo pipefail
reader=$1 makelogin=$2 double=$3 samples=$4
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed: skipped"; exit 77; }
command -v import >/dev/null || { echo "ImageMagick not installed: skipped"; exit 77; }

tmp=$(mktemp -d)
mkdir -p "$tmp/prog" "$tmp/rt"
cp -r "$(dirname "$reader")/icon" "$tmp/prog/"
printf 'CONIP: 127.0.8.2\r\n' | iconv -f UTF-8 -t UTF-16LE >"$tmp/prog/icon/ipconfig.ini"
"$makelogin" "$tmp/prog" 10001 "样例读者" secret >/dev/null

"$double" --login-host service.quillora.invalid --rss-host rss.quillora.invalid \
  --magazine "5001=$samples/spring.hmag" --magazine "5002=$samples/partial.hmag" >"$tmp/double.out" 2>&1 &
double_pid=$!
trap 'kill "$double_pid" 2>/dev/null || true; wait "$double_pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
# Each wait below is for what it looks at; its deadline only ends a run that went wrong, and is
# long enough for a machine that is busy with other work.
deadline=$((SECONDS + 90))
while [ "$SECONDS" -lt "$deadline" ]; do
  grep -q '^QUILLORA_ENDPOINTS=' "$tmp/double.out" && break
  sleep 0.1
done
endpoints=$(sed -n 's/^QUILLORA_ENDPOINTS=//p' "$tmp/double.out")
gateway=$(sed -n 's/^QUILLORA_GATEWAY=//p' "$tmp/double.out")
[ -n "$endpoints" ] || { cat "$tmp/double.out"; echo "the service double did not start"; exit 1; }

cat >"$tmp/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
reader=$1 tmp=$2 endpoints=$3 gateway=$4
ASAN_OPTIONS=detect_leaks=0 QUILLORA_BACKEND=sdl QUILLORA_SCALE=3 QUILLORA_PROGRAM_DIR="$tmp/prog" \
  XDG_RUNTIME_DIR="$tmp/rt" QUILLORA_ENDPOINTS="$endpoints" QUILLORA_GATEWAY="$gateway" \
  QUILLORA_SERVICE_HOST=service.quillora.invalid QUILLORA_RSS_HOST=rss.quillora.invalid "$reader" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
shot() { import -window root "$tmp/shot.png" 2>/dev/null; }
# The last screenshot, kept as NAME where QUILLORA_KEEP_FRAMES names a folder.
keep() {
  [ -z "${QUILLORA_KEEP_FRAMES:-}" ] || { mkdir -p "$QUILLORA_KEEP_FRAMES" && cp "$tmp/shot.png" "$QUILLORA_KEEP_FRAMES/ReaderSdlWindow-$1.png"; }
}
# One colour channel (1 red, 2 green, 3 blue) of the screenshot's pixel at x, y.
channel() {
  convert "$tmp/shot.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null |
    sed -n 's/^srgba\?(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | cut -d' ' -f"$3"
}
status=1
deadline=$((SECONDS + 120))
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.2
  kill -0 "$pid" 2>/dev/null || { echo "the reader ended early"; exit 1; }
  shot || continue
  # The share of pure white: the home screen's content area (240 x 250 at scale 2 on a
  # 1024 x 768 display is about a third of it); the logo and a bare display show none.
  white=$(convert "$tmp/shot.png" -fill black +opaque white -fill white -opaque white \
          -format '%[fx:mean]' info: 2>/dev/null || echo 0)
  if awk -v w="$white" 'BEGIN { exit !(w > 0.2) }'; then status=0; break; fi
done
echo "white share of the last screenshot: ${white:-none}"
keep home
[ "$status" -eq 0 ] || { echo "the home screen was not seen"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool not installed: window size and pen not checked"; exit 0; }

window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "the reader's window was not found"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at scale 3 on 1024x768: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -eq 480 ] && [ "$HEIGHT" -eq 640 ] || { echo "the window does not fit the display at scale 2"; exit 1; }

# Made four times the screen's size from outside, at the display's corner: the picture fills
# it (content at 600,700, beyond the window's first size, is no longer the bare display).
xdotool windowmove "$window" 0 0 windowsize "$window" 960 1280
filled=1
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.1
  shot || continue
  [ "$(channel 600 700 1)" != 0 ] || continue
  filled=0
  break
done
keep resized
[ "$filled" -eq 0 ] || { echo "the picture does not fill the resized window"; exit 1; }
# The second tab (screen 66,8; 264..268,32..36 now) is not the active one yet: its blue is
# darker than the active tab's.
[ "$(channel 266 34 3)" -lt 240 ] || { echo "the second tab is active before the click"; exit 1; }
# A click on the second tab at screen 75,20 chooses it (the old scale would put it on the
# third tab).
xdotool mousemove 300 80 click 1
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.1
  shot || continue
  if [ "$(channel 266 34 3)" -ge 240 ]; then echo "the click chose the second tab"; keep clicked; exit 0; fi
done
keep clicked
echo "the click did not choose the second tab (blue at 266,34: $(channel 266 34 3))"
exit 1
INSIDE
chmod +x "$tmp/inside.sh"
# Where the reader is built with the race checker, the GL driver's own threads are left out.
TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS }suppressions=$(cd "$(dirname "$0")/../support" && pwd)/tsan-gl-driver.supp"
export TSAN_OPTIONS
xvfb-run -a -s "-screen 0 1024x768x24" "$tmp/inside.sh" "$reader" "$tmp" "$endpoints" "$gateway"
