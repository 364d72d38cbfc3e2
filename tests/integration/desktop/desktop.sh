#!/usr/bin/env bash
# Runs each test program given on a virtual display of its own (Xvfb) under
# the openbox window manager (with the product's configuration,
# tools/openbox), with the real X11 platform instead of the
# offscreen one. The display is the first free one from :90 on; both servers
# are ended by their pids whatever happens. A program that crashes, hangs
# (more than SORVIK_DESKTOP_TIMEOUT seconds, 60 unless set) or fails fails
# the suite.
#   desktop.sh PROGRAM...
set -uo pipefail
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "desktop.sh: $tool is not installed (tools/deps installs it); skipped" >&2
    exit 77
  fi
done

xvfb_pid= wm_pid= root=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$root" ] && rm -rf "$root"
}
trap cleanup EXIT

# A display nobody holds: no lock file and no socket. Xvfb refuses a taken
# one, so a race with another suite (the desktop suites run side by side)
# only moves us on to the next number: the display is ours once its lock
# file names our server.
display=
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null &&
     [ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
    display=":$n"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=
done
if [ -z "$display" ]; then
  echo "desktop.sh: no free display from :90 to :140" >&2
  exit 1
fi
export DISPLAY=$display

root=$(mktemp -d)
# The product's own configuration of the manager, as the served desktop has it.
tools=$(cd "$(dirname "$0")/../../../tools" && pwd)
DISPLAY=$display XDG_CONFIG_HOME=$tools openbox --sm-disable --config-file "$tools/openbox/rc.xml" >/dev/null 2>&1 &
wm_pid=$!
# The manager has taken the screen once it answers for its root window.
sleep 0.5
if ! kill -0 "$wm_pid" 2>/dev/null; then
  echo "desktop.sh: openbox did not start on $display" >&2
  exit 1
fi

# The screenshots of this run only (SORVIK_GRAB_DIR: where the programs keep them).
if [ -n "${SORVIK_GRAB_DIR:-}" ]; then
  rm -rf "$SORVIK_GRAB_DIR" && mkdir -p "$SORVIK_GRAB_DIR"
fi

rc=0
for program in "$@"; do
  echo "== $(basename "$program") on $display under openbox"
  # Its error output is kept as well: a repaint asked for inside a paint fails it.
  { SORVIK_ROOT=$(mktemp -d -p "$root") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$root \
      timeout --kill-after=5 "${SORVIK_DESKTOP_TIMEOUT:-60}" "$program" 2>&1 1>&3 | tee "$root/errors" >&2; } 3>&1
  status=${PIPESTATUS[0]}
  if grep -q "Recursive repaint detected" "$root/errors" 2>/dev/null; then
    echo "desktop.sh: $(basename "$program") asked for a repaint inside a paint (Qt's \"Recursive repaint detected\")" >&2
    rc=1
  fi
  case $status in
    0) ;;
    124|137) echo "desktop.sh: $(basename "$program") hung (ended after ${SORVIK_DESKTOP_TIMEOUT:-60} s)" >&2; rc=1 ;;
    *) [ $status -gt 128 ] && echo "desktop.sh: $(basename "$program") crashed (signal $((status - 128)))" >&2
       rc=1 ;;
  esac
  kill -0 "$wm_pid" 2>/dev/null || { echo "desktop.sh: the window manager went away" >&2; rc=1; }
done
exit $rc
