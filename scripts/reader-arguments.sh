# Sourced by run.sh and start-reader.sh: what can be told about a reader's start before
# anything is built or started. `reader_arguments ARGS...` splits the arguments at "--" into
# reader_args and double_args, takes the reader's arguments as one magazine path (the reader
# joins them with spaces) resolved against the caller's folder, chooses the backend, and
# returns non-zero, with one line on stderr, when the magazine file or the display cannot be
# opened, or the file is no magazine.

# True when the X display $1 (":N", "unix:N", "HOST:N", each maybe with ".SCREEN") has a
# server listening.
x_display_answers() {
  local host=${1%:*} number=${1##*:}
  number=${number%%.*}
  case "$number" in '' | *[!0-9]*) return 1 ;; esac
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null
  else
    timeout 5 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
  fi
}

# True when the file $1 starts as a magazine file does (its magic, "KVAG" or "jmag"): the
# reader would show its home screen without a word for anything else.
is_magazine_file() {
  local magic
  magic=$(head -c 4 -- "$1" 2>/dev/null | tr -d '\0')
  [ "$magic" = KVAG ] || [ "$magic" = jmag ]
}

reader_arguments() {
  reader_args=()
  double_args=()
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
      shift
      double_args=("$@")
      break
    fi
    reader_args+=("$1")
    shift
  done

  if [ ${#reader_args[@]} -gt 0 ]; then
    local magazine="${reader_args[*]}"
    [ "${magazine#/}" != "$magazine" ] || magazine="$PWD/$magazine"
    local why=""
    if [ ! -e "$magazine" ]; then
      why="no such file"
    elif [ ! -f "$magazine" ] || [ ! -r "$magazine" ]; then
      why="not a readable file"
    elif ! is_magazine_file "$magazine"; then
      why="not a magazine file"
    fi
    if [ -n "$why" ]; then
      echo "run.sh: the magazine file $magazine cannot be opened ($why); nothing started" >&2
      return 2
    fi
    reader_args=("$magazine")
  fi

  backend="${QUILLORA_BACKEND:-}"
  if [ "$backend" != sdl ] && [ "$backend" != headless ]; then
    backend=headless
    [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || backend=sdl
  fi
  # Only an X display can be looked at from here; a Wayland one is left to the reader.
  if [ "$backend" = sdl ] && [ -n "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
     ! x_display_answers "$DISPLAY"; then
    echo "run.sh: the display $DISPLAY cannot be opened (no X server answers there); nothing started." \
         "QUILLORA_BACKEND=headless runs the reader without a window." >&2
    return 1
  fi
  return 0
}
