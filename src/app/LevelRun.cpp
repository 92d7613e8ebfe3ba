/*
 * Carries one timed run across the level's reloads and settles it when the goal is reached. The
 * tally lives outside the level's objects, so a restart can delete and rebuild those while the
 * time goes on; the HUD lines die with them and are made again at each begin. Ticks feed the same
 * dt to the level's time and to an active full run's, whose recorded splits also tell which level
 * must come next. Ending a won run compares it with the old records before saving, then closes the
 * tally so that the next begin starts afresh.
 */
#include "app/LevelRun.h"

#include "app/GenericLevel.h"
#include "app/RunRecords.h"
#include "app/SaveData.h"
#include "behaviors/ClipBoardBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/RunTally.h"
#include "input/Assist.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/LevelSelectRules.h"

namespace
{
// The HUD lines are made from the score's own text object, so they share its font and layer.
constexpr const char* kTimerName = "TIMER";
constexpr const char* kPastesName = "PASTES";
constexpr const char* kFullRunName = "FULLRUN";
// The timer sits under the score; the pastes left just right of the clipboard's frame.
constexpr glm::vec2 kTimerBelowScore{0.0f, -45.0f};
constexpr float kPastesGap = 25.0f;
constexpr float kPastesTextScale = 0.8f;
const glm::vec3 kTimerTint(1.0f, 1.0f, 1.0f);
const glm::vec3 kPastesTint(1.0f, 0.82f, 0.3f);
const glm::vec3 kFullRunTint(0.45f, 1.0f, 0.95f);

GameObject* AddHudLine(const char* name, const GameObject* like, glm::vec2 at, float scale, glm::vec3 tint)
{
    // Building from the score's archetype gives a text object without a definition of its own; a
    // null result leaves the HUD without this line, which ShowRunHud tolerates.
    GameObject* line = AddArchetype(like->archetype);
    if (!line)
        return nullptr;
    line->name = name;
    if (Transform* t = TransformOf(line))
    {
        t->position = at;
        t->scale *= scale;
        t->isHUD = true;
        t->dirty = true;
    }
    if (ShowsText(line))
    {
        // Clears whatever text the archetype brings, until ShowRunHud fills the line in.
        SetShownText(line, "");
        SetTextTint(line, tint);
    }
    return line;
}

void AddRunHud()
{
    // Each line is added only if its name is not found yet, so a second call makes no duplicates.
    const GameObject* scoreText = FindByName("SCORE");
    if (playerOptions.timerShown && scoreText && ShowsText(scoreText) && !FindByName(kTimerName))
        AddHudLine(kTimerName, scoreText, PositionOf(scoreText) + kTimerBelowScore, 1.0f, kTimerTint);
    // A full run's time goes under the level's.
    if (playerOptions.timerShown && campaignRun.active && scoreText && ShowsText(scoreText) &&
        !FindByName(kFullRunName))
        AddHudLine(kFullRunName, scoreText, PositionOf(scoreText) + 2.0f * kTimerBelowScore, kPastesTextScale,
                   kFullRunTint);
    const GameObject* clipboard = FindByName("WHITE_CUBE");
    if (clipboard && scoreText && ShowsText(scoreText) && !FindByName(kPastesName))
    {
        const Transform* frame = TransformOf(clipboard);
        const float halfWidth = frame ? frame->scale.x / 2.0f : 0.0f;
        // Offset from the clipboard's centre: a frame 100 wide puts the text 50 + 25 = 75 units to
        // the right.
        AddHudLine(kPastesName, scoreText, PositionOf(clipboard) + glm::vec2(halfWidth + kPastesGap, 0.0f),
                   kPastesTextScale, kPastesTint);
    }
}

void ShowRunHud()
{
    // Lines are looked up by name on every call and no pointer is kept, so one that was never
    // added is skipped.
    if (GameObject* timer = FindByName(kTimerName))
        if (ShowsText(timer))
            SetShownText(timer, TimerText(runTally.time));
    if (GameObject* pastes = FindByName(kPastesName))
        if (ShowsText(pastes))
            SetShownText(pastes, PastesLeftText());
    if (GameObject* fullRun = FindByName(kFullRunName))
        if (ShowsText(fullRun))
            SetShownText(fullRun, campaignRun.active ? FullRunText(campaignRun.time) : "");
}

// Marks the run (and the campaign run) when anything eases the game now, or a developer key did
// since the run began: the keys' one-shots (the win, the skip) are over before the level sees
// the switches, and the win key even switches away before the level's next update.
void NoteAssists()
{
    if (AssistInUse() || (developerKeysUsed.bits & kAdvantageFlags))
        runTally.assisted = true;
    // The mark only goes up here: one assisted level marks the whole full run, even if later
    // levels are played without help.
    if (runTally.assisted && campaignRun.active)
        campaignRun.assisted = true;
}

// The number of splits is the index of the level due next. With levels 0 and 1 won there are two
// splits, so entering level 2 goes on, while level 1 or 3 gives the run up. Starting level 2 over
// keeps the full run and its time, failed tries included; entering level 0 always starts a new
// one.
void StartCampaignLeg(int levelIndex)
{
    if (levelIndex == 0)
    {
        campaignRun.Reset();
        campaignRun.active = true;
    }
    else if (campaignRun.active && levelIndex != static_cast<int>(campaignRun.splits.size()))
    {
        // Out of order: the full run is given up.
        campaignRun.Reset();
    }
}

float ParOf(int levelIndex)
{
    // A level without a par time, or an index outside the list, gives 0.
    return levelIndex >= 0 && levelIndex < static_cast<int>(levelCatalog.levelParTimes.size()) ? levelCatalog.levelParTimes[levelIndex] : 0.0f;
}

void RecordCampaignWin(int levelIndex, RunResult& result)
{
    if (!campaignRun.active || levelIndex != static_cast<int>(campaignRun.splits.size()))
        return;
    campaignRun.assisted = campaignRun.assisted || runTally.assisted;
    // Splits are running totals: levels won in 20 and then 30 seconds give 20 and 50.
    campaignRun.splits.push_back(campaignRun.time);
    // Read before OfferCampaignRun below, so the split is compared with the earlier record and not
    // with this run.
    const std::vector<float> best = BestCampaignSplits();
    result.hasSplit = true;
    result.split = campaignRun.time;
    result.bestSplit = levelIndex < static_cast<int>(best.size()) ? best[levelIndex] : 0.0f;
    if (static_cast<int>(campaignRun.splits.size()) == static_cast<int>(levelCatalog.levelList.size()))
    {
        result.campaignDone = true;
        // The assisted test comes first, so an assisted full run is never offered.
        result.campaignRecord = !campaignRun.assisted && OfferCampaignRun(campaignRun.splits);
        campaignRun.Reset();
    }
}
}

