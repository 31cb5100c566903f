// host_sdl_keys.h: the desktop's keys as the platform's virtual-key codes and key events. Calls
// nothing.
#pragma once

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <vantrel/host.h>

namespace vantrel::sdl {

// The host's event translation calls this for every key: the virtual key (letters 0x41..0x5A by
// the key's meaning in the keyboard layout, digits 0x30..0x39, ...), or 0 for a key the platform
// has no code for, which is then dropped.
unsigned VirtualKeyFor(SDL_Keycode key);

// A key pressed or let go as the window system's event, with its modifiers; false for a key the
// platform has no code for.
bool KeyEventFor(const SDL_KeyboardEvent& key, HostEvent& event);

} // namespace vantrel::sdl
