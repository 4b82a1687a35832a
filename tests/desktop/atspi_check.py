#!/usr/bin/python3
"""Reads the program as a screen reader does, over AT-SPI, and checks what it hears.

Form1, the bench panel and the call log: every control that takes input or shows a result has
a name of its own (not its group box's title), result fields are read-only and not editable,
their text readable; the grids and tables are named; a press on "DLLStart" made through
AT-SPI's own action reaches the client as a change of the result fields' text.
Usage: atspi_check.py  (with the program running on the session's AT-SPI bus)
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

NAMED_ROLES = {
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST,
    pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST_BOX,
}
# Not walked into: their cells and items are the table's, and there are thousands of them.
LEAF_ROLES = NAMED_ROLES | {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX}
failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, file=sys.stderr)


def walk(node):
    yield node
    if node.getRole() in LEAF_ROLES:
        return
    for child in node:
        if child is not None:
            yield from walk(child)


def find_window(title, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == title:
                    return window
        time.sleep(0.2)
    print("FAILED: no window \"%s\" on the AT-SPI bus" % title, file=sys.stderr)
    sys.exit(1)


def controls(window):
    return [node for node in walk(window) if node.getRole() in NAMED_ROLES]


def name_of(control):
    # Qt on Linux names a drop-down by its current choice, and its label by a relation.
    if control.getRole() == pyatspi.ROLE_COMBO_BOX:
        for relation in control.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
                return relation.getTarget(0).name
        return ""
    return control.name


def check_names(window, box_titles):
    seen = {}
    found = controls(window)
    for control in found:
        name = name_of(control)
        role = control.getRoleName()
        if not name:
            fail("%s: a %s without a name" % (window.name, role))
            continue
        if name in box_titles:
            fail("%s: a %s named only by its group box, \"%s\"" % (window.name, role, name))
        if name in seen:
            fail("%s: two controls named \"%s\"" % (window.name, name))
        seen[name] = control
    print("%s: %d controls, each with a name of its own" % (window.name, len(found)))
    return seen


def text_of(control):
    text = control.queryText()
    return text.getText(0, text.characterCount)


def check_results(named):
    results = 0
    for name, control in named.items():
        if control.getRole() not in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT):
            continue
        states = control.getState()
        if states.contains(pyatspi.STATE_SENSITIVE):
            continue  # an input field
        results += 1
        if states.contains(pyatspi.STATE_EDITABLE):
            fail("the result field \"%s\" says it is editable" % name)
        if not states.contains(pyatspi.STATE_READ_ONLY):
            fail("the result field \"%s\" does not say it is read-only" % name)
        if not control.description:
            fail("the result field \"%s\" has no description" % name)
        text_of(control)  # its text can be read
    if results != 124:
        fail("Form1 shows %d result fields, not 124" % results)
    print("Form1: %d result fields, read-only" % results)


def expect(named, window, names):
    for name in names:
        if name not in named:
            fail("%s: nothing is named \"%s\"" % (window, name))


def press_and_hear(named, button_name, field, text):
    """Presses the button through AT-SPI's action and waits for the field's new text."""
    heard = []
    loop = GLib.MainLoop()

    def listener(event):
        try:
            if event.source.name == field and event.any_data == text:
                heard.append(event.type)
                loop.quit()
        except Exception:  # an object gone meanwhile
            pass

    pyatspi.Registry.registerEventListener(listener, "object:text-changed:insert")
    # The program learns of the listener from the registry; give it a moment.
    GLib.timeout_add(500, lambda: (do_press(button_name), False)[1])
    GLib.timeout_add(15000, loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(listener, "object:text-changed:insert")
    if not heard:
        fail("the press on %s was not announced as \"%s\" in \"%s\"" % (button_name, text, field))
    else:
        print("heard %s: \"%s\" in \"%s\"" % (heard[0], text, field))


buttons = {}


def do_press(name):
    action = buttons[name].queryAction()
    action.doAction(0)


def main():
    form = find_window("Form1")
    named = check_names(form, {"READ / GET", "WRITE / SET", "DLL Initialisation", "Erweiterte USB-Prozeduren"})
    expect(named, "Form1", ["Get_VID_PID, Response 1", "Set_VID_PID, New_VID", "Number of USB Messages:",
                            "I2C Received Data", "I2C Data Input:", "DLLStart, DLLStartNum"])
    check_results(named)
    for node in walk(form):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name:
            buttons[node.name] = node
    press_and_hear(named, "DLLStart", "DLLStart, DLLStartNum", "OK")

    panel = find_window("Simulated MCP2221")
    panel_named = check_names(panel, {"USB link", "GP pins", "DAC and ADC", "Clock and interrupt", "I2C bus",
                                      "Faults"})
    expect(panel_named, "the panel", ["ADC2", "ADC2 volts", "ADC2 slider", "GP0", "Function:", "EEPROM",
                                      "Nothing acknowledges at address, address", "Planned faults"])

    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$", "windowactivate", "--sync",
                    "key", "ctrl+l"], check=True)
    log = find_window("Call log")
    log_named = check_names(log, set())
    expect(log_named, "the call log", ["Filter by function name", "Library calls"])

    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("A screen reader hears every control by a name of its own.")


main()
