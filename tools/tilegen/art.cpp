// art.cpp: puts the strip and the icon together in their file forms.
#include "art.h"

#include "icon.h"

namespace vantrel::tilegen {

std::optional<Art> MakeArt() {
    auto strip = IndexStrip(DrawStrip());
    if (!strip)
        return std::nullopt;
    Art art{*strip, WithFileHeader(EncodeStoredStrip(*strip)),
            EncodeIcon(DrawIcons(), kIconPalette)};
    return art;
}

} // namespace vantrel::tilegen
