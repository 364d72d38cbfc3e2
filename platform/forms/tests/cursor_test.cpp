/*
 * Checks that a clip rectangle holds the cursor to the nearest point inside until it is lifted.
 */
#include <forms/cursor.h>

#include <gtest/gtest.h>

using namespace forms;

TEST(Cursor, ConfinementClampsMovesUntilFreed)
{
    SetCursorPos({5, 5});
    ClipCursor(QRect(100, 50, 20, 10));
    // Confining moves a cursor outside to the nearest point inside.
    EXPECT_EQ(GetCursorPos(), QPoint(100, 50));
    SetCursorPos({500, 55});
    // The rectangle is 20 wide and covers x from 100 to 119, so 500 stops at 119, not 120.
    EXPECT_EQ(GetCursorPos(), QPoint(119, 55));
    SetCursorPos({110, 0});
    EXPECT_EQ(GetCursorPos(), QPoint(110, 50));
    ASSERT_TRUE(CursorClip().has_value());
    EXPECT_EQ(*CursorClip(), QRect(100, 50, 20, 10));

    ClipCursor(std::nullopt);
    EXPECT_FALSE(CursorClip().has_value());
    SetCursorPos({500, 300});
    EXPECT_EQ(GetCursorPos(), QPoint(500, 300));
}
