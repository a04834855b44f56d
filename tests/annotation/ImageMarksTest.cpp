/*
 * Tests how mark handles are handed out and released. HandlePool tracks which positive numbers are
 * taken and answers the smallest free one. ImageMarks gives each new mark the smallest free handle
 * and frees the old handle when a mark is renumbered.
 */
#include "platform/annotation/ImageMarks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using namespace annotation;
using ::testing::ElementsAre;

namespace {
constexpr MarkHandle kLargest = std::numeric_limits<MarkHandle>::max();
}  // namespace

TEST(HandlePool, KeepsTheSmallestFreeNumberWhateverNumbersAreTaken)
{
    HandlePool pool;
    EXPECT_EQ(pool.smallest(), 1);
    EXPECT_TRUE(pool.take(1));
    EXPECT_TRUE(pool.take(kLargest));  // a wild number costs nothing
    EXPECT_TRUE(pool.take(3));
    EXPECT_FALSE(pool.take(3));
    // Zero and negative numbers are never handles, so taking them fails.
    EXPECT_FALSE(pool.take(0));
    EXPECT_FALSE(pool.take(-1));
    EXPECT_EQ(pool.smallest(), 2);
    EXPECT_EQ(pool.firstFreeFrom(3), 4);
    // The largest number is taken and nothing lies above it, so there is no free number and the
    // answer is kNoMark.
    EXPECT_EQ(pool.firstFreeFrom(kLargest), kNoMark);
    EXPECT_TRUE(pool.take(2));
    EXPECT_EQ(pool.smallest(), 4);
    pool.release(2);
    pool.release(3);
    pool.release(kLargest);
    EXPECT_EQ(pool.smallest(), 2);
    EXPECT_TRUE(pool.isFree(3));
    EXPECT_TRUE(pool.isFree(kLargest));
    EXPECT_FALSE(pool.isFree(1));
    // given back and taken again in any order, the runs join up
    for (MarkHandle h = 2; h <= 6; ++h)
        EXPECT_TRUE(pool.take(h));
    for (const MarkHandle h : {4, 6, 5, 2, 3})
        pool.release(h);
    EXPECT_EQ(pool.smallest(), 2);
    EXPECT_EQ(pool.firstFreeFrom(2), 2);
    EXPECT_FALSE(pool.isFree(1));
}

TEST(ImageMarks, RenumberingKeepsPlaceAndSelectionAndFreesTheOldNumber)
{
    ImageMarks marks;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(marks.add(Mark{}), i + 1);
    // Selected in the order 2 then 1, an order the selection keeps.
    ASSERT_TRUE(marks.select(2, true));
    ASSERT_TRUE(marks.select(1, true));
    EXPECT_FALSE(marks.renumber(2, 3));  // taken
    EXPECT_FALSE(marks.renumber(9, 10));  // no such mark
    ASSERT_TRUE(marks.renumber(2, 40));
    // Positions count from zero in add order, so the renumbered mark stays second.
    EXPECT_EQ(marks.position(40), 1);
    EXPECT_EQ(marks.find(2), nullptr);
    EXPECT_THAT(marks.selection(), ElementsAre(40, 1));
    EXPECT_TRUE(marks.isSelected(40));
    // Handle 2 was freed by the renumbering, so the next mark gets it rather than 4.
    EXPECT_EQ(marks.add(Mark{}), 2);
    EXPECT_EQ(marks.firstFreeFrom(40), 41);
}
