// native_glyphs.h: for a test file that draws text outside a run scope: the native builds' glyph
// source (hosts/native) installed for the whole test binary, as a GoogleTest environment.
#pragma once

#include <gtest/gtest.h>

#include <vantrel/glyph_source.h>

#include "hosts/native/native_parts.h"

namespace testglyphs {

class NativeGlyphs : public ::testing::Environment {
  public:
    void SetUp() override { vantrel::SetGlyphSource(&vantrel::NativeGlyphs()); }
    void TearDown() override { vantrel::SetGlyphSource(nullptr); }
};

// Called at namespace scope by each test file that draws text (a binary's second call adds
// nothing):
//   [[maybe_unused]] const bool glyphs = testglyphs::ForTheBinary();
inline bool ForTheBinary() {
    static const bool added = (::testing::AddGlobalTestEnvironment(new NativeGlyphs), true);
    return added;
}

} // namespace testglyphs
