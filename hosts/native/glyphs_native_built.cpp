// glyphs_native_built.cpp: the Linux builds' glyph source when they found a face when built: the
// table rendered then (glyphs_built.cpp), which the web page installs too.
#include "hosts/native/glyph_table.h"
#include "hosts/native/native_parts.h"

namespace vantrel {

GlyphSource& NativeGlyphs() {
    return BuiltGlyphs();
}

} // namespace vantrel
