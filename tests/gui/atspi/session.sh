#!/bin/sh
# Runs inside xvfb-run and dbus-launch: the accessibility bus, a window
# manager where KELMARK_WINDOW_MANAGER names one, the wizard with a project
# file ("-" for none: a fresh window), and the script with its arguments.
# Usage: session.sh PROGRAM FILE SCRIPT [ARGUMENT]...
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
helpers=
if [ -n "$KELMARK_WINDOW_MANAGER" ]; then
  "$KELMARK_WINDOW_MANAGER" >/dev/null 2>&1 &
  helpers=$!
  sleep 1
fi
# Orca, where KELMARK_SCREEN_READER names it, with a speech server that
# says nothing aloud, in a home of its own (the session's HOME is a
# temporary folder).
if [ -n "$KELMARK_SCREEN_READER" ]; then
  here=$(dirname "$0")/orca
  mkdir -p "$HOME/.local/share/orca"
  cp "$here/user-settings.conf" "$HOME/.local/share/orca/"
  PYTHONPATH=$here XDG_DATA_HOME=$HOME/.local/share "$KELMARK_SCREEN_READER" --replace --debug-file="$HOME/orca.debug" \
    >/dev/null 2>&1 &
  helpers="$helpers $!"
  sleep 5
fi
if [ "$2" = "-" ]; then
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
else
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" "$2" &
fi
program=$!
# -B: the shared module is imported without leaving its compiled copy here.
script=$3
shift 3
/usr/bin/python3 -B "$script" "$@"
status=$?
kill "$program" "$bus" 2>/dev/null
# Orca does not end on SIGTERM while it waits on the bus.
[ -n "$helpers" ] && kill -9 $helpers 2>/dev/null
exit $status
