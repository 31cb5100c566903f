// res_probe.cpp: the calls of res_probe.h. Calls the platform's resource and drawing services.
#include "res_probe.h"

#include "fuzz_bytes.h"
#include "res/res_internal.h"

#include <vantrel/gdi.h>

#include <cstdint>
#include <vector>

namespace vantrel::fuzz {
namespace {

// The program's ids first, then neighbours the fuzzer can reach by changing one number.
constexpr WORD kIds[] = {1, 2, 3, 4, 101, 102, 103, 104, 105, 106, 0xFFFF};
constexpr WORD kTypes[] = {1, 2, 3, 4, 5, 6, 9, 10, 12, 14, 0xF00D};

volatile std::uint32_t sink;

void Touch(const void* data, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(data);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        sum += b[i];
    }
    sink = sum;
}

void ProbeRaw(HINSTANCE module) {
    for (WORD type : kTypes) {
        for (WORD id : kIds) {
            HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
            if (info == nullptr) {
                continue;
            }
            HGLOBAL loaded = LoadResource(module, info);
            const void* bytes = LockResource(loaded);
            DWORD size = SizeofResource(module, info);
            Require(bytes != nullptr || size == 0, "a found resource that cannot be locked");
            if (bytes != nullptr) {
                Touch(bytes, size);
            }
        }
    }
    // Names given as text and as "#n".
    const WCHAR* names[] = {u"#101", u"#105", u"TILES", u"#0", u"#65536", u""};
    for (const WCHAR* name : names) {
        for (WORD type : {2, 3, 10}) {
            HRSRC info = FindResourceW(module, name, MAKEINTRESOURCEW(type));
            if (info != nullptr) {
                Touch(LockResource(LoadResource(module, info)), SizeofResource(module, info));
            }
        }
    }
}

void ProbeStrings(HINSTANCE module) {
    for (UINT id : {0u, 1u, 2u, 3u, 15u, 16u, 104u, 105u, 65535u}) {
        // The read-only form: a pointer to the stored text and its length.
        const WCHAR* stored = nullptr;
        int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&stored), 0);
        Require(length >= 0 && (length == 0 || stored != nullptr), "a stored text without a place");
        if (length > 0) {
            Touch(stored, static_cast<std::size_t>(length) * sizeof(WCHAR));
        }
        for (int room : {1, 2, 8, 100}) {
            std::vector<WCHAR> buffer(static_cast<std::size_t>(room) + 1, 0x5A5A);
            int copied = LoadStringW(module, id, buffer.data(), room);
            Require(copied >= 0 && copied < room, "LoadStringW copied more than its buffer");
            Require(buffer[static_cast<std::size_t>(room)] == 0x5A5A,
                    "LoadStringW wrote past its buffer");
            if (copied > 0) {
                Require(buffer[static_cast<std::size_t>(copied)] == 0,
                        "LoadStringW left the text unterminated");
            }
        }
    }
}

void ProbeBitmaps(HINSTANCE module) {
    for (WORD id : kIds) {
        HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id));
        if (bitmap == nullptr) {
            continue;
        }
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        Require(ReadDcPixels(dc, width, height, pixels), "a loaded bitmap cannot be read");
        Require(width > 0 && height > 0 &&
                    pixels.size() == static_cast<std::size_t>(width) * height,
                "a loaded bitmap of no size");
        Touch(pixels.data(), pixels.size() * sizeof(std::uint32_t));
        // One copy of the whole picture onto a small surface, clipped by the platform.
        HDC small = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(dc, 16, 16);
        HGDIOBJ oldTarget = SelectObject(small, target);
        BitBlt(small, -4, -4, width, height, dc, 0, 0, SRCCOPY);
        SelectObject(small, oldTarget);
        DeleteObject(target);
        DeleteDC(small);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

void ProbeIcons(HINSTANCE module) {
    for (WORD id : kIds) {
        HICON icon = LoadIconW(module, MAKEINTRESOURCEW(id));
        if (icon == nullptr) {
            continue;
        }
        for (int size : {0, 16, 32, 48, 1 << 20}) {
            int width = 0;
            int height = 0;
            std::vector<std::uint32_t> argb;
            if (res::IconImage(icon, size, width, height, argb)) {
                Require(width > 0 && height > 0 &&
                            argb.size() == static_cast<std::size_t>(width) * height,
                        "an icon image of the wrong size");
                Touch(argb.data(), argb.size() * sizeof(std::uint32_t));
            }
        }
    }
}

void ProbeAccelerators(HINSTANCE module) {
    for (WORD id : kIds) {
        HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(id));
        if (table == nullptr) {
            continue;
        }
        std::vector<res::Accel> entries;
        Require(res::AccelEntries(table, entries), "a loaded table has no entries");
        Touch(entries.data(), entries.size() * sizeof(res::Accel));
    }
}

} // namespace

void ProbeModule(HINSTANCE module) {
    std::size_t before = LiveGdiObjects();
    ProbeRaw(module);
    ProbeStrings(module);
    ProbeBitmaps(module);
    ProbeIcons(module);
    ProbeAccelerators(module);
    Require(LiveGdiObjects() == before, "the resource calls left drawing objects behind");
}

} // namespace vantrel::fuzz
