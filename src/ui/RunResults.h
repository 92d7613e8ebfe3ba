#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "behaviors/RunTally.h"

// What a run of a level came to and how it compares, as the screens show it. The records behind
// it are kept in the save by the game (app/RunRecords.h), which also sets levelStatisticsOf.

// The options the player sets that are not the assist's.
struct PlayerOptions
{
    bool timerShown = false;  // the level's time on the HUD; the win screen shows it either way
    bool ghostShown = true;   // the ghost of the level's best run, while the level is played

    void Reset() { *this = PlayerOptions{}; }
};
// Written by the options screen and the save data; read by the playable level.
extern PlayerOptions playerOptions;

// A run of the whole campaign: level 0 started from its beginning, then each level of the list
// won before the next is entered. Written by the playable level.
struct CampaignRun
{
    bool active = false;
    float time = 0.0f;          // simulated seconds in the campaign's levels since it began
    std::vector<float> splits;  // the time at the win of each level, in list order
    bool assisted = false;      // some level of it was played assisted

    void Reset() { *this = CampaignRun{}; }
};
extern CampaignRun campaignRun;

// The run just won, as the win screen shows it. Written when a won level is left.
struct RunResult
{
    bool valid = false;
    int level = -1;
    float time = 0.0f;
    int score = 0;
    float par = 0.0f;         // 0: the level has no par
    float best = 0.0f;        // the best time before this run; 0: there was none
    bool newRecord = false;   // the run's time is the new best
    bool assisted = false;    // assisted runs are shown, marked, and never become a best
    bool hasSplit = false;    // the run was part of a campaign run
    float split = 0.0f;       // the campaign's time at this win
    float bestSplit = 0.0f;   // the best full run's time at the same level; 0: none
    bool campaignDone = false;       // this win finished a full run
    bool campaignRecord = false;     // and it is the new best full run

    void Reset() { *this = RunResult{}; }
};
extern RunResult lastRun;

// One level's statistics.
struct LevelStatistics
{
    int attempts = 0;      // runs begun from the level's start
    RunCounts total;       // over every run (total.attempts is attempts)
    bool hasBestRun = false;
    RunCounts bestRun;     // of the run that set the best time
    int assistedWins = 0;  // wins with an assist on
};

// The statistics of level `index` as the save holds them; set by start-up. Unset, a level has none.
extern LevelStatistics (*levelStatisticsOf)(int index);

// How a time compares with the best one at the same point, and the colour that says it.
enum class SplitLook
{
    NoBest,  // nothing to compare with
    Ahead,   // faster than the best
    Even,    // the same to the millisecond
    Behind,  // slower
};
SplitLook CompareSplit(float time, float best);
glm::vec3 SplitColour(SplitLook look);
// "-00:01:250" ahead, "+00:00:040" behind, " 00:00:000" even (millisecond rounding first).
std::string FormatTimeDifference(float time, float best);

// "Time 00:12:345" for the HUD, "Full run 01:02:003" for a full run's time.
std::string TimerText(float seconds);
std::string FullRunText(float seconds);
