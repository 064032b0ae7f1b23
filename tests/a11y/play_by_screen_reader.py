#!/usr/bin/python3
"""Plays the opening of a game through AT-SPI, as a screen reader user would:
finds the start dialog, chooses a group by name and starts, reads the panel's
figures of the selected country, selects another country by name on the map,
and reads an alert box. Prints what it read; exits non-zero on any miss."""
import sys
import time

import pyatspi

TIMEOUT = 30.0


def say(text):
    print(text, flush=True)


def wait_for(what, find, timeout=TIMEOUT):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes under us while the game builds it
            found = None
        if found:
            return found
        time.sleep(0.2)
    sys.exit("not found within %gs: %s" % (timeout, what))


def nodes(root, depth=0, limit=40):
    if root is None or depth > limit:
        return
    yield root
    try:
        count = root.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = root.getChildAtIndex(i)
        except Exception:
            continue
        yield from nodes(child, depth + 1, limit)


def find(root, role=None, name=None, starts=None):
    for n in nodes(root):
        try:
            if role and n.getRoleName() != role:
                continue
            if name is not None and n.name != name:
                continue
            if starts is not None and not (n.name or "").startswith(starts):
                continue
            return n
        except Exception:
            continue
    return None


def press(node, names=("Press", "press", "click", "SetFocus")):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in names:
            action.doAction(i)
            return
    sys.exit("no press action on %r (has %s)" % (node.name,
             [action.getName(i) for i in range(action.nActions)]))


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and (a.name or "").lower() == "kestrova":
            return a
    return None


game = wait_for("the game on the accessibility bus", app)
say("application: %s" % game.name)

groups = wait_for("the start dialog's groups", lambda: find(game, "list", "Groups to lead"))
say("start dialog: list '%s' with %d groups" % (groups.name, groups.childCount))
union = wait_for("the European Union among them", lambda: find(groups, "list item", "European Union"))
press(union)
start = wait_for("the start button", lambda: find(game, "push button", starts="Start as leader of"))
say("button: %s" % start.name)
press(start)

frame = wait_for("the main window playing",
                 lambda: find(game, "frame", starts="QV - playing with"))
say("main window: %s" % frame.name)


def panel_labels():
    labels = []
    for n in nodes(frame):
        try:
            if n.getRoleName() == "label" and n.name:
                labels.append(n.name)
        except Exception:
            pass
    return labels


def panel_shows(country):
    labels = panel_labels()
    return labels if any(country in text for text in labels) else None


labels = wait_for("the panel's figures of Portugal", lambda: panel_shows("Portugal"))
say("panel: " + " | ".join(labels[:12]))

world = wait_for("the map's list of countries", lambda: find(frame, "list", "World map"))
say("map: list '%s' with %d countries" % (world.name, world.childCount))
brazil = wait_for("Brazil on the map", lambda: find(world, "list item", "Brazil"))
say("Brazil: %s" % brazil.description)
press(brazil)
labels = wait_for("the panel's figures of Brazil", lambda: panel_shows("Brazil"))
say("panel after choosing Brazil: " + " | ".join(labels[:12]))

about = wait_for("Help > About", lambda: find(frame, "menu item", "About"))
press(about)
box = wait_for("the About alert", lambda: find(game, "alert"))
text = " ".join(n.name for n in nodes(box) if n.getRoleName() == "label" and n.name)
say("alert: " + text.replace("\n", " ")[:160])
if "Version" not in text:
    sys.exit("the alert does not read as the About box: %r" % text)
press(wait_for("the alert's button", lambda: find(box, "push button")))
say("the screen reader played the opening")
