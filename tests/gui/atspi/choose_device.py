#!/usr/bin/python3
# Inside a desktop session with the accessibility bus: waits for the
# wizard's device list, chooses the next device with the keyboard (Alt+N
# to page 2, where the list has the focus, then Down) and prints the chosen
# device as the accessibility bus tells it: "CHOSEN=<text>".
import subprocess
import sys

import pyatspi

from wizard_tree import application, find, poll


def device_list():
    app = application()
    return app and find(app, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX
                        and a.name == "Select Kelmark Device")


def chosen(combo):
    text = combo.queryText()
    return text.getText(0, text.characterCount)


combo = poll(device_list, 20)
if combo is None:
    print("NO-DEVICE-LIST")
    sys.exit(3)
before = poll(lambda: chosen(combo), 10)
print("OPENED=" + (before or ""))
window = subprocess.run(["xdotool", "search", "--sync", "--name", "Kelmark Project Setup"],
                        capture_output=True, text=True, timeout=20).stdout.split()
if window:
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], timeout=10)
subprocess.run(["xdotool", "key", "--delay", "100", "alt+n"], check=True, timeout=10)
poll(lambda: combo.getState().contains(pyatspi.STATE_FOCUSED), 10)
subprocess.run(["xdotool", "key", "Down"], check=True, timeout=10)
after = poll(lambda: chosen(combo) != before and chosen(combo), 10)
print("CHOSEN=" + (after or ""))
