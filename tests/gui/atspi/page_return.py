#!/usr/bin/python3
# Inside a desktop session with the accessibility bus, a file open: Next,
# then Back to the first page. Prints "SHOWN=<name>" for each label the bus
# told to be showing anew on the way back (a reader that keeps what it is
# told reads such labels as the page's loose text), then "DONE".
import pyatspi

from accessibles import focus_window, key, poll, pump, wizard_and_company

shown = []


def on_event(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_LABEL:
            shown.append(event.source.name or "")
    except Exception:
        pass


app, company = wizard_and_company()
focus_window()
poll(lambda: company.getState().contains(pyatspi.STATE_FOCUSED), 10)
pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
key("alt+n")
pump(1.5)
shown.clear()
key("alt+b")
pump(2)
for name in shown:
    print("SHOWN=" + name)
print("DONE")
