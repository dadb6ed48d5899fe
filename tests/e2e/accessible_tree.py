#!/usr/bin/env python3
"""Prints what the accessibility bus (AT-SPI) shows of a program's windows,
one "role: name" line a node, indented by depth: every top-level window, or
only those of the given role and name.
    accessible_tree.py [ROLE NAME]"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def show(node, depth=0):
    print("  " * depth + f"{node.get_role_name()}: {node.get_name()}")
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            show(child, depth + 1)


def main():
    wanted = tuple(sys.argv[1:3])
    desktop = Atspi.get_desktop(0)
    for a in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(a)
        for w in range(application.get_child_count()):
            window = application.get_child_at_index(w)
            if not wanted or (window.get_role_name(), window.get_name()) == wanted:
                show(window)


if __name__ == "__main__":
    main()
