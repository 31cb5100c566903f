// dialog_template.h: reading a dialog template as the resource compiler lays it out (header,
// menu, class and caption, the font, then each item on a 4-byte boundary). Used by dialogs.cpp.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantrel::win {

struct TemplateItem {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    WORD id = 0;
    WORD classOrdinal = 0; // 0x0082 for a static control; 0 when named by a string
    std::u16string className;
    std::u16string text;
    WORD textOrdinal = 0; // a resource id given in place of the text (an icon's)
    bool textIsOrdinal = false;
};

struct DialogTemplate {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::u16string caption;
    WORD pointSize = 0;
    std::u16string face;
    std::vector<TemplateItem> items;
};

// False, with a reason, for a template that runs past its bytes or is not one.
bool ReadDialogTemplate(std::span<const std::uint8_t> bytes, DialogTemplate& out,
                        std::string& reason);

} // namespace vantrel::win
