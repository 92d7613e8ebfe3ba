// The records of play in the save: statistics per level, the best full run, the timer switch and
// the assist; how times compare against a best; and the texts the win screen and the level select
// make of them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RunRecords.h"
#include "app/SaveData.h"
#include "input/Assist.h"
#include "input/Input.h"
#include "support/TestEnv.h"
#include "ui/RunResultText.h"

namespace fs = std::filesystem;

namespace
{
class RunRecordsTest : public ::testing::Test
{
protected:
    // DebugFlags is a global that outlives a test, so it is cleared before the load as well as
    // after the test; an assist switch left on elsewhere would show up here as if the save had set
    // it.
    void SetUp() override
    {
        ResetWorld();
        DebugFlags = 0;
        LoadSaveData();
    }
    void TearDown() override
    {
        DebugFlags = 0;
        ResetWorld();
    }
    // The folder is made first because an ofstream creates no directories. The stream is a
    // temporary, so it is flushed and closed at the end of the statement and a load right after it
    // reads the whole text.
    void WriteSave(const std::string& text)
    {
        fs::create_directories(fs::path(SavePath()).parent_path());
        std::ofstream(SavePath()) << text;
    }
    std::string SavePath() const { return (dir.root / "home/Documents/Velmora/Tessel/save.data").string(); }

    ScopedGameDir dir;
};

TEST_F(RunRecordsTest, ASaveFromBeforeLoadsWithZerosAndDefaultsAndKeepsItsRecords)
{
    WriteSave(R"({"Button Controls": [32, 97, 100, 0, 1, 119, 115, 114, 108, 27],
                  "Top": 2, "Levels": [{"Score": 10, "Time": 12.5}, null]})");
    DebugFlags = DebugFlag::Invulnerable;  // left on by a developer key before the load
    // The speed and the flag are set away from their defaults on purpose: the 100 and the cleared
    // switches expected below can then come only from the load, not from a state that was already
    // right.
    assist.speedPercent = 60;
    LoadSaveData();

    const LevelStatistics stats = GetLevelStatistics(0);
    EXPECT_EQ(stats.attempts, 0);
    EXPECT_EQ(stats.total.cuts + stats.total.copies + stats.total.pastes + stats.total.deaths, 0);
    EXPECT_FALSE(stats.hasBestRun);
    EXPECT_TRUE(BestCampaignSplits().empty());
    EXPECT_FALSE(playerOptions.timerShown);
    EXPECT_EQ(assist.speedPercent, 100);
    EXPECT_EQ(DebugFlags & kAssistSwitches, 0u);
    EXPECT_EQ(GetTop(), 2);
    EXPECT_FLOAT_EQ(GetLevelTime(0), 12.5f);
}

TEST_F(RunRecordsTest, StatisticsOptionsAndTheBestRunSurviveARestartOfTheGame)
{
    RunTally tally;
    // The counts stand in the order cuts, copies, pastes, deaths, restarts, attempts, as the
    // expectations below show: 3 cuts, 1 copy, 4 pastes, 2 deaths, 1 restart, 1 attempt.
    tally.counts = {3, 1, 4, 2, 1, 1};
    AddToStatistics(2, tally);
    // Only what was counted since the last call is added again.
    tally.counts.cuts = 5;
    // The cuts went from 3 to 5 since the last call, so 2 are added and the total is 5, not 3 + 5
    // = 8. The other counts did not move and must not be added twice.
    AddToStatistics(2, tally);
    RecordBestRun(2, {1, 0, 2, 0, 0, 1});
    CountAssistedWin(2);
    // Each split is the run's time so far at the end of a level, so the last one, 61.25, is the
    // time of the full run. With no best stored yet the run is taken.
    ASSERT_TRUE(OfferCampaignRun({10.0f, 25.5f, 61.25f}));
    playerOptions.timerShown = true;
    assist.speedPercent = 70;
    assist.reducedFlashing = true;
    SetAssistSwitch(DebugFlag::InfiniteJump, true);
    ASSERT_TRUE(WriteSaveData());

    // What the game holds in memory is wiped between the write and the load, so the values checked
    // afterwards have come from the file.
    playerOptions.Reset();
    assist.Reset();
    DebugFlags = 0;
    LoadSaveData();
    const LevelStatistics stats = GetLevelStatistics(2);
    EXPECT_EQ(stats.attempts, 1);
    EXPECT_EQ(stats.total.cuts, 5);
    EXPECT_EQ(stats.total.copies, 1);
    EXPECT_EQ(stats.total.pastes, 4);
    EXPECT_EQ(stats.total.deaths, 2);
    EXPECT_EQ(stats.total.restarts, 1);
    ASSERT_TRUE(stats.hasBestRun);
    EXPECT_EQ(stats.bestRun.cuts, 1);
    EXPECT_EQ(stats.bestRun.pastes, 2);
    EXPECT_EQ(stats.assistedWins, 1);
    // Storing statistics for level 2 must not invent an attempt for a level before it.
    EXPECT_EQ(GetLevelStatistics(0).attempts, 0);
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    EXPECT_EQ(BestCampaignSplits(), (std::vector<float>{10.0f, 25.5f, 61.25f}));
    EXPECT_TRUE(playerOptions.timerShown);
    EXPECT_EQ(assist.speedPercent, 70);
    EXPECT_TRUE(assist.reducedFlashing);
    EXPECT_EQ(DebugFlags & kAssistSwitches, static_cast<uint32_t>(DebugFlag::InfiniteJump));

    // A new game forgets the progress, not what the levels cost nor the best full run.
    ResetProgress();
    EXPECT_EQ(GetTop(), -1);
    EXPECT_EQ(GetLevelStatistics(2).total.cuts, 5);
    EXPECT_EQ(BestCampaignSplits().size(), 3u);
}

