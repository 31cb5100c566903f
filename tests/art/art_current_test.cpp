// art_current_test.cpp: the committed strip and icon are exactly what the generator draws now, so
// a change to the drawing cannot land without its files (rebuild them with the `art` target).
#include "art.h"
#include "committed_art.h"

#include <gtest/gtest.h>

namespace {

TEST(CommittedArt, MatchesTheGenerator) {
    auto art = vantrel::tilegen::MakeArt();
    ASSERT_TRUE(art.has_value());
    EXPECT_TRUE(art->tilesBmp == art_test::ReadSourceFile("resources/tiles.bmp"))
        << "resources/tiles.bmp is stale: run the art target";
    EXPECT_TRUE(art->vantrelIco == art_test::ReadSourceFile("resources/vantrel.ico"))
        << "resources/vantrel.ico is stale: run the art target";
}

} // namespace
