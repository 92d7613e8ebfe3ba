/*
 * Turns a won run and a level's statistics into display strings, then writes the run's onto named
 * text objects. FormatResult and FormatStatistics work from their argument alone, while
 * ShowRunResult feeds the shared lastRun to FormatResult and places what comes back. Each
 * comparison yields a look and, where there is something to compare with, a signed difference; the
 * look also picks the colour.
 */
#include "ui/RunResultText.h"

#include "ui/LevelSelectRules.h"
#include "ui/ScreenText.h"

namespace
{
const glm::vec3 kRecordTint(1.0f, 0.82f, 0.3f);
const glm::vec3 kAssistedTint(1.0f, 0.45f, 0.8f);
constexpr const char* kNoTime = "--:--:---";

std::string TimeOrNone(float seconds)
{
    // Zero stands for no par or no earlier best, so it shows as dashes; a NaN does too.
    return seconds > 0.0f ? FormatLevelTime(seconds) : kNoTime;
}

std::string CountsText(const RunCounts& c)
{
    return "cuts " + std::to_string(c.cuts) + "   copies " + std::to_string(c.copies) + "   pastes " +
           std::to_string(c.pastes);
}
}

ResultLines FormatResult(const RunResult& result)
{
    ResultLines lines;
    lines.time = FormatLevelTime(result.time);
    lines.par = TimeOrNone(result.par);
    lines.best = TimeOrNone(result.best);
    lines.score = FormatLevelScore(static_cast<float>(result.score));
    lines.parLook = CompareSplit(result.time, result.par);
    // Without a par the difference stays empty: time 62.5 against par 63.75 gives "-00:01:250",
    // against par 0 nothing.
    if (lines.parLook != SplitLook::NoBest)
        lines.parDifference = FormatTimeDifference(result.time, result.par);
    lines.bestLook = CompareSplit(result.time, result.best);
    if (lines.bestLook != SplitLook::NoBest)
        lines.bestDifference = FormatTimeDifference(result.time, result.best);

    // Assist is tested first, so an assisted run gets its own note even if newRecord is set; with
    // neither, the note stays empty and its tint white.
    if (result.assisted)
    {
        lines.note = std::string(kAssistedSign) + " Played with assist: no record is kept";
        lines.noteTint = kAssistedTint;
    }
    else if (result.newRecord)
    {
        // The best here is the one from before this run, so 0 means the level had no earlier time.
        lines.note = result.best > 0.0f ? "New record!" : "First finish: a new record!";
        lines.noteTint = kRecordTint;
    }

    if (result.hasSplit)
    {
        lines.split = result.campaignDone ? "Full run finished in " + FormatLevelTime(result.split)
                                          : FullRunText(result.split);
        lines.splitLook = CompareSplit(result.split, result.bestSplit);
        if (lines.splitLook != SplitLook::NoBest)
            lines.split += "   " + FormatTimeDifference(result.split, result.bestSplit);
        // Does not depend on the comparison above, so a full run with no earlier best split can
        // still be announced as the best.
        if (result.campaignRecord)
            lines.split += "   best run!";
    }
    return lines;
}

StatisticsLines FormatStatistics(const LevelStatistics& stats)
{
    StatisticsLines lines;
    lines.runs = "Attempts " + std::to_string(stats.attempts) + "   Deaths " + std::to_string(stats.total.deaths) +
                 "   Restarts " + std::to_string(stats.total.restarts);
    lines.totals = "In all: " + CountsText(stats.total);
    lines.bestRun = stats.hasBestRun ? "Best run: " + CountsText(stats.bestRun) : "Best run: not yet";
    return lines;
}

void ShowRunResult()
{
    if (!lastRun.valid)
        return;
    const ResultLines lines = FormatResult(lastRun);
    PlaceCentredText("WinTime", lines.time, -450.0f, 300.0f);
    PlaceCentredText("WinPar", lines.par, -150.0f, 300.0f);
    PlaceCentredText("WinBest", lines.best, 150.0f, 300.0f);
    PlaceCentredText("WinScore", lines.score, 450.0f, 300.0f);
    PlaceCentredText("WinParDifference", lines.parDifference, -150.0f, 250.0f);
    TintNamedText("WinParDifference", SplitColour(lines.parLook));
    PlaceCentredText("WinBestDifference", lines.bestDifference, 150.0f, 250.0f);
    TintNamedText("WinBestDifference", SplitColour(lines.bestLook));
    PlaceCentredText("WinNote", lines.note, 0.0f, 200.0f);
    TintNamedText("WinNote", lines.noteTint);
    PlaceCentredText("WinSplit", lines.split, 0.0f, 150.0f);
    TintNamedText("WinSplit", SplitColour(lines.splitLook));
}
