#!/bin/sh
# Runs inside xvfb-run and dbus-launch: the accessibility bus, the wizard
# with a project file ("-" for none: a fresh window), and the script.
# Usage: session.sh PROGRAM FILE SCRIPT
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
if [ "$2" = "-" ]; then
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
else
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" "$2" &
fi
program=$!
/usr/bin/python3 -B "$3"
status=$?
kill "$program" "$bus" 2>/dev/null
exit $status
