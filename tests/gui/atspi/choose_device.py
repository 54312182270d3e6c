#!/usr/bin/python3
# Inside a desktop session with the accessibility bus: waits for the
# wizard's device list, chooses the next device with the keyboard (Alt+N
# to page 2, where the list has the focus, then Down) and prints the chosen
# device as the accessibility bus tells it: "CHOSEN=<text>".
import sys

import pyatspi

from accessibles import application, device_list, focus_window, key, poll


def chosen(combo):
    text = combo.queryText()
    return text.getText(0, text.characterCount)


combo = poll(lambda: device_list(application()), 20)
if combo is None:
    print("NO-DEVICE-LIST")
    sys.exit(3)
before = poll(lambda: chosen(combo), 10)
print("OPENED=" + (before or ""))
focus_window()
key("alt+n", delay_ms=100)
poll(lambda: combo.getState().contains(pyatspi.STATE_FOCUSED), 10)
key("Down", delay_ms=12)
after = poll(lambda: chosen(combo) != before and chosen(combo), 10)
print("CHOSEN=" + (after or ""))
