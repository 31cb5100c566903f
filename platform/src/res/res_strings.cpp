// res_strings.cpp: LoadStringW over the string table blocks of a module (sixteen strings to a
// block, block n + 1 holding ids 16n to 16n + 15). Calls the module lookup.
#include "res/res_registry.h"

#include <cstring>

using namespace vantrel::res;

extern "C" {

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax < 0) {
        return 0;
    }
    const Module* module = FindModule(hInstance);
    const WORD id = static_cast<WORD>(uID & 0xFFFF);
    long index = module == nullptr ? -1 : FindEntry(*module, 6, static_cast<WORD>((id >> 4) + 1));
    std::size_t length = 0;
    const std::uint8_t* text = nullptr;
    if (index >= 0) {
        std::span<const std::uint8_t> block = module->entries[static_cast<std::size_t>(index)].data;
        std::size_t pos = 0;
        for (unsigned n = 0;; ++n) {
            if (block.size() - pos < 2) {
                break; // a block cut short holds no more strings
            }
            const std::size_t count = ReadWord(block, pos);
            pos += 2;
            if (count > (block.size() - pos) / 2) {
                break;
            }
            if (n == (id & 15u)) {
                length = count;
                text = block.data() + pos;
                break;
            }
            pos += count * 2;
        }
    }
    if (cchBufferMax == 0) {
        // As the system does: the buffer receives a pointer to the stored, unterminated text.
        LPCWSTR pointer = length != 0 ? reinterpret_cast<LPCWSTR>(text) : nullptr;
        std::memcpy(static_cast<void*>(lpBuffer), &pointer, sizeof pointer);
        return static_cast<int>(length);
    }
    std::size_t copied = length < static_cast<std::size_t>(cchBufferMax - 1)
                             ? length
                             : static_cast<std::size_t>(cchBufferMax - 1);
    if (copied != 0) {
        std::memcpy(lpBuffer, text, copied * 2);
    }
    lpBuffer[copied] = 0;
    return static_cast<int>(copied);
}

} // extern "C"
