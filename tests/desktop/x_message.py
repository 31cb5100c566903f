"""x_message.py: sends an X client message through libX11 (ctypes), between the desktop tests'
small X helpers (close_window.py, fullscreen_request.py) and the X server."""
import ctypes
import sys


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def send(caller, window, message_type, data, to_root=False, event_mask=0):
    """Sends WINDOW a ClientMessage of MESSAGE_TYPE (an atom's name) with DATA (ints or atom
    names, up to five), to the window itself or, with TO_ROOT, to the root window under
    EVENT_MASK (as window manager requests go). Ends the program, named CALLER, without a
    display."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit(f"{caller}: cannot open the display")

    def atom(name):
        return x11.XInternAtom(display, name.encode(), 0)

    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = atom(message_type)
    event.xclient.format = 32
    for i, value in enumerate(data):
        event.xclient.data[i] = atom(value) if isinstance(value, str) else value
    target = x11.XDefaultRootWindow(display) if to_root else window
    x11.XSendEvent(display, target, 0, event_mask, ctypes.byref(event))
    x11.XFlush(display)
