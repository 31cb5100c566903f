// virtual_pad.cpp: a game controller for the desktop tests, preloaded into the real program
// (LD_PRELOAD): SDL's virtual joystick, driven by lines a test writes to the FIFO named by
// VANTREL_TEST_PAD ("attach", "detach", "press BUTTON", "release BUTTON", "axis AXIS VALUE",
// with SDL's game controller names: a, b, start, dpleft, leftshoulder, leftx...). With
// VANTREL_TEST_PAD_AT_START set, one is attached as the program starts its controllers (right
// after its first picture), so it is there before the player's first input. Calls SDL from its
// own thread, as SDL's joystick calls allow.
#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::mutex lock;
SDL_Joystick* pad = nullptr;

void Attach() {
    std::lock_guard<std::mutex> guard(lock);
    if (pad != nullptr) {
        return;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER; // SDL maps it as a controller by itself
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Vantrel test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    std::fprintf(stderr, "virtual pad: %s\n", pad != nullptr ? "attached" : SDL_GetError());
}

void Detach() {
    std::lock_guard<std::mutex> guard(lock);
    if (pad == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
        }
    }
}

void Command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    std::string name;
    int value = 0;
    words >> verb >> name >> value;
    if (verb == "attach") {
        Attach();
        return;
    }
    if (verb == "detach") {
        Detach();
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    if (pad == nullptr) {
        std::fprintf(stderr, "virtual pad: '%s' with none attached\n", line.c_str());
        return;
    }
    if (verb == "press" || verb == "release") {
        SDL_JoystickSetVirtualButton(pad, SDL_GameControllerGetButtonFromString(name.c_str()),
                                     verb == "press" ? 1 : 0);
    } else if (verb == "axis") {
        SDL_JoystickSetVirtualAxis(pad, SDL_GameControllerGetAxisFromString(name.c_str()),
                                   static_cast<Sint16>(value));
    }
}

void Serve(std::string fifo) {
    // Reopened after each writer: a test writes one command a time.
    for (;;) {
        std::ifstream in(fifo);
        if (!in) {
            return;
        }
        std::string line;
        while (std::getline(in, line)) {
            Command(line);
        }
    }
}

__attribute__((constructor)) void Start() {
    if (const char* fifo = std::getenv("VANTREL_TEST_PAD"); fifo != nullptr && *fifo != 0) {
        std::thread(Serve, std::string(fifo)).detach();
    }
}

} // namespace

// The program's own call, then the pad that was there before it started.
extern "C" int SDL_InitSubSystem(Uint32 flags) {
    using Init = int (*)(Uint32);
    static Init real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    const int result = real(flags);
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) != 0 &&
        std::getenv("VANTREL_TEST_PAD_AT_START") != nullptr) {
        Attach();
    }
    return result;
}
