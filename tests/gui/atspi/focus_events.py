#!/usr/bin/python3
# Inside a desktop session with the accessibility bus: what a screen reader
# is told as the keyboard moves.
#  1. In a fresh window (Company name empty), Tab from the first field into
#     the next, empty one: prints "FIRST=<event> <name>", the first event
#     told of that field (a reader must hear its focus before any caret
#     event).
#  2. With a file open, on page 2 the device list opened with Alt+Down,
#     then Down: prints
#     "OPENROW=<name>" for the list's row the focus was last told to be on, and
#     "CURSOR=<name>" for the focused row of the list.
import sys

import pyatspi

from accessibles import device_list, find, focus_window, key, poll, pump, wizard_and_company

events = []


def on_event(event):
    try:
        parent = event.source.parent
        events.append((event.type, event.source.getRole(), event.source.name or "",
                       event.detail1, parent.getRole() if parent is not None else None))
    except Exception:
        pass


app, company = wizard_and_company()
focus_window()
poll(lambda: company.getState().contains(pyatspi.STATE_FOCUSED), 10)
for kind in ("object:text-caret-moved", "object:state-changed:focused", "focus:",
             "object:text-selection-changed"):
    pyatspi.Registry.registerEventListener(on_event, kind)
pump(1)
events.clear()
if company.queryText().characterCount == 0:
    key("Tab")
    pump(2)
    told = [e for e in events
            if e[2] == "Contact" and not (e[0].endswith("focused") and not e[3])]
    print("FIRST=" + (" ".join((told[0][0], told[0][2])) if told else "nothing"))
    sys.exit(0)

key("alt+n")
pump(1.5)
key("alt+Down")
pump(1.5)
key("Down")
pump(2)
# Rows of the list itself, as the reader knows it (not of a popup of its own).
rows = [e for e in events
        if e[1] == pyatspi.ROLE_LIST_ITEM and e[4] == pyatspi.ROLE_COMBO_BOX
        and (e[0] == "focus:" or (e[0].endswith("focused") and e[3]))]
print("OPENROW=" + (rows[-1][2] if rows else "nothing"))
combo = device_list(app)
focused = combo and find(combo, lambda a: a.getRole() == pyatspi.ROLE_LIST_ITEM
                         and a.getState().contains(pyatspi.STATE_FOCUSED))
print("CURSOR=" + (focused.name if focused else "nothing"))
key("Escape")
pump(0.5)
