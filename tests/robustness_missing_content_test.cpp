// One shipped file at a time removed or spoilt in a copy of Assets/, and the real game started on
// it: a picture falls back to the error picture, a sound to silence and a damaged save to a fresh
// one, and the game plays on and ends normally; any other content file stops the start with
// "Error from reader: " and its path, and status 1. Nothing crashes. The files to break are
// chosen from what the content names, so the table follows whatever Assets/ holds.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "app/ContentFolder.h"
#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "graphics/Texture.h"
#include "support/RealGameRun.h"
#include "support/JsonText.h"

namespace fs = std::filesystem;

namespace
{
// Tests start in bin/, beside the shipped Assets/ and the game.
const fs::path kShipped = fs::current_path().parent_path() / "Assets";
const fs::path kGame = fs::current_path() / "tessel";
const char* const kSavePath = RealGameCopy::kSaveFile;

// ---- The content, read to choose what to break -------------------------------------------

Json::Value ReadShipped(const std::string& relativePath)
{
    return ReadJsonOrNull(kShipped / relativePath);
}

std::vector<std::string> ArchetypesOf(const std::string& levelFile)
{
    std::vector<std::string> names;
    const Json::Value level = ReadShipped("Levels/" + levelFile);
    for (const Json::Value& name : level["Archetypes"]["filenames"])
        if (name.isString() && fs::exists(kShipped / "Objects" / (name.asString() + "Object.json")))
            names.push_back(name.asString());
    return names;
}

// The first sprite element of `fillType` among the archetypes a level places: its picture (a
// "Texture" element) or its font sheet (a "Text" element); empty when there is none.
std::string FirstPictureOf(const std::string& levelFile, const std::string& fillType)
{
    for (const std::string& archetype : ArchetypesOf(levelFile))
    {
        const Json::Value content = ReadShipped("Objects/" + archetype + "Object.json");
        for (const Json::Value& e : content["Sprite"])
        {
            if (!e.isObject() || e["fillType"].asString() != fillType)
                continue;
            const std::string picture = fillType == "Text" ? e["text"]["font"].asString() + "Text.png"
                                                           : e["texture"]["name"].asString();
            if (fs::exists(kShipped / "Pictures" / picture))
                return picture;
        }
    }
    return {};
}

std::string FirstScreenArchetype()
{
    const std::vector<std::string> names = ArchetypesOf("SplashScreenLevel.json");
    return names.empty() ? std::string() : "Objects/" + names.front() + "Object.json";
}

std::string SplashPicture()
{
    const std::string picture = FirstPictureOf("SplashScreenLevel.json", "Texture");
    return picture.empty() ? picture : "Pictures/" + picture;
}

// The menu after the splash screen is the first screen with text.
std::string MenuFont()
{
    const std::string font = FirstPictureOf("MainMenuLevel.json", "Text");
    return font.empty() ? font : "Pictures/" + font;
}

std::string FirstSound()
{
    const Json::Value list = ReadShipped("Sounds/SoundList.json");
    for (const Json::Value& entry : list["SoundEffects"])
        if (entry.isObject() && fs::exists(kShipped / "Sounds" / entry["filename"].asString()))
            return "Sounds/" + entry["filename"].asString();
    return {};
}

std::string IfShipped(const std::string& relativePath)
{
    return fs::exists(kShipped / relativePath) ? relativePath : std::string();
}

// The sound driver may speak first; one line of the error stream is the reader's, naming `path`.
bool HasReaderLine(const std::string& errors, const std::string& path)
{
    for (const std::string& line : ReaderLines(errors))
        if (line.find(path) != std::string::npos)
            return true;
    return false;
}

// ---- The table ---------------------------------------------------------------------------

enum class Damage
{
    None,
    Remove,
    Garbage,   // bytes that are no file of its kind (or `text`, when the case gives one)
    Truncate,  // the first half of the file
};

struct BrokenFile
{
    const char* name;
    // The file to break, relative to the game folder's root ("Assets/..." or the save); empty
    // when the content names none of that kind.
    std::string (*choose)();
    Damage damage;
    bool fatal;  // the start stops with the file's path and status 1; else the game plays on
    const char* text = nullptr;
};

std::string InAssets(const std::string& relativePath)
{
    return relativePath.empty() ? relativePath : "Assets/" + relativePath;
}

const BrokenFile kBrokenFiles[] = {
    {"NothingBroken", [] { return std::string("-"); }, Damage::None, false},
    {"PictureMissing", [] { return InAssets(SplashPicture()); }, Damage::Remove, false},
    {"PictureCutShort", [] { return InAssets(SplashPicture()); }, Damage::Truncate, false},
    {"PictureAndErrorPictureMissing", [] { return InAssets(SplashPicture()); }, Damage::Remove, false},
    {"FontMissing", [] { return InAssets(MenuFont()); }, Damage::Remove, false},
    {"FontNotAPicture", [] { return InAssets(MenuFont()); }, Damage::Garbage, false},
    {"SoundMissing", [] { return InAssets(FirstSound()); }, Damage::Remove, false},
    {"SoundNotASound", [] { return InAssets(FirstSound()); }, Damage::Garbage, false},
    {"SoundCutShort", [] { return InAssets(FirstSound()); }, Damage::Truncate, false},
    {"SoundListMissing", [] { return InAssets(IfShipped("Sounds/SoundList.json")); }, Damage::Remove, false},
    {"SoundListNotJson", [] { return InAssets(IfShipped("Sounds/SoundList.json")); }, Damage::Garbage, false},
    {"ArchetypeMissing", [] { return InAssets(FirstScreenArchetype()); }, Damage::Remove, true},
    {"ArchetypeNotJson", [] { return InAssets(FirstScreenArchetype()); }, Damage::Garbage, true},
    {"ArchetypeCutShort", [] { return InAssets(FirstScreenArchetype()); }, Damage::Truncate, true},
    // A screen whose own file is missing stays empty: the screens' rule, kept while screens were
    // being made. The splash screen then passes without logos and the menu follows.
    {"FirstScreenMissing", [] { return InAssets(IfShipped("Levels/SplashScreenLevel.json")); }, Damage::Remove,
     false},
    {"FirstScreenNotJson", [] { return InAssets(IfShipped("Levels/SplashScreenLevel.json")); }, Damage::Garbage,
     true},
    // Read at the switch from the splash screen, after the game has been running for a while.
    {"MenuScreenCutShort", [] { return InAssets(IfShipped("Levels/MainMenuLevel.json")); }, Damage::Truncate, true},
    {"LevelListMissing", [] { return InAssets(IfShipped("Levels/LevelList.json")); }, Damage::Remove, true},
    {"LevelListCutShort", [] { return InAssets(IfShipped("Levels/LevelList.json")); }, Damage::Truncate, true},
    // A damaged save is kept aside and the game starts afresh (robustness_game_exit_test looks at
    // the copy kept).
    {"SaveNotJson", [] { return std::string(kSavePath); }, Damage::Garbage, false},
    {"SaveNotARecord", [] { return std::string(kSavePath); }, Damage::Garbage, false, "[1, 2, 3]"},
    // Valid JSON whose values cannot be read as what they stand for: they count as missing.
    {"SaveWithUnreadableValues", [] { return std::string(kSavePath); }, Damage::Garbage, false,
     R"({"Button Controls": [1e300, "w", [1]], "Top": "three", "Levels": [7, {"Score": "x", "Time": {}}]})"},
};

void PrintTo(const BrokenFile& c, std::ostream* out)
{
    *out << c.name;
}

class MissingContent : public ::testing::TestWithParam<BrokenFile>
{
};

TEST_P(MissingContent, OnlyPicturesAndSoundsMayBeMissingAndNothingCrashes)
{
    const BrokenFile& c = GetParam();
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    if (!fs::exists(kShipped / "Levels/SplashScreenLevel.json"))
        GTEST_SKIP() << "Assets/ holds no first screen yet";
    if (RealGameDisplay().empty())
        GTEST_SKIP() << "no display: Xvfb could not be started and DISPLAY is not set";
    const std::string file = c.choose();
    if (file.empty())
        GTEST_SKIP() << "the shipped content names no file of this kind";

    RealGameCopy game;
    switch (c.damage)
    {
    case Damage::None:
        break;
    case Damage::Remove:
        game.Remove(file);
        break;
    case Damage::Garbage:
        game.Write(file, c.text ? c.text : "\x89garbage, not what this file should hold {\"");
        break;
    case Damage::Truncate:
        game.Truncate(file);
        break;
    }
    if (std::string(c.name) == "PictureAndErrorPictureMissing")
        game.Remove("Assets/Pictures/error.png");
    SCOPED_TRACE(file);

    const RealGameEnd run = RunRealGame(game, c.fatal ? kRealGameStopSeconds : kRealGamePlaySeconds);
    EXPECT_EQ(run.signal, 0) << "the game died of signal " << run.signal << "\n" << run.errors;
    EXPECT_EQ(run.errors.find("Aborted"), std::string::npos) << run.errors;
    if (c.fatal)
    {
        // The game names the file as it reaches it: "../Assets/..." for content, the full path
        // of the save.
        const std::string path =
            file == kSavePath ? (game.root / kSavePath).string() : "../" + file;
        EXPECT_TRUE(run.endedBeforeStop) << "still running after " << kRealGameStopSeconds << " s";
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_TRUE(HasReaderLine(run.errors, path)) << run.errors;
    }
    else
    {
        // Played on until asked to stop, then ended normally and wrote the save.
        EXPECT_FALSE(run.endedBeforeStop) << "ended by itself with status " << run.status << "\n" << run.errors;
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors.find("Error from reader: "), std::string::npos) << run.errors;
        EXPECT_TRUE(fs::exists(game.root / kSavePath));
    }
}

