#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/KeyLabels.h"
#include "ui/LevelSelectRules.h"
#include "ui/SliderMath.h"

namespace
{
TEST(LevelSelectRules, TimeText)
{
    struct Case
    {
        float seconds;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.0f, "00:00:000"},      // a level never finished
        {75.5f, "01:15:500"},
        {0.005f, "00:00:005"},    // stored as 0.00499999...
        {59.999f, "00:59:999"},
        {60.0f, "01:00:000"},
        {83.5f, "01:23:500"},
        {600.25f, "10:00:250"},
        {6000.0f, "100:00:000"},  // minutes keep every digit past two
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLevelTime(c.seconds), c.text) << c.seconds;
}

TEST(LevelSelectRules, ScoreText)
{
    struct Case
    {
        float score;
        const char* text;
    };
    const std::vector<Case> cases = {
        {120.0f, "00120 pts"},
        {0.0f, "00000 pts"},
        {5.0f, "00005 pts"},
        {99999.0f, "99999 pts"},
        {123456.0f, "123456 pts"},
        {2500000.0f, "2500000 pts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLevelScore(c.score), c.text) << c.score;
}

TEST(LevelSelectRules, BackgroundFrameForTwelveLevels)
{
    // One picture per two levels counting back from the end; the last two levels keep the frame.
    const std::vector<int> expected = {3, 3, 3, 3, 2, 2, 1, 1, 0, 0, -1, -1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(LevelSelectBackgroundFrame(12, i), expected[i]) << "level " << i;
}

TEST(LevelSelectRules, ArrowTargets)
{
    struct Case
    {
        int index, count, top, right, left;
    };
    const std::vector<Case> cases = {
        {2, 5, 2, 0, 1},   // the right arrow wraps to 0 past the furthest level reached
        {0, 5, 2, 1, 2},   // the left arrow wraps from 0 to the furthest level reached
        {1, 5, 2, 2, 0},
        {0, 5, 5, 1, 4},   // "Top" one past the last level: held to the last entry
        {4, 5, 5, 0, 3},
        {0, 5, -1, 0, -1}, // no progress: the arrows do nothing anyway
        {0, 1, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RightArrowTarget(c.index, c.count, c.top), c.right)
            << c.index << " of " << c.count << ", top " << c.top;
        EXPECT_EQ(LeftArrowTarget(c.index, c.count, c.top), c.left)
            << c.index << " of " << c.count << ", top " << c.top;
    }
}

TEST(LevelSelectRules, ContinueIndex)
{
    struct Case
    {
        int top, count, index;
    };
    const std::vector<Case> cases = {
        {-1, 5, -1}, // nothing reached: inert
        {0, 5, 0},   // the first level started, none finished
        {2, 5, 2},   // the first level not yet finished
        {4, 5, 4},   // all but the last finished: the last
        {5, 5, 4},   // every level finished: the last again
        {9, 5, 4},   // a Top beyond the list (a shorter list than the save knew)
        {3, 0, -1},  // no levels at all: nothing to continue
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContinueLevelIndex(c.top, c.count), c.index) << c.top << " of " << c.count;
}

TEST(KeyLabels, TextAndFrame)
{
    struct Case
    {
        int8_t code;
        const char* text;
        int frame; // in a list of four frames
    };
    const std::vector<Case> cases = {
        {3, "->", 3}, {4, "<-", 3}, {5, "v", 3},  {6, "^", 3},   {32, "_", 3},
        {'a', "A", 3}, {'z', "Z", 3}, {'7', "7", 3}, {0, nullptr, 2}, {1, nullptr, 1},
    };
    for (const Case& c : cases)
    {
        if (c.text)
        {
            EXPECT_EQ(KeyLabelText(c.code), c.text) << int(c.code);
        }
        EXPECT_EQ(KeyLabelFrame(c.code, 4), c.frame) << int(c.code);
    }
    // A list too short for the frame leaves the label as it is.
    EXPECT_EQ(KeyLabelFrame('a', 3), -1);
    EXPECT_EQ(KeyLabelFrame(0, 2), -1);
    EXPECT_EQ(KeyLabelFrame(1, 1), -1);
    EXPECT_EQ(KeyLabelFrame(1, 2), 1);
}

TEST(SliderMath, HandleAndValue)
{
    const SliderSpan span = SliderEnds(100.0f, 400.0f); // from -100 to 300
    EXPECT_FLOAT_EQ(span.left, -100.0f);
    EXPECT_FLOAT_EQ(span.right, 300.0f);
    EXPECT_FLOAT_EQ(SliderHandleX(span, 0.25f), 0.0f); // a quarter along
    EXPECT_FLOAT_EQ(SliderHandleX(span, 0.0f), -100.0f);
    EXPECT_FLOAT_EQ(SliderHandleX(span, 1.0f), 300.0f);
    EXPECT_FLOAT_EQ(SliderValueAt(span, 200.0f), 0.75f);
    // The cursor's box reaches past the ends: the volume stays within 0..1.
    EXPECT_FLOAT_EQ(SliderValueAt(span, -103.0f), 0.0f);
    EXPECT_FLOAT_EQ(SliderValueAt(span, 302.0f), 1.0f);
    // A bar without width sets nothing.
    EXPECT_LT(SliderValueAt(SliderEnds(0.0f, 0.0f), 0.0f), 0.0f);
}
}
