# The wizard as the accessibility bus shows it: finding its objects and
# waiting for them, for the scripts beside this one.
import time

import pyatspi


def find(node, wanted, depth=0):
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
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = what()
        if value:
            return value
        time.sleep(0.1)
    return None


def application():
    return find(pyatspi.Registry.getDesktop(0),
                lambda a: a.getRole() == pyatspi.ROLE_APPLICATION
                and "setup" in (a.name or "").lower(), 1)
