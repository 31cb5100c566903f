// handles_test.cpp: the handle scheme refuses stale, forged and wrong-kind values, also after a
// slot has been freed and reused many times over.
#include <gtest/gtest.h>

#include <memory>

#include "handles.h"

namespace {

using vantrel::HandleKind;
using vantrel::HandleTable;

TEST(Handles, StaleHandleStaysRefusedThroughLongReuse) {
    HandleTable<int> table(HandleKind::Pen);
    std::uintptr_t first = table.Add(std::make_unique<int>(1));
    ASSERT_TRUE(table.Remove(first));
    // A painter that makes and frees one object per frame, for a long session.
    for (int i = 0; i < 200000; ++i) {
        std::uintptr_t h = table.Add(std::make_unique<int>(i));
        ASSERT_NE(h, first) << "reissued after " << i << " cycles";
        ASSERT_TRUE(table.Remove(h));
    }
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Live(), 0u);
}

TEST(Handles, ForgedValuesAreRefused) {
    HandleTable<int> pens(HandleKind::Pen);
    HandleTable<int> brushes(HandleKind::Brush);
    std::uintptr_t pen = pens.Add(std::make_unique<int>(7));
    ASSERT_NE(pens.Find(pen), nullptr);
    const std::uintptr_t forged[] = {0,
                                     1,
                                     pen | 1,
                                     pen | 2,
                                     pen & ~vantrel::kHandleSlotMask,
                                     pen | vantrel::kHandleSlotMask,
                                     pen ^ vantrel::kHandleGenerationMask,
                                     pen ^ (std::uintptr_t{1} << vantrel::kHandleGenerationShift),
                                     ~std::uintptr_t{0}};
    for (std::uintptr_t value : forged) {
        EXPECT_EQ(pens.Find(value), nullptr) << std::hex << value;
    }
    EXPECT_EQ(brushes.Find(pen), nullptr);
    EXPECT_EQ(vantrel::HandleKindOf(pen), HandleKind::Pen);
}

} // namespace
