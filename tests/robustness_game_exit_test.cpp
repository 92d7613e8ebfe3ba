// The real game on bad files, one case at a time, in a copy of the shipped content: a picture that
// is no PNG or claims too much shows the error picture, a sound list naming files outside its
// folder plays on without them, memory running out ends with one line and status 1, an error met
// mid-game still writes the save, and a damaged save is kept aside while the game starts. Never a
// signal, never an abort.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <json/writer.h>

#include "app/FatalExit.h"
#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "input/Input.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "support/RealGameRun.h"
#include "support/JsonText.h"

namespace fs = std::filesystem;

namespace
{
const fs::path kShipped = fs::current_path().parent_path() / "Assets";
const char* const kLogo = "Assets/Pictures/Marrowfern_Logo.png";
const char* const kLogoArchetype = "Assets/Objects/Marrowfern_LogoObject.json";
const char* const kSoundList = "Assets/Sounds/SoundList.json";
const char* const kMenuLevel = "Assets/Levels/MainMenuLevel.json";
const char* const kSave = RealGameCopy::kSaveFile;
// A save of an earlier run, with a key of no meaning to the game that must survive.
const char* const kEarlierSave =
    R"({"Top": 3, "Levels": [{"Score": 120, "Time": 83.5}, null, {"Score": 10, "Time": 12.25}], "Note": "kept"})";

std::string Padded(std::string header, size_t padding = 256)
{
    return header + std::string(padding, '\x55');
}

// An uncompressed 32-bit TGA header of the given size.
std::string Tga(unsigned width, unsigned height)
{
    std::string h(18, '\0');
    h[2] = 2;
    h[12] = static_cast<char>(width & 0xff);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 0xff);
    h[15] = static_cast<char>(height >> 8);
    h[16] = 32;
    h[17] = 8;
    return Padded(h);
}

void SpoilArchetype(const RealGameCopy& game, const char* file, void (*change)(Json::Value&))
{
    Json::Value content = game.ReadJson(file);
    change(content);
    game.Write(file, JsonText(content));
}

enum class Ending
{
    PlaysOn,            // until asked to stop, then status 0
    StopsNamingTheFile, // status 1 with the reader's line naming the spoilt file
    StopsWithOneLine,   // status 1 with one line: the reader's naming the file, or that memory ran out
};

struct ExitCase
{
    const char* name;
    const char* file;  // the file spoilt, relative to the copy's root
    void (*spoil)(const RealGameCopy&);
    Ending ending;
    // Further checks of the copy after the run; may be none.
    void (*check)(const RealGameCopy&, const RealGameEnd&) = nullptr;
};

