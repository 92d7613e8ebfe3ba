#pragma once

#include <vector>

#include "behaviors/RunTally.h"
#include "ui/RunResults.h"

// The records of play kept in the save beside the best score and time: what each level cost
// ("Statistics"), the best full run of the campaign ("Campaign"), the timer switch ("Timer") and
// the assist ("Assist"). A save written before these existed reads as zeros and defaults.

// What the save holds of level `index` (zeros for a level never played); levelStatisticsOf.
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
