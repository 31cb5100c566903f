// host_sdl_keys.cpp: the table from SDL key codes to the platform's virtual keys, and SDL key
// events as the window system's. Calls nothing.
#include "hosts/host_sdl_keys.h"

namespace vantrel::sdl {

// Maps SDL key codes to virtual-key numbers and fills key events from them. Letters, digits, F1 to
// F12 and keypad 1 to 9 are computed by offset, which works because SDL numbers each of these runs
// consecutively; other keys go through a switch, where left and right modifiers share one code.
// Zero means no mapping, and KeyEventFor then rejects the key.
unsigned VirtualKeyFor(SDL_Keycode key) {
    // Letters by meaning, as the virtual key of a layout's letter is that letter in capitals.
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDLK_c lies two past SDLK_a, so it gives 0x43.
        return 0x41u + static_cast<unsigned>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return 0x30u + static_cast<unsigned>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 0x70u + static_cast<unsigned>(key - SDLK_F1);
    }
    // Keypad 0 cannot join this range: SDL numbers it after keypad 9, while its virtual key 0x60
    // comes before 0x61. The switch handles it.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return 0x61u + static_cast<unsigned>(key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_BACKSPACE:
        return 0x08; // VK_BACK
    case SDLK_TAB:
        return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12; // VK_MENU
    case SDLK_PAUSE:
        return 0x13;
    case SDLK_CAPSLOCK:
        return 0x14;
    case SDLK_ESCAPE:
        return 0x1B;
    case SDLK_SPACE:
        return 0x20;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    case SDLK_KP_0:
        return 0x60;
    case SDLK_KP_MULTIPLY:
        return 0x6A;
    case SDLK_KP_PLUS:
        return 0x6B;
    case SDLK_KP_MINUS:
        return 0x6D;
    case SDLK_KP_PERIOD:
        return 0x6E;
    case SDLK_KP_DIVIDE:
        return 0x6F;
    default:
        return 0;
    }
}

// Writes to the event only when the key has a code, and then sets just the kind, the key and the
// modifiers. Other fields keep their earlier values, so Handle resets the event first.
bool KeyEventFor(const SDL_KeyboardEvent& key, HostEvent& event) {
    const unsigned code = VirtualKeyFor(key.keysym.sym);
    if (code == 0) {
        return false;
    }
    event.kind = key.type == SDL_KEYDOWN ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
    event.virtualKey = code;
    // Each KMOD mask covers the left and the right key, so either one sets the flag.
    event.control = (key.keysym.mod & KMOD_CTRL) != 0;
    event.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    event.alt = (key.keysym.mod & KMOD_ALT) != 0;
    return true;
}

} // namespace vantrel::sdl
