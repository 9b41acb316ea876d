#!/usr/bin/env bash
# The run command's reader in a real window under a virtual X display: logged in with the
# sample user to the service double, as scripts/run.sh starts it, the window comes to show
# the home screen, not the start logo: its white content area under the tabs fills a good
# part of the screenshot (the logo has none). Skips (77) without xvfb-run or ImageMagick.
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
for _ in $(seq 100); do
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
ASAN_OPTIONS=detect_leaks=0 QUILLORA_BACKEND=sdl QUILLORA_PROGRAM_DIR="$tmp/prog" XDG_RUNTIME_DIR="$tmp/rt" \
  QUILLORA_ENDPOINTS="$endpoints" QUILLORA_GATEWAY="$gateway" QUILLORA_SERVICE_HOST=service.quillora.invalid \
  QUILLORA_RSS_HOST=rss.quillora.invalid "$reader" &
pid=$!
status=1
for _ in $(seq 100); do
  sleep 0.2
  kill -0 "$pid" 2>/dev/null || { echo "the reader ended early"; break; }
  import -window root "$tmp/shot.png" 2>/dev/null || continue
  # The share of pure white: the home screen's content area (240 x 250 at scale 2 on an
  # 800 x 800 display is about a third of it); the logo and a bare display show none.
  white=$(convert "$tmp/shot.png" -fill black +opaque white -fill white -opaque white \
          -format '%[fx:mean]' info: 2>/dev/null || echo 0)
  if awk -v w="$white" 'BEGIN { exit !(w > 0.2) }'; then status=0; break; fi
done
echo "white share of the last screenshot: ${white:-none}"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
exit $status
INSIDE
chmod +x "$tmp/inside.sh"
if xvfb-run -a -s "-screen 0 800x800x24" "$tmp/inside.sh" "$reader" "$tmp" "$endpoints" "$gateway"; then
  echo "the reader's window shows the home screen"
else
  echo "the home screen was not seen"
  exit 1
fi
