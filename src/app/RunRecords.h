#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "behaviors/RunTally.h"

// The records of play kept in the save beside the best score and time: what each level cost
// ("Statistics"), the best full run of the campaign ("Campaign"), the timer switch ("Timer") and
// the assist ("Assist"). A save written before these existed reads as zeros and defaults.

// The options the player sets that are not the assist's.
struct PlayerOptions
{
    bool timerShown = false;  // the level's time on the HUD; the win screen shows it either way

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

LevelStatistics GetLevelStatistics(int index);
// Adds to the totals of level `index` what `tally` counted since the last call (its attempt
// too), and notes that it is saved.
void AddToStatistics(int index, RunTally& tally);
// The counts of the run that set the best time of level `index`.
void RecordBestRun(int index, const RunCounts& counts);
void CountAssistedWin(int index);

// The best full run's splits, empty when none was finished.
std::vector<float> BestCampaignSplits();
// Keeps `splits` as the best full run when it is faster at its end (or the first); true if so.
bool OfferCampaignRun(const std::vector<float>& splits);

// Reads the options and the assist from the save (after it is loaded) and puts them back into it
// (before it is written). The assist's switches are the developer keys' switches, so what either
// left on is what the next start finds on.
void ReadPlayerOptions();
void StorePlayerOptions();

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
