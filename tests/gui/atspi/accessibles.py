# What the scripts of this folder share: finding the wizard's accessible
# objects on the accessibility bus, waiting for a condition, and the
# keyboard through xdotool. Imported by the scripts beside it (Python puts
# a script's own folder on its path).
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def find(node, wanted, depth=0):
    """The first object under node (node itself included) that wanted
    accepts, depth first; None when there is none or the bus fails."""
    if node is None or depth > 30:
        return None
    try:
        if wanted(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), wanted, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def poll(what, seconds):
    """what()'s first true value within seconds, or None."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = what()
        if value:
            return value
        time.sleep(0.1)
    return None


def application():
    """The wizard's application object on the desktop, or None."""
    return find(pyatspi.Registry.getDesktop(0),
                lambda a: a.getRole() == pyatspi.ROLE_APPLICATION
                and "setup" in (a.name or "").lower(), 1)


def wizard_and_company(missing="NO-WINDOW"):
    """The application object and its Company name field once both are on
    the bus; prints missing and ends the script with 3 when they are not
    within 20 s."""
    app = poll(application, 20)
    company = app and poll(lambda: find(app, lambda a: a.name == "Company name"), 20)
    if company is None:
        print(missing)
        sys.exit(3)
    return app, company


def device_list(app):
    """Page 2's device list under the application object, or None."""
    return find(app, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX
                and a.name == "Select Kelmark Device")


def focus_window():
    """Gives the wizard's window the keyboard."""
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "Kelmark Project Setup"],
                            capture_output=True, text=True, timeout=20).stdout.split()
    if window:
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], timeout=10)


def key(*keys, delay_ms=150):
    """Types the keys (xdotool's names), delay_ms apart."""
    subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *keys], check=True, timeout=10)


def pump(seconds):
    """Hands the bus's events to the listeners for seconds."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)