void BeginLevelRun(int levelIndex, bool fromStart, bool keepRun)
{
    const bool sameRun = runTally.level == levelIndex;
    // A death at a checkpoint comes back with the same level and fromStart false, so the tally
    // goes on. After a win the tally's level is -1, which matches no level, so even a checkpoint
    // start begins a new run.
    if (!keepRun && (fromStart || !sameRun))
    {
        runTally.Reset();
        runTally.level = levelIndex;
        runTally.counts.attempts = 1;
        developerKeysUsed.Reset();
        StartCampaignLeg(levelIndex);
    }
    // Comes after StartCampaignLeg, since the full run's line is added only while that run is
    // active.
    AddRunHud();
    ShowRunHud();
}

void TickLevelRun(float dt)
{
    NoteAssists();
    // Tested before the time is added, so the tick that first sees the win adds nothing; stopped
    // then holds until the tally is reset.
    if (levelProgress.levelWon)
        runTally.stopped = true;
    if (!runTally.stopped)
    {
        runTally.time += dt;
        if (campaignRun.active)
            campaignRun.time += dt;
    }
    ShowRunHud();
}

void CountRestart()
{
    ++runTally.counts.restarts;
}

void EndLevelRun(int levelIndex, int levelScore, bool won)
{
    // Done before the test for a win, so runs that were left or restarted are counted too.
    AddToStatistics(levelIndex, runTally);
    if (!won)
        return;
    NoteAssists();
    RunResult result;
    result.valid = true;
    result.level = levelIndex;
    result.time = runTally.time;
    result.score = levelScore;
    result.par = ParOf(levelIndex);
    // Must be read before SaveLevelRecord, or the run would be compared with its own time. A best
    // of 0 means no record yet, so any unassisted win sets one; equalling the best does not.
    result.best = GetLevelTime(levelIndex);
    result.assisted = runTally.assisted;
    result.newRecord = !result.assisted && (result.best == 0.0f || result.time < result.best);
    SaveLevelRecord(levelIndex, levelScore, runTally.time, runTally.assisted);
    if (result.newRecord)
        RecordBestRun(levelIndex, runTally.counts);
    if (result.assisted)
        CountAssistedWin(levelIndex);
    RecordCampaignWin(levelIndex, result);
    // Copied last, once RecordCampaignWin has filled in the split and full-run fields.
    lastRun = result;
    // The run is over: leaving the win screen for the level again begins a new one.
    runTally.level = -1;
}

std::string PastesLeftText()
{
    const int left = ClipboardPastesLeft();
    // Tested before the unlimited flag, so an empty clipboard shows nothing even then; a count of
    // 0 still shows "x0".
    if (left < 0)
        return "";
    if (DebugFlags & DebugFlag::UnlimitedPaste)
        return "endless";
    std::string text = "x";
    return text + std::to_string(left);
}
