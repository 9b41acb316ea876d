#!/usr/bin/env bash
# The reader in a real window under a virtual X display, a magazine open on its page 2, closed
# by the window system as a window manager's close button does (WM_DELETE_WINDOW), or ended
# by a signal (the terminal closed, an interrupt, a termination): the reader ends by itself
# and its private record keeps the magazine and page 2 for the next start.
# Skips (77) without xvfb-run, ImageMagick, xdotool or python3.
# Arguments: reader, makelogin, sample magazines folder, and how it is ended: "close" (the
# default) or a signal's name (HUP, INT, TERM).
set -euo pipefail
reader=$1 makelogin=$2 samples=$3 ending=${4:-close}
for tool in xvfb-run import xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/prog" "$tmp/rt"
cp -r "$(dirname "$reader")/icon" "$tmp/prog/"
cp "$samples/spring.hmag" "$tmp/spring.hmag"
"$makelogin" "$tmp/prog" 10001 "样例读者" secret >/dev/null

# The window system's close: the protocol message a window manager sends the window.
cat >"$tmp/close.py" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
e = Event()
e.client.type = 33  # ClientMessage
e.client.display = d
e.client.window = int(sys.argv[1])
e.client.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.client.format = 32
e.client.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, e.client.window, 0, 0, ctypes.byref(e))
x.XFlush.argtypes = [ctypes.c_void_p]
x.XFlush(d)
PY

cat >"$tmp/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
reader=$1 tmp=$2 ending=$3
# No service: every connection ends at a loopback port where nothing listens.
ASAN_OPTIONS=detect_leaks=0 QUILLORA_BACKEND=sdl QUILLORA_SCALE=2 QUILLORA_PROGRAM_DIR="$tmp/prog" \
  XDG_RUNTIME_DIR="$tmp/rt" QUILLORA_ENDPOINTS="127.0.8.2:8082=127.0.0.1:9,service.quillora.invalid:8082=127.0.0.1:9" \
  "$reader" "$tmp/spring.hmag" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "the reader's window was not found"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The page below the viewer's clock strip, as a checksum of the screenshot's part.
page() {
  import -window root "$tmp/shot.png" 2>/dev/null &&
    convert "$tmp/shot.png" -crop "400x500+$((X + 40))+$((Y + 120))" +repage rgb:- 2>/dev/null | md5sum
}
# Waits until the page has shown the same for a second (the start logo gives way to the page).
# Each wait's deadline only ends a run that went wrong, on however busy a machine.
stable="" same=0
deadline=$((SECONDS + 120))
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.2
  now=$(page) || continue
  if [ "$now" = "$stable" ]; then same=$((same + 1)); else same=0 stable=$now; fi
  [ "$same" -ge 5 ] && break
done
[ "$same" -ge 5 ] || { echo "the magazine's page did not settle"; exit 1; }
# Two pages on, each seen drawn before the next key.
for turn in 1 2; do
  before=$(page)
  xdotool key --window "$window" Right
  turned=1
  deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.2
    [ "$(page)" != "$before" ] && { turned=0; break; }
  done
  [ "$turned" -eq 0 ] || { echo "page turn $turn was not drawn"; exit 1; }
done
if [ "$ending" = close ]; then
  python3 "$tmp/close.py" "$window"
else
  kill -s "$ending" "$pid"
fi
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    trap - EXIT
    echo "the reader ended on $ending (status $status)"
    [ "$status" -eq 0 ] || { echo "the reader did not end as it does on a quit"; exit 1; }
    exit 0
  fi
  sleep 0.1
done
echo "the reader did not end on $ending"
exit 1
INSIDE
chmod +x "$tmp/inside.sh"
# Where the reader is built with the race checker, the GL driver's own threads are left out.
TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS }suppressions=$(cd "$(dirname "$0")/../support" && pwd)/tsan-gl-driver.supp"
export TSAN_OPTIONS
xvfb-run -a -s "-screen 0 1024x768x24" "$tmp/inside.sh" "$reader" "$tmp" "$ending"

# The private record (program folder, user 10001): magazine id at byte 20, page at byte 24.
record=$(find "$tmp/prog" -name privateini.dat | head -n 1)
[ -n "$record" ] || { echo "no private record was saved"; exit 1; }
magazine=$(od -An -tu4 -j20 -N4 "$record" | tr -d ' ')
page=$(od -An -tu2 -j24 -N2 "$record" | tr -d ' ')
echo "kept: magazine $magazine, page $page"
[ "$magazine" = 5001 ] && [ "$page" = 2 ] || { echo "the reading place was not kept (magazine 5001, page 2)"; exit 1; }