const ExitCase kCases[] = {
    {"LogoIsATgaWhoseSizeWraps", kLogo, [](const RealGameCopy& g) { g.Write(kLogo, Tga(32768, 32769)); },
     Ending::PlaysOn},
    {"LogoIsATgaOfTheLargestSize", kLogo, [](const RealGameCopy& g) { g.Write(kLogo, Tga(65535, 65535)); },
     Ending::PlaysOn},
    {"LogoIsAnHdrPicture", kLogo,
     [](const RealGameCopy& g) {
         g.Write(kLogo, Padded("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 200000 +X 200000\n"));
     },
     Ending::PlaysOn},
    {"SoundListNamesFilesOutsideItsFolder", kSoundList,
     [](const RealGameCopy& g) {
         Json::Value list = g.ReadJson(kSoundList);
         list["SoundEffects"][0]["filename"] = "/etc/hostname";
         list["SoundEffects"][1]["filename"] = "../../../../../../../etc/hostname";
         list["MusicTracks"][0]["filename"] = "..\\..\\Levels\\LevelList.json";
         g.Write(kSoundList, JsonText(list));
     },
     Ending::PlaysOn,
     [](const RealGameCopy&, const RealGameEnd& run) {
         size_t reported = 0;
         for (size_t at = 0; (at = run.errors.find("leaves the sounds folder", at)) != std::string::npos; ++at)
             ++reported;
         EXPECT_EQ(reported, 3u) << run.errors;
     }},
    // The logo's sheet asks for 4.9 billion cells: memory runs out while the splash screen is read.
    {"LogoSheetLargerThanMemory", kLogoArchetype,
     [](const RealGameCopy& g) {
         SpoilArchetype(g, kLogoArchetype, [](Json::Value& c) {
             Json::Value dim(Json::arrayValue);
             dim.append(70000);
             dim.append(70000);
             c["Sprite"][0]["texture"]["dim"] = dim;
         });
     },
     Ending::StopsWithOneLine},
    // Read at the switch from the splash screen: the save is written before the game stops, and it
    // holds what the earlier run left.
    {"MenuScreenCutShortMidGame", kMenuLevel,
     [](const RealGameCopy& g) {
         const std::string menu = g.Read(kMenuLevel);
         g.Write(kMenuLevel, menu.substr(0, menu.size() / 2));
         g.Write(kSave, kEarlierSave);
     },
     Ending::StopsNamingTheFile,
     [](const RealGameCopy& g, const RealGameEnd&) {
         const Json::Value save = g.ReadJson(kSave);
         EXPECT_EQ(save["Top"].asInt(), 3);
         EXPECT_EQ(save["Levels"][0]["Time"].asDouble(), 83.5);
         EXPECT_EQ(save["Note"].asString(), "kept");
         EXPECT_EQ(save["Button Controls"].size(), 10u) << "the save was not written";
     }},
    {"DamagedSaveIsKeptAside", kSave, [](const RealGameCopy& g) { g.Write(kSave, "{\"Top\": 3, \"Levels\": [{"); },
     Ending::PlaysOn,
     [](const RealGameCopy& g, const RealGameEnd& run) {
         fs::path aside;
         for (const auto& entry : fs::directory_iterator(g.SavePath().parent_path()))
             if (entry.path().filename().string().rfind("save.data.damaged-", 0) == 0)
                 aside = entry.path();
         ASSERT_FALSE(aside.empty()) << "no damaged copy beside the save";
         EXPECT_EQ(g.Read(fs::relative(aside, g.root).string()), "{\"Top\": 3, \"Levels\": [{");
         EXPECT_NE(run.errors.find(aside.string()), std::string::npos) << run.errors;
         // The game started afresh and wrote a save of its own at the end.
         const Json::Value save = g.ReadJson(kSave);
         EXPECT_TRUE(save.isObject());
         EXPECT_FALSE(save.isMember("Top"));
     }},
};

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameExit : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(GameExit, EndsCleanlyOrPlaysOnAndNeverDiesOfASignal)
{
    const ExitCase& c = GetParam();
    ASSERT_TRUE(fs::exists(fs::current_path() / "tessel"));
    if (!fs::exists(kShipped / fs::relative(c.file, "Assets")) && std::string(c.file) != kSave)
        GTEST_SKIP() << "the shipped content has no " << c.file;
    if (RealGameDisplay().empty())
        GTEST_SKIP() << "no display: Xvfb could not be started and DISPLAY is not set";

    RealGameCopy game;
    c.spoil(game);
    const bool stops = c.ending != Ending::PlaysOn;
    const RealGameEnd run = RunRealGame(game, stops ? kRealGameStopSeconds : kRealGamePlaySeconds);
    EXPECT_EQ(run.signal, 0) << "the game died of signal " << run.signal << "\n" << run.errors;
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.errors.find("Aborted"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("terminate called"), std::string::npos) << run.errors;
    switch (c.ending)
    {
    case Ending::PlaysOn:
        EXPECT_FALSE(run.endedBeforeStop) << "ended by itself with status " << run.status << "\n" << run.errors;
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors.find("Error from reader: "), std::string::npos) << run.errors;
        break;
    case Ending::StopsNamingTheFile:
        EXPECT_TRUE(run.endedBeforeStop);
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_EQ(ErrorLineCount(run.errors), 1) << run.errors;
        EXPECT_NE(run.errors.find("Error from reader: ../" + std::string(c.file)), std::string::npos) << run.errors;
        break;
    case Ending::StopsWithOneLine:
        EXPECT_TRUE(run.endedBeforeStop);
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_EQ(ErrorLineCount(run.errors), 1) << run.errors;
        EXPECT_TRUE(run.errors.find("../" + std::string(c.file)) != std::string::npos ||
                    run.errors.find("ran out of memory") != std::string::npos)
            << run.errors;
        break;
    }
    if (c.check)
        c.check(game, run);
}

INSTANTIATE_TEST_SUITE_P(OneCaseAtATime, GameExit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// The game's own frames in a process of their own: a level is won and a key remapped, then the
// win screen's file turns out broken. The save the game ends with holds both.
TEST(GameExitMidSession, TheSaveWrittenOnAContentErrorHoldsTheSessionsRecordsAndKeys)
{
    if (RealGameDisplay().empty())
        GTEST_SKIP() << "no display: Xvfb could not be started and DISPLAY is not set";
    RealGameCopy game;
    game.Write("Assets/Levels/WinScreenLevel.json", "{\"Objects\": {");
    const pid_t pid = fork();
    if (pid == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!EnterRealGameCopy(game))
            _exit(126);
        try
        {
            if (!StartGame() || levelCatalog.levelList.empty())
                _exit(3);
            FrameDriver driver;
            driver.Run(2, 0.016f);
            GoToLevel(levelCatalog.levelList[0] + "Level.json");
            levelProgress.currentLevelIndex = 0;
            driver.Run(40, 0.075f);
            if (!InputState::assign(ButtonMap::Jump, 'w'))
                _exit(4);
            // What the win trigger does when the player reaches it.
            levelProgress.levelWon = true;
            RequestState(GsWin);
            driver.Run(80, 0.075f);
            _exit(5);  // the broken win screen was never read
        }
        catch (const ReaderError& error)
        {
            _exit(EndOnFatalError("Error from reader: ", error.what()));
        }
        catch (...)
        {
            _exit(6);
        }
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw)) << "signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    ASSERT_EQ(WEXITSTATUS(raw), 1);
    const Json::Value save = game.ReadJson(kSave);
    ASSERT_TRUE(save.isObject()) << "no save was written";
    EXPECT_EQ(save["Top"].asInt(), 1);
    EXPECT_TRUE(save["Levels"][0].isMember("Time")) << save["Levels"];
    EXPECT_EQ(save["Button Controls"][static_cast<int>(ButtonMap::Jump)].asInt(), 'w');
}
}
