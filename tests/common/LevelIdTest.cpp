#include "common/LevelId.h"

#include <gtest/gtest.h>

TEST(LevelId, NamesTheLayoutTheBoardReads) {
    struct Case {
        LevelId id;
        const char* layoutName;
        const char* described;
    };
    const Case cases[] = {
        {LevelId::shipped(0, 0), "level_0_0", "0:0"},
        {LevelId::shipped(2, 31), "level_2_31", "2:31"},
        {LevelId::layoutFile("/home/player/my_level.umm", 7), "/home/player/my_level", "/home/player/my_level.umm"},
        // Only a real ending is taken off: a name that is nothing but it, or holds it inside, stays.
        {LevelId::layoutFile(".umm", 7), ".umm", ".umm"},
        {LevelId::layoutFile("a.umm.txt", 7), "a.umm.txt", "a.umm.txt"},
        {LevelId::layoutFile("relative/level", 7), "relative/level", "relative/level"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.layoutName(), c.layoutName) << c.described;
        EXPECT_EQ(c.id.describe(), c.described);
    }
}

// The same file with other contents is another level, and a shipped level is never a file's.
TEST(LevelId, TheSameLevelOnlyWhenEveryPartAgrees) {
    const LevelId file = LevelId::layoutFile("my_level.umm", 0xfeedull);
    EXPECT_TRUE(LevelId::shipped(1, 3).isShipped());
    EXPECT_FALSE(file.isShipped());
    EXPECT_EQ(file.path(), "my_level.umm");
    EXPECT_EQ(file.digest(), 0xfeedull);
    EXPECT_EQ(file, LevelId::layoutFile("my_level.umm", 0xfeedull));
    EXPECT_NE(file, LevelId::layoutFile("my_level.umm", 0xfeefull));
    EXPECT_NE(file, LevelId::layoutFile("other.umm", 0xfeedull));
    EXPECT_EQ(LevelId::shipped(1, 3), LevelId::shipped(1, 3));
    EXPECT_NE(LevelId::shipped(1, 3), LevelId::shipped(3, 1));
    EXPECT_NE(LevelId::shipped(0, 0), LevelId::layoutFile("level_0_0.umm", 0));
    EXPECT_EQ(LevelId(), LevelId::shipped(0, 0));
}
