#!/usr/bin/env bash
# Starts the built program again and again, as an agent starts it, and keeps
# what each start left: on a virtual display of its own (Xvfb, no window
# manager, as the whole-process tests have it) the program is started from a
# program folder laid out as scripts/prepare_demo.sh lays one out, the
# administrator's password is typed into the login dialog with xdotool, the
# main window is awaited, then closed the way a window manager closes it, and
# the program's end awaited. Needs a build (./scripts/build.sh) with the demo
# tools.
#
#   STARTS=300 LANES=3 LOAD=8 scripts/start_loop.sh
#
# STARTS   how many starts in all (300)
# LANES    how many starts run side by side, each on its own display (1)
# LOAD     stress-ng --cpu workers kept busy beside the loop; 0: none (0)
# OUT      the folder that keeps everything (a new one under /tmp)
# WM       a window manager started on each display before the program, as an
#          agent's desktop has one (e.g. openbox); none when empty ()
# QT_LOGGING_RULES is passed on to the program as given.
#
# Every start gets OUT/start-N/ with the program's output (program.log), the
# steps as the loop saw them, timed from the start (steps.log), and the exit
# status. Starts are taken in pairs: the first of a pair in a fresh folder
# (the stores are created), the second again in the same folder (they are
# opened). A start
# that fails keeps its folder; when the program was still running its
# threads' backtraces are taken (gdb) before it is stopped, and a core dump
# it left is read the same way. OUT/summary.txt sums everything up.
# Only the processes started here are ever stopped here.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
STARTS=${STARTS:-300}
LANES=${LANES:-1}
LOAD=${LOAD:-0}
OUT=${OUT:-$(mktemp -d /tmp/start_loop.XXXXXX)}
WM=${WM:-}
WINDOW_TIMEOUT_S=60
EXIT_TIMEOUT_S=30
PASSWORD=admin

# The system's Python starts quickest (no version-manager shim before it).
python=$(command -v /usr/bin/python3 || command -v python3 || true)
for tool in Xvfb xdotool gdb "$python"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install_deps.sh installs it)"; exit 2; }
done
if [ "$LOAD" != 0 ]; then
  command -v stress-ng >/dev/null || { echo "stress-ng is missing (apt-get install stress-ng)"; exit 2; }
fi
[ -x "$BUILD_DIR/velmaro" ] || { echo "no $BUILD_DIR/velmaro: build first"; exit 2; }
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

# One program folder to copy from: the demo layout, stores not yet made.
template="$OUT/template"
DEMO_HOME="$template" ./scripts/prepare_demo.sh >"$OUT/prepare.log" 2>&1 || {
  echo "the program folder could not be prepared (see $OUT/prepare.log)"
  exit 2
}

# The close request (WM_DELETE_WINDOW) a window manager sends when the agent
# closes a window; xdotool has none.
close_window() {
  DISPLAY="$1" "$python" - "$2" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
ok = x.XSendEvent(d, e.xclient.window, 0, 0, ctypes.byref(e))
x.XSync(d, 0)
x.XCloseDisplay(d)
sys.exit(0 if ok else 1)
PY
}

