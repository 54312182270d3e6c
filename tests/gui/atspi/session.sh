#!/bin/sh
# Runs inside xvfb-run and dbus-launch: the accessibility bus, the wizard
# with a project file, and the chooser. Usage: session.sh PROGRAM FILE SCRIPT
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" "$2" &
program=$!
/usr/bin/python3 "$3"
status=$?
kill "$program" "$bus" 2>/dev/null
exit $status
