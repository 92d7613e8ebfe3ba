/*
 * Keeps each level's counts, the best campaign run and the player's options in the JSON save data,
 * and reads them back so that a missing or spoiled value falls back to a default. Two tables pair
 * save keys with RunCounts members and DebugFlags bits; reading and writing loop over the same
 * tables, so both directions use the same names. The options themselves live in playerOptions,
 * assist and DebugFlags, which ReadPlayerOptions fills and StorePlayerOptions saves.
 */
#include "app/RunRecords.h"

#include <cmath>

#include "app/SaveData.h"
#include "input/Assist.h"
#include "ui/LevelSelectRules.h"

using SaveData::root;

namespace
{
// The counts as the save names them; "BestRun" has the same names.
struct CountKey
{
    const char* key;
    int RunCounts::*field;
};
// A new count needs a row here to be read, added up and saved. After a key is changed, counts
// saved under the old one read as 0.
constexpr CountKey kCountKeys[] = {
    {"Cuts", &RunCounts::cuts},         {"Copies", &RunCounts::copies},
    {"Pastes", &RunCounts::pastes},     {"Deaths", &RunCounts::deaths},
    {"Restarts", &RunCounts::restarts}, {"Attempts", &RunCounts::attempts},
};

// The assist's switches of DebugFlags as the save names them.
struct SwitchKey
{
    const char* key;
    uint32_t bit;
};
constexpr SwitchKey kSwitchKeys[] = {
    {"Invulnerable", DebugFlag::Invulnerable},
    {"AirJumps", DebugFlag::InfiniteJump},
    {"EndlessPastes", DebugFlag::UnlimitedPaste},
};

// A count that the player's file may have spoiled reads as 0.
int CountOf(const Json::Value& object, const char* key)
{
    if (!object.isObject() || !object.isMember(key))
        return 0;
    const Json::Value& v = object[key];
    // jsoncpp's asInt throws on a number that does not fit an int, so both checks come before it.
    return v.isNumeric() && SaveData::ReadsAsInt(v) ? v.asInt() : 0;
}

RunCounts CountsOf(const Json::Value& object)
{
    RunCounts counts;
    for (const CountKey& k : kCountKeys)
        counts.*k.field = CountOf(object, k.key);
    return counts;
}

const Json::Value* StoredStatistics(int index)
{
    return SaveData::StoredEntry("Statistics", index);
}

Json::Value& StatisticsEntry(int index)
{
    return SaveData::Entry("Statistics", index);
}

void AddCount(Json::Value& entry, const char* key, int amount)
{
    entry[key] = CountOf(entry, key) + amount;
}

bool FlagOf(const Json::Value& object, const char* key, bool fallback)
{
    return object.isObject() && object[key].isBool() ? object[key].asBool() : fallback;
}
}

LevelStatistics GetLevelStatistics(int index)
{
    LevelStatistics stats;
    const Json::Value* stored = StoredStatistics(index);
    if (!stored)
        return stats;
    stats.total = CountsOf(*stored);
    stats.attempts = stats.total.attempts;
    stats.assistedWins = CountOf(*stored, "AssistedWins");
    if ((*stored)["BestRun"].isObject())
    {
        // Tells a best run whose counts are all 0 from having no best run.
        stats.hasBestRun = true;
        stats.bestRun = CountsOf((*stored)["BestRun"]);
    }
    return stats;
}

// Adds only what the tally gained since the last call: with 7 cuts counted, 4 of them already
// saved and 10 in the entry, 3 are added to make 13. Then saved catches up with counts, so calling
// again adds 0. A negative index leaves the tally as it was.
void AddToStatistics(int index, RunTally& tally)
{
    if (index < 0)
        return;
    const RunCounts fresh = tally.counts - tally.saved;
    Json::Value& entry = StatisticsEntry(index);
    for (const CountKey& k : kCountKeys)
        AddCount(entry, k.key, fresh.*k.field);
    tally.saved = tally.counts;
}

void RecordBestRun(int index, const RunCounts& counts)
{
    if (index < 0)
        return;
    Json::Value best(Json::objectValue);
    // Attempts are left out, so they read back as 0 in a best run.
    for (const CountKey& k : kCountKeys)
        if (k.field != &RunCounts::attempts)
            best[k.key] = counts.*k.field;
    StatisticsEntry(index)["BestRun"] = best;
}

void CountAssistedWin(int index)
{
    if (index >= 0)
        AddCount(StatisticsEntry(index), "AssistedWins", 1);
}

std::vector<float> BestCampaignSplits()
{
    std::vector<float> splits;
    // On the non-const root, operator[] would insert a null "Campaign", so isMember is asked first
    // and reading leaves the save unchanged.
    const Json::Value& campaign = root.isMember("Campaign") ? root["Campaign"] : Json::Value::nullSingleton();
    if (!campaign.isObject() || !campaign["BestSplits"].isArray())
        return splits;
    for (const Json::Value& v : campaign["BestSplits"])
    {
        // One spoiled entry spoils the run: its splits no longer add up.
        if (!v.isNumeric() || !(v.asDouble() > 0.0))
            return {};
        splits.push_back(v.asFloat());
    }
    return splits;
}

bool OfferCampaignRun(const std::vector<float>& splits)
{
    if (splits.empty())
        return false;
    const std::vector<float> best = BestCampaignSplits();
    // The last split decides: against a best of 30, 70 a run of 35, 68 is stored, while one ending
    // at 70 is refused. A run with another number of splits replaces the best whatever its time.
    if (!best.empty() && best.size() == splits.size() && !(splits.back() < best.back()))
        return false;
    Json::Value list(Json::arrayValue);
    for (float split : splits)
        list.append(static_cast<double>(split));
    Json::Value& campaign = root["Campaign"];
    if (!campaign.isObject())
        campaign = Json::Value(Json::objectValue);
    campaign["BestSplits"] = list;
    return true;
}

void ReadPlayerOptions()
{
    playerOptions.Reset();
    assist.Reset();
    // Clears the assist's bits alone; other debug flags stay. Resetting before the checks below
    // keeps options set earlier from surviving a save that lacks them.
    DebugFlags &= ~kAssistSwitches;
    if (root.isMember("Timer") && root["Timer"].isBool())
        playerOptions.timerShown = root["Timer"].asBool();
    if (!root.isMember("Assist") || !root["Assist"].isObject())
        return;
    const Json::Value& stored = root["Assist"];
    if (stored["Speed"].isNumeric() && SaveData::ReadsAsInt(stored["Speed"]))
        assist.speedPercent = StepGameSpeed(stored["Speed"].asInt(), 0);
    assist.reducedFlashing = FlagOf(stored, "ReducedFlashing", false);
    for (const SwitchKey& s : kSwitchKeys)
        SetAssistSwitch(s.bit, FlagOf(stored, s.key, false));
}

void StorePlayerOptions()
{
    root["Timer"] = playerOptions.timerShown;
    Json::Value stored(Json::objectValue);
    stored["Speed"] = StepGameSpeed(assist.speedPercent, 0);
    stored["ReducedFlashing"] = assist.reducedFlashing;
    for (const SwitchKey& s : kSwitchKeys)
        stored[s.key] = (DebugFlags & s.bit) != 0;
    // Replaces the whole object, so members of "Assist" not set above are dropped.
    root["Assist"] = stored;
}
