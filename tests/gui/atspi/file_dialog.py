#!/usr/bin/python3
# Inside a desktop session with the accessibility bus (a window manager and
# a screen reader beside the wizard), with the processor kept busy: File,
# Open Project through the real file dialog, a number of times in a row.
# After each, the window must be the active one on the bus (a screen reader
# finds no active window otherwise and falls silent) with the keyboard on
# Company name. Prints "OPEN n=active" or "OPEN n=INACTIVE" for each, then
# "ACTIVE=k/n".
import multiprocessing
import subprocess
import sys

import pyatspi

from accessibles import find, key, poll, wizard_and_company

ROUNDS = 5


def spin():
    while True:
        pass


def focus_window():
    """Asks the window manager to activate the wizard's window, as a click
    on it would."""
    subprocess.run(["xdotool", "search", "--sync", "--name", "Kelmark Project Setup",
                    "windowactivate", "--sync"], timeout=20)


def active_frame(app):
    return find(app, lambda a: a.getRole() == pyatspi.ROLE_FRAME
                and a.getState().contains(pyatspi.STATE_ACTIVE), 1)


def open_dialog(app):
    return find(app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG and a.name == "Open"
                and a.getState().contains(pyatspi.STATE_ACTIVE), 1)


app, company = wizard_and_company()
focus_window()
poll(lambda: active_frame(app), 10)
path = sys.argv[1]
busy = [multiprocessing.Process(target=spin, daemon=True)
        for _ in range(multiprocessing.cpu_count())]
for process in busy:
    process.start()
active = 0
try:
    for round_ in range(1, ROUNDS + 1):
        key("ctrl+o")
        if not poll(lambda: open_dialog(app), 20):
            print(f"OPEN {round_}=NO-DIALOG")
            continue
        subprocess.run(["xdotool", "type", "--delay", "40", path], check=True, timeout=30)
        key("Return")
        ok = poll(lambda: not open_dialog(app) and active_frame(app)
                  and company.getState().contains(pyatspi.STATE_FOCUSED), 10)
        print(f"OPEN {round_}={'active' if ok else 'INACTIVE'}", flush=True)
        active += 1 if ok else 0
        if not ok:
            focus_window()  # the next round starts from an active window
            poll(lambda: active_frame(app), 5)
finally:
    for process in busy:
        process.terminate()
print(f"ACTIVE={active}/{ROUNDS}")
