#!/usr/bin/env python3
"""fullscreen_request.py WINDOW on|off: asks the window manager to make an X window full screen or
to give it back its size, as a desktop's own full-screen command does (_NET_WM_STATE with
_NET_WM_STATE_FULLSCREEN, sent to the root window). Used by desktop_window_e2e.sh; needs only
libX11."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import x_message  # noqa: E402


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("on", "off"):
        sys.exit("usage: fullscreen_request.py WINDOW on|off")
    add = 1 if sys.argv[2] == "on" else 0  # _NET_WM_STATE_ADD / _REMOVE
    substructure = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
    x_message.send("fullscreen_request.py", int(sys.argv[1]), "_NET_WM_STATE",
                   [add, "_NET_WM_STATE_FULLSCREEN", 0, 1],  # 1: from an ordinary application
                   to_root=True, event_mask=substructure)


if __name__ == "__main__":
    main()