// No Assets/ beside the working directory and none installed beside the game: one line naming
// both places, before any window opens, and status 1.
TEST(MissingContentFolder, TheGameSaysWhichPlacesItTriedAndStops)
{
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    if (RealGameDisplay().empty())
        GTEST_SKIP() << "no display: Xvfb could not be started and DISPLAY is not set";
    const std::string installed = InstalledAssetsDir(kGame.parent_path()).string();
    ASSERT_FALSE(fs::exists(installed)) << "a game installed into the source tree hides the fault";
    RealGameCopy game;
    fs::remove_all(game.root / "Assets");

    const RealGameEnd run = RunRealGame(game, kRealGameStopSeconds);
    EXPECT_TRUE(run.endedBeforeStop) << "still running after " << kRealGameStopSeconds << " s";
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(ErrorLineCount(run.errors), 1) << run.errors;
    const std::vector<std::string> lines = ReaderLines(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_NE(lines[0].find("../Assets/"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find((game.root / "bin").string()), std::string::npos)
        << "names the working directory: " << lines[0];
    EXPECT_NE(lines[0].find(installed), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(game.root / kSavePath)) << "no save is written before it was read";
}

INSTANTIATE_TEST_SUITE_P(OneFileAtATime, MissingContent, ::testing::ValuesIn(kBrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

// The same start in this process, driven frame by frame past the splash screen into the menu, to
// see what stands in for the missing files: the error picture for a picture and a font, no sound
// for a sound, while the files that are there load as usual.
TEST(MissingContentInTheGame, PicturesBecomeTheErrorPictureAndSoundsSilence)
{
    const std::string picture = SplashPicture();
    const std::string font = MenuFont();
    const std::string sound = FirstSound();
    if (picture.empty() || font.empty() || sound.empty())
        GTEST_SKIP() << "the shipped content names no splash picture, menu font or sound yet";
    if (RealGameDisplay().empty())
        GTEST_SKIP() << "no display: Xvfb could not be started and DISPLAY is not set";

    RealGameCopy game;
    for (const std::string& file : {picture, font, sound})
        game.Remove("Assets/" + file);
    const fs::path here = fs::current_path();
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ASSERT_TRUE(EnterRealGameCopy(game));

    ASSERT_TRUE(StartGame());
    {
        FrameDriver driver;
        // 7.5 s of play: the splash screen's two logos take 6 s.
        driver.Run(100, 0.075f);
        ASSERT_NE(StateManager::current, nullptr);
        EXPECT_EQ(StateManager::current->type, GsMainMenu);

        const unsigned int errorPicture = TextureCache::ErrorPicture();
        EXPECT_NE(errorPicture, 0u);
        const std::string picturePath = std::string(kPicturesDir) + fs::path(picture).filename().string();
        ASSERT_TRUE(TextureCache::pictures.count(picturePath)) << picturePath;
        EXPECT_EQ(TextureCache::pictures[picturePath], errorPicture);
        const std::string fontFile = fs::path(font).filename().string();
        ASSERT_TRUE(FontCache::fonts.count(fontFile)) << fontFile;
        EXPECT_EQ(FontCache::fonts[fontFile], FontCache::ErrorPicture());
        EXPECT_NE(FontCache::ErrorPicture(), 0u);

        const std::string soundFile = fs::path(sound).filename().string();
        ASSERT_TRUE(SoundSystem::soundRecords.count(soundFile)) << soundFile;
        EXPECT_EQ(SoundSystem::soundRecords[soundFile].sound, nullptr);
        int opened = 0;
        for (const auto& [name, record] : SoundSystem::soundRecords)
            opened += record.sound != nullptr;
        EXPECT_GT(opened, 0);
        for (int alias = 0; alias <= 16; ++alias)
            SoundSystem::playEffect(alias);
        driver.Run(10, 0.075f);
    }
    ShutdownGame();

    fs::current_path(here);
    setenv("HOME", home.c_str(), 1);
}
}
