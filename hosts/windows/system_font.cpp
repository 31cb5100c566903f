// system_font.cpp (Windows build): text in a surface's default font, set in the handheld's
// small system font instead: 8 points at 96 dots per inch (an 11-pixel em), regular weight, in
// the handheld's face. Made once, the first time it is needed, and kept for the whole run like
// a stock object.
#include <aygshell.h>

#undef DrawTextW // the system's own, which the translation below calls

namespace {

constexpr int kEmPixels = 11;

HFONT SystemFont() {
    static HFONT font = CreateFontW(-kEmPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Tahoma");
    return font;
}

} // namespace

extern "C" int WINAPI CeDrawTextW(HDC surface, LPCWSTR text, int length, LPRECT rect, UINT format) {
    HGDIOBJ current = GetCurrentObject(surface, OBJ_FONT);
    if (current == NULL || current != GetStockObject(SYSTEM_FONT) || SystemFont() == NULL) {
        return DrawTextW(surface, text, length, rect, format);
    }
    HGDIOBJ replaced = SelectObject(surface, SystemFont());
    int height = DrawTextW(surface, text, length, rect, format);
    SelectObject(surface, replaced);
    return height;
}
