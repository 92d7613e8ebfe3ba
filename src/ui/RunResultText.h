#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "ui/RunResults.h"

// The texts that tell the player what a run and a level cost: the win screen's result and the
// level select's statistics. The text is made by pure functions, so the screens only place it.

// The small sign of a run made with an assist.
inline constexpr const char* kAssistedSign = "(A)";

struct ResultLines
{
    std::string time, par, best, score;
    std::string parDifference, bestDifference;
    SplitLook parLook = SplitLook::NoBest;
    SplitLook bestLook = SplitLook::NoBest;
    std::string note;  // a new record, or why there is none
    glm::vec3 noteTint{1.0f, 1.0f, 1.0f};
    std::string split;  // the campaign run at this level; empty outside one
    SplitLook splitLook = SplitLook::NoBest;
};
ResultLines FormatResult(const RunResult& result);

struct StatisticsLines
{
    std::string runs, totals, bestRun;
};
StatisticsLines FormatStatistics(const LevelStatistics& stats);

// Writes lastRun into the win screen's texts (an absent one is skipped).
void ShowRunResult();
