// The real game started on a copy of the content with one bad count or one cycle of archetype
// files in what the first screen loads. Each such file once made the game read for a minute, run
// out of memory, abort or overflow its stack; now the start stops at once with status 1 and one
// "Error from reader: " line naming the file and what is wrong with it, never a signal. Content at
// the limits still plays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RealGameRun.h"

namespace
{
const char* const kBadFile = "../Assets/Objects/BadObject.json";
const char* const kSplashFile = "../Assets/Levels/SplashScreenLevel.json";

// An archetype "Bad" with a Transform (so it can be placed) and `keys`, placed on the first screen.
void PlaceBad(const RealGameCopy& game, const std::string& keys)
{
    game.Write("Assets/Objects/BadObject.json",
               R"({"_Name": "Bad", "Transform": {"scale": [50, 50]}, )" + keys + "}");
    game.PlaceOnFirstScreen("Bad");
}

// Sets `key` of the splash screen's first placed archetype, or of its "Archetypes" block.
void SpoilSplash(const RealGameCopy& game, bool archetypesBlock, const char* key, double value)
{
    const std::string file = "Assets/Levels/SplashScreenLevel.json";
    Json::Value level = game.ReadJson(file);
    if (archetypesBlock)
        level["Archetypes"][key] = value;
    else
        level["Objects"][level["Archetypes"]["filenames"][0].asString()][key] = value;
    game.Write(file, level.toStyledString());
}

struct BadCase
{
    const char* name;
    void (*spoil)(const RealGameCopy&);
    const char* file;                 // the file the line names; null: the game plays on
    std::vector<std::string> parts;   // more the line holds: key, value, limit, or the cycle
};

const BadCase kCases[] = {
    {"AtTheLimits",
     [](const RealGameCopy& g) {
         PlaceBad(g, R"("SpriteNum": 4096, "Sprite": [{"fillType": "Color", "alpha": 1}],
                        "Behavior": {"type": 1, "Size": 65536})");
     },
     nullptr, {}},
    {"SpritesBeyondTheLimit", [](const RealGameCopy& g) { PlaceBad(g, R"("SpriteNum": 2e8, "Sprite": [])"); },
     kBadFile, {"\"SpriteNum\"", "200000000", "4096"}},
    {"SpritesBelowZero", [](const RealGameCopy& g) { PlaceBad(g, R"("SpriteNum": -1, "Sprite": [])"); }, kBadFile,
     {"\"SpriteNum\"", "-1", "4096"}},
    {"SheetBeyondTheLimit",
     [](const RealGameCopy& g) {
         PlaceBad(g, R"("SpriteNum": 1, "Sprite": [{"fillType": "Texture", "alpha": 1,
                        "texture": {"name": "Block.png", "dim": [70000, 70000]}}])");
     },
     kBadFile, {"\"dim\"", "70000", "8192"}},
    {"GlyphsBeyondTheLimit",
     [](const RealGameCopy& g) {
         PlaceBad(g, R"("SpriteNum": 1, "Sprite": [{"fillType": "Text", "alpha": 1,
                        "text": {"name": "Hi", "font": "Regular", "cnum": 2000000000, "cols": 13}}])");
     },
     kBadFile, {"\"cnum\"", "2000000000", "65536"}},
    {"ParticleColoursBeyondTheLimit",
     [](const RealGameCopy& g) { PlaceBad(g, R"("Particles": {"count": 1, "C_numColors": 2e8, "Colors": []})"); },
     kBadFile, {"\"C_numColors\"", "200000000", "4096"}},
    {"ParticlePicturesBeyondTheLimit",
     [](const RealGameCopy& g) { PlaceBad(g, R"("Particles": {"count": 1, "T_numTextures": 2e8, "Textures": []})"); },
     kBadFile, {"\"T_numTextures\"", "200000000", "4096"}},
    {"ParticlesBeyondTheLimit",
     [](const RealGameCopy& g) { PlaceBad(g, R"("Particles": {"count": 2e9, "cycle": 1, "lifetime": 1})"); },
     kBadFile, {"\"count\"", "2000000000", "4096"}},
    {"WaypointsBeyondTheLimit",
     [](const RealGameCopy& g) { PlaceBad(g, R"("Behavior": {"type": 1, "Size": 2147483647})"); }, kBadFile,
     {"\"Size\"", "2147483647", "65536"}},
    {"InstancesBeyondTheLimit", [](const RealGameCopy& g) { SpoilSplash(g, false, "amount", 2e9); }, kSplashFile,
     {"\"amount\"", "2000000000", "8192"}},
    {"ArchetypesBeyondTheLimit", [](const RealGameCopy& g) { SpoilSplash(g, true, "size", 1e9); }, kSplashFile,
     {"\"size\"", "1000000000", "4096"}},
    {"CardThatNamesItself",
     [](const RealGameCopy& g) { PlaceBad(g, R"("Behavior": {"type": 31, "Filename": "Bad"})"); }, kBadFile,
     {"BadObject.json -> BadObject.json"}},
    {"CardsThatNameEachOther",
     [](const RealGameCopy& g) {
         g.Write("Assets/Objects/BadCardObject.json",
                 R"({"_Name": "BadCard", "Transform": {"scale": [50, 50]},
                     "Behavior": {"type": 31, "Filename": "Bad"}})");
         PlaceBad(g, R"("Behavior": {"type": 31, "Filename": "BadCard"})");
     },
     kBadFile, {"BadObject.json -> BadCardObject.json -> BadObject.json"}},
};

// A game that stops at start-up ends the wait at once; the time only bounds a game that does not
// (a loaded two-core machine takes seconds to open the window and read the first screen).
constexpr double kStopSeconds = 60.0;
// A game that should play on is watched this long before it is asked to stop.
constexpr double kPlaySeconds = 6.0;

void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadContent : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadContent, StopsWithOneLineNamingTheFileOrPlaysOnNeverASignal)
{
    const BadCase& c = GetParam();
    RealGameCopy game;
    c.spoil(game);
    const RealGameEnd run = RunRealGame(game, c.file ? kStopSeconds : kPlaySeconds);
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "; error stream:\n" << run.errors;
    const std::vector<std::string> lines = ReaderLines(run.errors);
    if (!c.file)
    {
        EXPECT_FALSE(run.endedBeforeStop) << run.errors;
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(lines.empty()) << run.errors;
        return;
    }
    EXPECT_TRUE(run.endedBeforeStop) << "still running after " << kStopSeconds << " s";
    EXPECT_EQ(run.status, 1) << run.errors;
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
    for (const std::string& part : c.parts)
        EXPECT_NE(lines[0].find(part), std::string::npos) << "\"" << part << "\" not in: " << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });
}  // namespace
