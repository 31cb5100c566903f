#!/usr/bin/env python3
"""close_window.py WINDOW: asks an X window to close as a window manager's close button does
(WM_PROTOCOLS / WM_DELETE_WINDOW). Used by desktop_e2e.sh; needs only libX11."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import x_message  # noqa: E402


def main():
    x_message.send("close_window.py", int(sys.argv[1]), "WM_PROTOCOLS", ["WM_DELETE_WINDOW"])


if __name__ == "__main__":
    main()