// The first save gives the keys the wrong type altogether, the other two put bad values inside
// them. One bad split spoils the whole list: [10, "x", 30] and [10, -5] both read as no best run,
// since a list with a hole could not be matched to the levels.
TEST_F(RunRecordsTest, SpoiledNewKeysReadAsZerosAndDefaults)
{
    const char* const saves[] = {
        R"({"Statistics": 7, "Campaign": [], "Timer": "yes", "Assist": 3})",
        R"({"Statistics": [{"Attempts": "many", "Cuts": 1e40, "BestRun": 4}],
            "Campaign": {"BestSplits": [10, "x", 30]}, "Assist": {"Speed": 1e12, "AirJumps": 1}})",
        R"({"Statistics": [[1, 2]], "Campaign": {"BestSplits": [10, -5]}, "Assist": {"Speed": 35}})",
    };
    for (const char* save : saves)
    {
        SCOPED_TRACE(save);
        WriteSave(save);
        ASSERT_NO_THROW(LoadSaveData());
        const LevelStatistics stats = GetLevelStatistics(0);
        EXPECT_EQ(stats.attempts, 0);
        EXPECT_EQ(stats.total.cuts, 0);
        EXPECT_FALSE(stats.hasBestRun);
        EXPECT_TRUE(BestCampaignSplits().empty());
        EXPECT_FALSE(playerOptions.timerShown);
        // The saves hold speeds such as 1e12 and 35, and one holds no object at all; the test asks
        // only that the result lies in the range the game can run at, not for an exact value.
        EXPECT_GE(assist.speedPercent, kSlowestGameSpeed);
        EXPECT_LE(assist.speedPercent, kFullGameSpeed);
        EXPECT_EQ(DebugFlags & kAssistSwitches, 0u);
        // Counting goes on over the spoiled entry.
        RunTally tally;
        tally.counts.attempts = 1;
        tally.counts.cuts = 2;
        // Entry 0 may be a list here, or Statistics a plain number, so adding has to put a proper
        // record in its place. The totals 1 and 2 show that it started from zero.
        AddToStatistics(0, tally);
        EXPECT_EQ(GetLevelStatistics(0).attempts, 1);
        EXPECT_EQ(GetLevelStatistics(0).total.cuts, 2);
        EXPECT_TRUE(WriteSaveData());
    }
}

TEST_F(RunRecordsTest, AnAssistedRecordOpensTheNextLevelButKeepsTheBest)
{
    struct Completion
    {
        int score;
        float time;
        bool assisted;
        float bestTime;
        float bestScore;
    };
    // The steps build on one another through the stored record, so their order matters. In the
    // last one 80 s beats 90 s and 20 points beat 10, the bests of the second step, untouched by
    // the assisted 20 s and 99 points.
    const Completion steps[] = {
        {50, 40.0f, true, 0.0f, 0.0f},    // assisted first finish: no record at all
        {10, 90.0f, false, 90.0f, 10.0f},  // the first honest finish is the record
        {99, 20.0f, true, 90.0f, 10.0f},   // faster and higher, but assisted
        {20, 80.0f, false, 80.0f, 20.0f},
    };
    for (const Completion& step : steps)
    {
        SCOPED_TRACE(step.time);
        SaveLevelRecord(1, step.score, step.time, step.assisted);
        // Top is 2, one past level 1, already after the assisted first step, and it stays there.
        EXPECT_EQ(GetTop(), 2);
        EXPECT_FLOAT_EQ(GetLevelTime(1), step.bestTime);
        EXPECT_FLOAT_EQ(GetLevelScore(1), step.bestScore);
    }
}

// Runs are compared by their last split alone, and a tie does not replace the best. The winner is
// stored whole: 29.5 beats 30, so the best becomes {12, 29.5} although 10 was the faster first
// split. An empty run is refused even when nothing is stored.
TEST_F(RunRecordsTest, OnlyAFasterFullRunReplacesTheBest)
{
    EXPECT_FALSE(OfferCampaignRun({}));
    EXPECT_TRUE(OfferCampaignRun({10.0f, 30.0f}));
    EXPECT_FALSE(OfferCampaignRun({9.0f, 30.0f}));   // as fast at the end
    EXPECT_FALSE(OfferCampaignRun({5.0f, 31.0f}));   // ahead early, slower at the end
    EXPECT_TRUE(OfferCampaignRun({12.0f, 29.5f}));
    EXPECT_EQ(BestCampaignSplits(), (std::vector<float>{12.0f, 29.5f}));
}

