// hit_test_test.cpp: CellAtPoint at chosen points and the neighbour test on indices alone.
#include <gtest/gtest.h>

#include "input/pen_input.h"

namespace {

struct PointCase {
    int x, y;
    int cell;
};

class CellAtPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(CellAtPointTest, FindsTheCellWhoseInsideHoldsThePoint) {
    EXPECT_EQ(CellAtPoint(GetParam().x, GetParam().y), GetParam().cell)
        << "(" << GetParam().x << ", " << GetParam().y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Points, CellAtPointTest,
    ::testing::Values(PointCase{0, 0, -1}, PointCase{1, 1, 0}, PointCase{29, 29, 0},
                      PointCase{30, 15, -1}, PointCase{31, 15, 1}, PointCase{15, 30, -1},
                      PointCase{15, 31, 8}, PointCase{120, 100, -1}, PointCase{239, 239, 63},
                      PointCase{240, 100, -1}, PointCase{100, 240, -1}, PointCase{100, 250, -1},
                      PointCase{65535, 10, -1}, PointCase{10, 65535, -1}, PointCase{-5, 10, -1},
                      PointCase{211, 1, 7}, PointCase{209, 31, 14}, PointCase{1, 239, 56},
                      PointCase{239, 0, -1}, PointCase{0, 239, -1}));

// Every pixel of the board: a cell answers to exactly the 29 x 29 pixels inside its lines.
TEST(CellAtPoint, EachCellOwnsTheInsideOfItsLinesOnly) {
    int owned[64] = {};
    for (int y = -1; y <= 241; y++) {
        for (int x = -1; x <= 241; x++) {
            int cell = CellAtPoint(x, y);
            bool inside = x > 0 && x < 240 && y > 0 && y < 240 && x % 30 != 0 && y % 30 != 0;
            ASSERT_EQ(cell, inside ? (y / 30) * 8 + x / 30 : -1) << x << ", " << y;
            if (cell >= 0) {
                owned[cell]++;
            }
        }
    }
    for (int cell = 0; cell < 64; cell++) {
        EXPECT_EQ(owned[cell], 29 * 29) << "cell " << cell;
    }
}

struct PairCase {
    int a, b;
    int neighbours;
};

class AreNeighboursTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(AreNeighboursTest, LooksAtTheIndicesAlone) {
    EXPECT_EQ(AreNeighbours(GetParam().a, GetParam().b), GetParam().neighbours);
    EXPECT_EQ(AreNeighbours(GetParam().b, GetParam().a), GetParam().neighbours);
}

INSTANTIATE_TEST_SUITE_P(Pairs, AreNeighboursTest,
                         ::testing::Values(PairCase{27, 28, 1}, PairCase{27, 35, 1},
                                           PairCase{7, 8, 1}, PairCase{55, 56, 1},
                                           PairCase{0, 8, 1}, PairCase{63, 55, 1},
                                           PairCase{27, 27, 0}, PairCase{27, 29, 0},
                                           PairCase{27, 36, 0}, PairCase{27, 43, 0},
                                           PairCase{0, 9, 0}, PairCase{0, 7, 0},
                                           PairCase{2147483647, -2147483647 - 1, 0}));

} // namespace