# Alive and not a zombie.
alive() {
  local state
  state=$(sed -n 's/^[0-9]* (.*) \([A-Za-z]\) .*/\1/p' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

now_ms() { date +%s%3N; }

# The largest visible window whose name matches $2 on display $1, as "id
# width", or nothing.
find_window() {
  local id best="" best_area=0 best_width=0 WIDTH HEIGHT
  for id in $(DISPLAY="$1" xdotool search --onlyvisible --name "$2" 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(DISPLAY="$1" xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    if [ $((WIDTH * HEIGHT)) -gt "$best_area" ]; then best=$id best_area=$((WIDTH * HEIGHT)) best_width=$WIDTH; fi
  done
  [ -n "$best" ] && echo "$best $best_width"
}

# Backtraces of every thread of the running process $1 (program $2), into $3.
backtraces() { gdb -batch -ex "info threads" -ex "thread apply all bt" "$2" -p "$1" >"$3" 2>&1 || true; }

# One start in folder $2 with its record in $1. Prints one word: how it went.
one_start() {
  local dir=$1 home=$2 t0 display="" xvfb pid result="" window="" rc
  mkdir -p "$dir"
  step() { echo "$(($(now_ms) - t0)) ms $*" >>"$dir/steps.log"; }
  t0=$(now_ms)
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    display=$(tr -d '\n' <"$dir/display")
    [ -n "$display" ] && break
    sleep 0.05
  done
  if [ -z "$display" ]; then
    kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
    echo "no-display"; return
  fi
  display=":$display"
  step "display $display up"
  local wm=""
  if [ -n "$WM" ]; then
    DISPLAY="$display" "$WM" >"$dir/wm.log" 2>&1 &
    wm=$!
    # The window manager has taken the screen once it names itself on the root.
    for _ in $(seq 200); do
      DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
    step "window manager $WM up"
  fi

  (
    cd "$home" || exit 99
    ulimit -c unlimited
    exec env DISPLAY="$display" QT_QPA_PLATFORM=xcb \
      QT_MESSAGE_PATTERN="%{time process} [%{threadid}] %{type} %{category}: %{message}" \
      ./velmaro >"$dir/program.log" 2>&1
  ) &
  pid=$!
  step "program started, pid $pid"

  # The login dialog.
  local deadline=$(( $(now_ms) + WINDOW_TIMEOUT_S * 1000 ))
  while [ -z "$window" ] && alive "$pid" && [ "$(now_ms)" -lt $deadline ]; do
    window=$(find_window "$display" '^Logowanie')
    window=${window%% *}
    [ -n "$window" ] || sleep 0.1
  done
  if [ -z "$window" ]; then
    if alive "$pid"; then result=stalled-before-login; else result=ended-before-login; fi
  else
    step "login dialog $window"
    # The login stays blank (the administrator), the password is typed, Enter confirms.
    DISPLAY="$display" xdotool windowfocus --sync "$window" || step "the dialog could not be focused"
    DISPLAY="$display" xdotool key Tab
    DISPLAY="$display" xdotool type --delay 20 "$PASSWORD"
    DISPLAY="$display" xdotool key Return
    step "password typed, Enter"
    local found
    window=""
    deadline=$(( $(now_ms) + WINDOW_TIMEOUT_S * 1000 ))
    while alive "$pid" && [ "$(now_ms)" -lt $deadline ]; do
      found=$(find_window "$display" '^Velmaro$')
      if [ -n "$found" ] && [ "${found##* }" -gt 400 ]; then window=${found%% *}; break; fi
      sleep 0.1
    done
    if [ -z "$window" ]; then
      if alive "$pid"; then result=stalled-before-main-window; else result=ended-before-main-window; fi
    else
      step "main window $window"
      close_window "$display" "$window" || step "the close request could not be sent"
      step "close requested"
      deadline=$(( $(now_ms) + EXIT_TIMEOUT_S * 1000 ))
      while alive "$pid" && [ "$(now_ms)" -lt $deadline ]; do sleep 0.1; done
      alive "$pid" && result=stalled-on-close
    fi
  fi

  if alive "$pid"; then
    local w
    for w in $(DISPLAY="$display" xdotool search --onlyvisible --name '.' 2>/dev/null); do
      step "window on the screen: $w \"$(DISPLAY="$display" xdotool getwindowname "$w" 2>/dev/null)\""
    done
    step "still running: backtraces taken, program stopped"
    backtraces "$pid" "$home/velmaro" "$dir/backtraces.txt"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid"
  rc=$?
  echo "$rc" >"$dir/exit_status"
  step "ended, exit status $rc"
  if [ -z "$result" ]; then
    if [ "$rc" = 0 ]; then result=ok; else result=bad-exit-$rc; fi
  fi
  local core
  for core in "$home"/core*; do
    [ -f "$core" ] || continue
    gdb -batch -ex "info threads" -ex "thread apply all bt" "$home/velmaro" "$core" >"$dir/core_backtraces.txt" 2>&1
    mv "$core" "$dir/"
  done
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; fi
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  echo "$result" >"$dir/result"
  echo "$result"
}

# One lane: the pairs $1, $1+LANES, ... Both starts of a pair run in this
# lane, one after the other: one program folder never has two programs.
lane() {
  local pair=$1 home n result
  while [ $((2 * pair - 1)) -le "$STARTS" ]; do
    home="$OUT/home-$pair"
    rm -rf "$home"
    cp -a "$template" "$home"
    for n in $((2 * pair - 1)) $((2 * pair)); do
      [ "$n" -le "$STARTS" ] || break
      result=$(one_start "$OUT/start-$n" "$home")
      echo "start $n: $result"
      [ "$result" = ok ] || cp -a "$home" "$OUT/start-$n/folder"
    done
    rm -rf "$home"
    pair=$((pair + LANES))
  done
}

load_pid=""
stop_load() {
  if [ -n "$load_pid" ]; then
    kill "$load_pid" 2>/dev/null
    wait "$load_pid" 2>/dev/null
    load_pid=""
  fi
}
trap stop_load EXIT
if [ "$LOAD" != 0 ]; then
  stress-ng --cpu "$LOAD" --timeout $((STARTS * 120))s --quiet &
  load_pid=$!
fi

echo "== $STARTS starts, $LANES side by side, load: ${LOAD} stress-ng workers; kept in $OUT"
lanes=()
for l in $(seq "$LANES"); do
  lane "$l" &
  lanes+=($!)
done
for p in "${lanes[@]}"; do wait "$p"; done
stop_load
rm -rf "$OUT"/home-*

{
  echo "starts: $STARTS ($LANES side by side, ${LOAD} stress-ng workers beside)"
  cat "$OUT"/start-*/result 2>/dev/null | sort | uniq -c | sort -rn
  # How long the windows took: login dialog after the start, main window after Enter.
  for what in "login dialog" "main window"; do
    grep -h "$what" "$OUT"/start-*/steps.log 2>/dev/null | awk '{print $1}' | sort -n |
      awk -v what="$what" '{v[NR]=$1} END {if (NR) printf "%s shown: median %d ms, longest %d ms after the start\n", what, v[int((NR+1)/2)], v[NR]}'
  done
  for d in "$OUT"/start-*; do
    [ "$(cat "$d/result" 2>/dev/null)" = ok ] || echo "failed: $d ($(cat "$d/result" 2>/dev/null || echo unknown))"
  done
} | tee "$OUT/summary.txt"