TEST(SplitComparison, AheadIsGreenBehindIsRedToTheMillisecond)
{
    struct Case
    {
        float time;
        float best;
        SplitLook look;
        const char* difference;
    };
    // Both times are rounded to milliseconds before they are compared: 10.0004 and 10 both become
    // 10000 and are even, while 5 against 6 is ahead by one. An even difference carries a blank in
    // place of the sign, so the text keeps its width.
    const Case cases[] = {
        {61.25f, 62.5f, SplitLook::Ahead, "-00:01:250"},
        {62.54f, 62.5f, SplitLook::Behind, "+00:00:040"},
        {130.0f, 10.0f, SplitLook::Behind, "+02:00:000"},
        {10.0004f, 10.0f, SplitLook::Even, " 00:00:000"},  // the same once rounded to the millisecond
        {0.005f, 0.006f, SplitLook::Ahead, "-00:00:001"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(CompareSplit(c.time, c.best), c.look);
        EXPECT_EQ(FormatTimeDifference(c.time, c.best), c.difference);
    }
    // A best of 0 stands for no best, not for a run of no time that could never be beaten.
    EXPECT_EQ(CompareSplit(5.0f, 0.0f), SplitLook::NoBest);

    // Only the stronger channel is compared, so a shade can be tuned without breaking the test.
    const glm::vec3 green = SplitColour(SplitLook::Ahead);
    const glm::vec3 red = SplitColour(SplitLook::Behind);
    EXPECT_GT(green.g, green.r);
    EXPECT_GT(red.r, red.g);
    EXPECT_EQ(SplitColour(SplitLook::Even), SplitColour(SplitLook::NoBest));
}

TEST(GameSpeed, StepsOfTenFromHalfToFull)
{
    struct Case
    {
        int percent;
        int steps;
        int result;
    };
    // The percentage is rounded to the nearest ten and kept within 50 and 100: 64 gives 60, 65
    // gives 70, 0 gives 50 and 1000 gives 100. A step past either end stays there, and 70 with two
    // steps up gives 90.
    const Case cases[] = {{100, -1, 90}, {50, -1, 50}, {100, 1, 100}, {70, 2, 90},
                          {0, 0, 50},    {1000, 0, 100}, {64, 0, 60},  {65, 0, 70}};
    for (const Case& c : cases)
        EXPECT_EQ(StepGameSpeed(c.percent, c.steps), c.result) << c.percent << " by " << c.steps;
}

TEST(ResultText, TheWinScreenSaysRecordAssistOrNeitherAndColoursTheDifferences)
{
    struct Case
    {
        const char* what;
        RunResult result;
        const char* note;
        SplitLook bestLook;
        SplitLook parLook;
    };
    // The par is fixed at 30, so 25 and 20 are ahead of it and 35 is behind. The split fields keep
    // their defaults, which is why the loop below expects an empty split line.
    auto Result = [](float time, float best, bool record, bool assisted) {
        RunResult r;
        r.valid = true;
        r.time = time;
        r.best = best;
        r.par = 30.0f;
        r.newRecord = record;
        r.assisted = assisted;
        return r;
    };
    // The colour follows the times and not the record: the assisted 20 s is still ahead of 26
    // although its note says that no record is kept.
    const Case cases[] = {
        {"first finish", Result(25.0f, 0.0f, true, false), "First finish: a new record!", SplitLook::NoBest,
         SplitLook::Ahead},
        {"beaten", Result(25.0f, 26.0f, true, false), "New record!", SplitLook::Ahead, SplitLook::Ahead},
        {"slower", Result(35.0f, 26.0f, false, false), "", SplitLook::Behind, SplitLook::Behind},
        {"assisted", Result(20.0f, 26.0f, false, true), "(A) Played with assist: no record is kept", SplitLook::Ahead,
         SplitLook::Ahead},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ResultLines lines = FormatResult(c.result);
        EXPECT_EQ(lines.note, c.note);
        EXPECT_EQ(lines.bestLook, c.bestLook);
        EXPECT_EQ(lines.parLook, c.parLook);
        EXPECT_EQ(lines.best.empty(), false);
        // The line for the best has text even on a first finish; only the difference is left out
        // when there is nothing to compare with.
        EXPECT_EQ(lines.bestDifference.empty(), c.bestLook == SplitLook::NoBest);
        EXPECT_TRUE(lines.split.empty());
    }

    // The level and the full run are judged apart: 25 against 26 is ahead, yet the split of 100 s
    // against 99 is one second behind.
    RunResult inRun = Result(25.0f, 26.0f, true, false);
    inRun.hasSplit = true;
    inRun.split = 100.0f;
    inRun.bestSplit = 99.0f;
    const ResultLines lines = FormatResult(inRun);
    EXPECT_EQ(lines.split, "Full run 01:40:000   +00:01:000");
    EXPECT_EQ(lines.splitLook, SplitLook::Behind);
}
}
