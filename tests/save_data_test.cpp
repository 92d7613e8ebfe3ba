/*
 * Checks that progress, bindings and settings outlive a restart of the game, and that an old,
 * spoiled or unwritable save still lets it start. Most tests play the restart within one process:
 * they put a save on disk, by hand or through WriteSaveData, change what the game holds in memory,
 * call LoadSaveData and compare. That order matters, because without the change in between a load
 * that did nothing would pass. The bindings, options, picture and sound settings and notices are
 * shared by the whole process, so tests that touch them put them back at the end. The last test
 * forks a writer and kills it to see what a broken-off write leaves behind.
 */
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "app/SaveData.h"
#include "audio/SoundSystem.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "input/Pad.h"
#include "objects/JsonFile.h"
#include "ui/PlayerNotice.h"
#include "ui/RunResults.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
// The folder member is built before SetUp runs, so the first load already looks in the test's own
// home. There is no TearDown here: a test that changes bindings or settings has to restore them
// itself.
class SaveDataTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadSaveData(); }
    std::string SavePath() const { return (dir.root / "home/Documents/Velmora/Tessel/save.data").string(); }
    ScopedGameDir dir;
};

TEST_F(SaveDataTest, LivesInTheDocumentsFolderOfTheTestHome)
{
    EXPECT_EQ(SaveData::saveFilePath, SavePath());
    EXPECT_TRUE(fs::is_directory(fs::path(SavePath()).parent_path()));
    // With no save on disk Top is -1, which tells a fresh start from any level reached, and the
    // folder is there after the load although nothing has been written yet.
    EXPECT_EQ(GetTop(), -1);
    EXPECT_EQ(GetLevelTime(0), 0.0f);
}

TEST_F(SaveDataTest, XdgDocumentsSettingWins)
{
    fs::create_directories(dir.root / "home/.config");
    // The comment line in the file has to be skipped and $HOME replaced by the test's home. SetUp
    // has already loaded by now, so an answer kept from that time would not do.
    std::ofstream(dir.root / "home/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n";
    EXPECT_EQ(DocumentsFolder(), (dir.root / "home/Papiers").string());
}

// The steps share one save, so each is judged against what the ones before left. The best score
// and the best time are kept apart and may come from different runs: the last step takes 80 s over
// 83.5 s but leaves the score at 5. Top is one past the highest level completed and does not fall
// when level 0 is played again.
TEST_F(SaveDataTest, RecordsKeepTheBestScoreTheBestTimeAndTheHighestTop)
{
    struct Completion
    {
        int level;
        int score;
        float time;
        int top;
        float bestScore;
        float bestTime;
    };
    const Completion steps[] = {
        {0, 0, 83.5f, 1, 0.0f, 83.5f},   // first completion; a score of 0 is no record
        {1, 30, 40.0f, 2, 30.0f, 40.0f}, // the next level raises Top
        {0, 5, 90.0f, 2, 5.0f, 83.5f},   // level 0 again: score 5 beats "none", 90 s does not
        {0, 3, 80.0f, 2, 5.0f, 80.0f},   // a lower score is kept out, a better time is taken
    };
    for (const Completion& c : steps)
    {
        SaveLevelRecord(c.level, c.score, c.time);
        EXPECT_EQ(GetTop(), c.top);
        EXPECT_EQ(GetLevelScore(c.level), c.bestScore);
        EXPECT_FLOAT_EQ(GetLevelTime(c.level), c.bestTime);
    }
}

TEST_F(SaveDataTest, AFirstCompletionOfLevelThreeLeavesThreeNullsBeforeIt)
{
    SaveLevelRecord(3, 120, 61.25f);
    // The reference is const because indexing a Json::Value that is not const may create the entry
    // asked for. The size check matters too: a missing entry also reads as null, so the nulls
    // alone would not prove that the list has four places.
    const Json::Value& levels = SaveData::root["Levels"];
    ASSERT_EQ(levels.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(levels[i].isNull());
    EXPECT_EQ(GetTop(), 4);
    EXPECT_EQ(GetLevelScore(2), 0.0f);
    // Level 2 is a null record and level 7 lies past the end of the list; both read as a score of
    // 0.
    EXPECT_EQ(GetLevelScore(7), 0.0f);
}

TEST_F(SaveDataTest, UnknownKeysAndRecordsSurviveARestart)
{
    fs::create_directories(fs::path(SavePath()).parent_path());
    std::ofstream(SavePath()) << R"({"Mods": {"speedrun": true}, "Top": 1,
        "Levels": [{"Score": 10, "Time": 12.5}]})";
    // SetUp loaded before this file existed, so it has to be loaded again. The new record for
    // level 1 then joins what was read, and the write has to carry along the Mods key, which the
    // game does not know.
    LoadSaveData();
    SaveLevelRecord(1, 20, 30.0f);
    ASSERT_TRUE(WriteSaveData());

    LoadSaveData();
    EXPECT_TRUE(SaveData::root["Mods"]["speedrun"].asBool());
    EXPECT_EQ(GetTop(), 2);
    EXPECT_FLOAT_EQ(GetLevelTime(0), 12.5f);
    EXPECT_EQ(GetLevelScore(1), 20.0f);
    // The writer goes through a temporary file beside the save; after a successful write none is
    // left.
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
}

TEST_F(SaveDataTest, NewGameForgetsProgressButKeepsBindings)
{
    SaveData::root["Button Controls"][0] = 32;
    SaveLevelRecord(2, 10, 10.0f);
    ResetProgress();
    EXPECT_EQ(GetTop(), -1);
    // isMember is used because root["Levels"] would itself create the key it asks about.
    EXPECT_FALSE(SaveData::root.isMember("Levels"));
    EXPECT_EQ(SaveData::root["Button Controls"][0].asInt(), 32);
}

// The pad's buttons and cursor option are kept beside the keys; a save from before pads, and
// entries no remap could have made, leave the defaults.
TEST_F(SaveDataTest, PadSettingsLoadWithDefaultsForWhatIsMissingOrWrong)
{
    struct Case
    {
        const char* name;
        const char* file;
        PadCode jump;
        PadCode cut;
        bool snap;
    };
    // The list goes by action, with Jump at place 0 and Cut at place 3: [2, 13, 14, 10] gives X
    // and RightShoulder. A wrong entry falls back to its own default, and a short list such as
    // [-1] leaves Cut on RightTrigger. -1 is a valid entry and means unbound, while -2 and 23 are
    // refused. The cursor option takes a real true, so 1 leaves it off.
    const Case cases[] = {
        {"a save from before pads", R"({"Top": 1, "Button Controls": [119]})", PadButton::A, PadButton::RightTrigger,
         false},
        {"stored buttons", R"({"Pad Controls": [2, 13, 14, 10], "Pad Cursor Snap": true})", PadButton::X,
         PadButton::RightShoulder, true},
        {"an unbound action", R"({"Pad Controls": [-1]})", PadButton::None, PadButton::RightTrigger, false},
        {"Start and Guide are never bound", R"({"Pad Controls": [6, 1, 2, 5]})", PadButton::A,
         PadButton::RightTrigger, false},
        {"codes past the buttons", R"({"Pad Controls": [23, 1, 2, -2]})", PadButton::A, PadButton::RightTrigger,
         false},
        {"entries that are no numbers", R"({"Pad Controls": ["x", 1, 2, [3]], "Pad Cursor Snap": 1})", PadButton::A,
         PadButton::RightTrigger, false},
        {"not a list", R"({"Pad Controls": {"0": 2}})", PadButton::A, PadButton::RightTrigger, false},
    };
    fs::create_directories(fs::path(SavePath()).parent_path());
    for (const Case& c : cases)
    {
        // The defaults are laid down before each load, so a button from the case before cannot
        // pass for one that this file gave.
        SetDefaultBindings();
        inputShared.snapPadCursor = false;
        // Opening the file anew empties it, so nothing of the previous case's text remains.
        std::ofstream(SavePath()) << c.file;
        LoadSaveData();
        EXPECT_EQ(ButtonMap::pads[ButtonMap::Jump], c.jump) << c.name;
        EXPECT_EQ(ButtonMap::pads[ButtonMap::Cut], c.cut) << c.name;
        EXPECT_EQ(inputShared.snapPadCursor, c.snap) << c.name;
    }
    SetDefaultBindings();
    inputShared.snapPadCursor = false;
}

TEST_F(SaveDataTest, RemappedPadButtonsSurviveARestartAndANewGame)
{
    SetDefaultBindings();
    ASSERT_TRUE(Pad::assign(ButtonMap::Jump, PadButton::B));
    ASSERT_TRUE(Pad::assign(ButtonMap::Reload, PadButton::DpadUp));
    inputShared.snapPadCursor = true;
    ASSERT_TRUE(WriteSaveData());
    // The file is written a second time after the new game, and that is the one loaded below; the
    // buttons therefore have to come through the reset as well as the restart.
    ResetProgress();
    ASSERT_TRUE(WriteSaveData());

    PadCode remapped[ButtonMap::kCount];
    // The whole table is copied, so whatever the two assignments did to other actions is compared
    // as well.
    std::copy(std::begin(ButtonMap::pads), std::end(ButtonMap::pads), remapped);
    SetDefaultBindings();
    inputShared.snapPadCursor = false;
    LoadSaveData();
    for (int a = 0; a < ButtonMap::kCount; ++a)
        EXPECT_EQ(ButtonMap::pads[a], remapped[a]) << "action " << a;
    EXPECT_EQ(ButtonMap::pads[ButtonMap::Jump], PadButton::B);
    EXPECT_TRUE(inputShared.snapPadCursor);
    // The keys are the keys' own.
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], ' ');
    SetDefaultBindings();
    inputShared.snapPadCursor = false;
}

// The ghost switch is kept through a restart and a new game; a save from before it, or one whose
// entry is no switch, shows the ghost.
TEST_F(SaveDataTest, TheGhostSwitchIsKeptAndAnOldSaveShowsTheGhost)
{
    struct Case
    {
        const char* name;
        const char* file;
        bool shown;
    };
    const Case cases[] = {
        {"a save from before the ghost", R"({"Top": 1, "Timer": true})", true},
        {"switched off", R"({"Ghost": false})", false},
        {"switched on", R"({"Ghost": true})", true},
        {"not a switch", R"({"Ghost": 0})", true},
    };
    fs::create_directories(fs::path(SavePath()).parent_path());
    for (const Case& c : cases)
    {
        // The switch starts opposite to the expected value, so the load has to set it even when
        // the file has no entry for it. The number 0 is not taken for false: the ghost is shown.
        playerOptions.ghostShown = !c.shown;
        std::ofstream(SavePath()) << c.file;
        LoadSaveData();
        EXPECT_EQ(playerOptions.ghostShown, c.shown) << c.name;
    }
    playerOptions.ghostShown = false;
    ASSERT_TRUE(WriteSaveData());
    ResetProgress();
    ASSERT_TRUE(WriteSaveData());
    // Memory now says shown and the file says hidden; the load must side with the file.
    playerOptions.ghostShown = true;
    LoadSaveData();
    EXPECT_FALSE(playerOptions.ghostShown);
    playerOptions.Reset();
}

// Reads the bytes as they are on disk, so a kept copy can be compared exactly. A file that cannot
// be opened gives an empty text.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A save that cannot be read no longer stops the game: it is kept beside the save under a dated
// name, the game starts on the defaults, and the main menu is told where the file went.
TEST_F(SaveDataTest, AFileThatIsNotJsonIsKeptAsideUnderADatedNameAndTheGameStartsAfresh)
{
    fs::create_directories(fs::path(SavePath()).parent_path());
    // The text breaks off inside the list, as a half-written file would, and the whole of it, Top
    // included, counts as unreadable.
    const std::string damaged = "{\"Top\": 3, \"Button Controls\": [32";
    std::ofstream(SavePath()) << damaged;
    SetDefaultBindings();
    const KeyCode jump = ButtonMap::keys[ButtonMap::Jump];

    testing::internal::CaptureStderr();
    ASSERT_NO_THROW(LoadSaveData());
    const std::string errors = testing::internal::GetCapturedStderr();

    // This is a copy because later loads change damagedCopyPath: a good load empties it and the
    // next damaged file gives it another name.
    const std::string aside = SaveData::damagedCopyPath;
    ASSERT_EQ(aside.rfind(SavePath() + ".damaged-", 0), 0u) << aside;
    // The date and time it was put aside: YYYY-MM-DD-HHMMSS.
    const std::string stamp = aside.substr(SavePath().size() + 9);
    // The 9 characters skipped are ".damaged-", which leaves 4 + 1 + 2 + 1 + 2 + 1 + 6 = 17 for
    // the stamp.
    EXPECT_EQ(stamp.size(), 17u) << stamp;
    EXPECT_EQ(FileText(aside), damaged);
    // The file is moved and not copied, so the next write finds the save's own name free.
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(aside), std::string::npos) << errors;
    ASSERT_EQ(PlayerNotice::Posted().size(), 1u);
    EXPECT_NE(PlayerNotice::Posted()[0].find(aside), std::string::npos) << PlayerNotice::Posted()[0];

    // The defaults are in force, and the end of the run writes a fresh save beside the old file.
    EXPECT_EQ(GetTop(), -1);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], jump);
    SaveLevelRecord(0, 10, 20.0f);
    ASSERT_TRUE(WriteSaveData());
    EXPECT_EQ(FileText(aside), damaged);
    LoadSaveData();
    EXPECT_EQ(GetTop(), 1);
    // A good load takes back the path and the notice of the earlier failure, so the menu does not
    // go on reporting it.
    EXPECT_TRUE(SaveData::damagedCopyPath.empty());
    EXPECT_TRUE(PlayerNotice::Posted().empty());

    // A second damaged file within the same second gets a name of its own.
    std::ofstream(SavePath(), std::ios::trunc) << "not a save";
    testing::internal::CaptureStderr();
    LoadSaveData();
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(SaveData::damagedCopyPath.empty());
    // The stamp counts whole seconds, so two files put aside at once would share a name and the
    // second would replace the first. Both texts are read back to show that neither was lost.
    EXPECT_NE(SaveData::damagedCopyPath, aside);
    EXPECT_EQ(FileText(SaveData::damagedCopyPath), "not a save");
    EXPECT_EQ(FileText(aside), damaged);
    PlayerNotice::Clear();
}

// A folder that takes no new file (here a folder sits where the writer's temporary file goes):
// the main menu is told at the start, and the write at the end fails with its line, the file
// left as it was.
TEST_F(SaveDataTest, ASaveThatCannotBeWrittenIsToldAtTheStart)
{
    fs::create_directories(fs::path(SavePath()).parent_path());
    std::ofstream(SavePath()) << "{\"Top\": 2}";
    LoadSaveData();
    EXPECT_TRUE(SaveFileWritable());
    EXPECT_TRUE(PlayerNotice::Posted().empty());

    // A folder with something in it can neither be opened as a file nor be removed by a plain
    // remove, so the temporary name stays blocked. The load before this one is the comparison:
    // same save, no notice.
    fs::create_directories(SavePath() + ".tmp/blocked");
    LoadSaveData();
    // Only writing is blocked; the progress in the save is still read.
    EXPECT_EQ(GetTop(), 2);
    EXPECT_FALSE(SaveFileWritable());
    ASSERT_EQ(PlayerNotice::Posted().size(), 1u);
    EXPECT_NE(PlayerNotice::Posted()[0].find(SavePath()), std::string::npos) << PlayerNotice::Posted()[0];
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSaveData());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(SavePath()), std::string::npos) << errors;
    EXPECT_EQ(FileText(SavePath()), "{\"Top\": 2}");
    PlayerNotice::Clear();
}

TEST_F(SaveDataTest, RemappedKeysArrowsAndSwapsSurviveARestart)
{
    SetDefaultBindings();
    ButtonMap::keys[ButtonMap::Jump] = 6;   // Up arrow
    // A swap is the hard case for loading: when Left receives 'd', Right still holds 'd' as its
    // default. A load that turned down a key already in use would lose the swap.
    ButtonMap::keys[ButtonMap::Left] = 'd'; // Left and Right swapped
    ButtonMap::keys[ButtonMap::Right] = 'a';
    ASSERT_TRUE(WriteSaveData());

    SetDefaultBindings();
    LoadSaveData();
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], 6);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Left], 'd');
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Right], 'a');
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Restart], 'r');
    SetDefaultBindings();
}

// Code 119 is 'w' and 106 is 'j', for the first two actions; Right has no entry and keeps the 'd'
// set just before the load.
TEST_F(SaveDataTest, AShortBindingListLeavesTheRestOnTheirDefaults)
{
    fs::create_directories(fs::path(SavePath()).parent_path());
    std::ofstream(SavePath()) << R"({"Button Controls": [119, 106]})";
    SetDefaultBindings();
    LoadSaveData();
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], 'w');
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Left], 'j');
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Right], 'd');
    SetDefaultBindings();
}

// The picture and sound settings as the game holds them.
struct Settings
{
    // These initial values double as the defaults the tests expect: Settings{} serves both to
    // reset the game and as the wanted result, so they have to agree with the defaults the load
    // uses.
    RenderScale scale = RenderScale::Auto;
    float bloom = 1.0f;
    float curve = 1.0f;
    float music = 1.0f;
    float effects = 1.0f;

    static Settings Current()
    {
        // The values are matched by position, so their order must follow the fields above; four of
        // them are floats and a mix-up would compile.
        return {Renderer::GetRenderScale(), Renderer::bloomStrength, Renderer::screenCurve,
                SoundSystem::musicVolume(), SoundSystem::effectVolume()};
    }
    void Apply() const
    {
        Renderer::SetRenderScale(scale);
        Renderer::bloomStrength = bloom;
        Renderer::screenCurve = curve;
        SoundSystem::setMusicVolume(music);
        SoundSystem::setEffectVolume(effects);
    }
};

void ExpectSettings(const Settings& got, const Settings& want, const std::string& label)
{
    EXPECT_EQ(got.scale, want.scale) << label;
    EXPECT_FLOAT_EQ(got.bloom, want.bloom) << label;
    EXPECT_FLOAT_EQ(got.curve, want.curve) << label;
    EXPECT_FLOAT_EQ(got.music, want.music) << label;
    EXPECT_FLOAT_EQ(got.effects, want.effects) << label;
}

TEST_F(SaveDataTest, PictureAndSoundSettingsSurviveARestart)
{
    // Each render scale occurs once, and the levels include both ends, 0 and 1. Where the four
    // levels differ, as in the last case, two keys mixed up between writing and reading would
    // show.
    const Settings cases[] = {{RenderScale::Half, 0.0f, 0.25f, 0.4f, 0.0f},
                              {RenderScale::ThreeQuarters, 0.5f, 0.0f, 0.0f, 0.75f},
                              {RenderScale::Full, 1.0f, 1.0f, 1.0f, 1.0f},
                              {RenderScale::Auto, 0.3f, 0.6f, 0.9f, 0.1f}};
    for (const Settings& c : cases)
    {
        c.Apply();
        ASSERT_TRUE(WriteSaveData());
        Settings{}.Apply();
        LoadSaveData();
        ExpectSettings(Settings::Current(), c, "scale " + std::to_string(static_cast<int>(c.scale)));
    }
    Settings{}.Apply();
}

TEST_F(SaveDataTest, SettingsMissingOrUnreadableStartOnTheirDefaults)
{
    const Settings changed{RenderScale::Half, 0.2f, 0.2f, 0.2f, 0.2f};
    // What cannot be read falls back to the default, while a number out of range is pulled to the
    // nearest end: 7 and 2 become 1, and -1 becomes 0. A Render Scale of 75 reads as Auto.
    const std::pair<const char*, Settings> cases[] = {
        // A save from before these settings.
        {R"({"Top": 2, "Button Controls": [32, 97]})", Settings{}},
        {R"({"Render Scale": "30", "Bloom Strength": "bright", "Screen Curve": [1],
             "Music Volume": null, "Effects Volume": {}})", Settings{}},
        {R"({"Render Scale": 75, "Bloom Strength": 7, "Screen Curve": -1, "Music Volume": 2})",
         Settings{RenderScale::Auto, 1.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& [text, want] : cases)
    {
        // Nothing here equals a default, so a setting the load skipped would still be at 0.2 or
        // Half and fail.
        changed.Apply();
        fs::create_directories(fs::path(SavePath()).parent_path());
        std::ofstream(SavePath()) << text;
        LoadSaveData();
        ExpectSettings(Settings::Current(), want, text);
    }
    // The first case had a Top of 2 and the last file has none, so -1 shows that a load replaces
    // the old data and does not add to it.
    EXPECT_EQ(GetTop(), -1);
    Settings{}.Apply();
}

TEST_F(SaveDataTest, WriterSettings)
{
    // The save is emptied so that the text holds this one key and can be compared whole. A third
    // shows the precision, nine digits; nine significant digits are enough to read the same float
    // back.
    SaveData::Reset();
    SaveData::root["Levels"][0]["Time"] = 1.0 / 3.0;
    EXPECT_EQ(SaveDataText(), "{\n  \"Levels\" : \n  [\n    {\n      \"Time\" : 0.333333333\n    }\n  ]\n}");
    SetDefaultBindings();
    ASSERT_TRUE(WriteSaveData());
    std::ifstream in(SavePath());
    std::stringstream text;
    text << in.rdbuf();
    // The key codes stay on one line in the order of the actions: 32 is the space for Jump, 97 'a'
    // for Left, 100 'd' for Right.
    EXPECT_NE(text.str().find("\"Button Controls\" : [ 32, 97, 100, 0, 1, 0, 2, 107, 114, 121 ]"),
              std::string::npos)
        << text.str();
}

// Kills a process that writes the save file over and over at moments spread across the write,
// and checks that what is left on disk is always one whole version or the other.
TEST_F(SaveDataTest, AKilledWriteLeavesTheOldOrTheNewFileNeverABrokenOne)
{
    // Large enough that a write takes a while.
    for (int i = 0; i < 20000; ++i)
        SaveData::root["Padding"][i] = "old";
    // A whole old version has to be on disk before the first kill, since a child stopped during
    // its first write leaves that one. The text is taken after the write, so it includes what the
    // write itself adds to the data.
    ASSERT_TRUE(WriteSaveData());
    const std::string oldText = SaveDataText();
    for (int i = 0; i < 20000; ++i)
        SaveData::root["Padding"][i] = "new";
    const std::string newText = SaveDataText();

    for (int attempt = 0; attempt < 12; ++attempt)
    {
        // The child starts with a copy of the parent's memory and so writes the new text. It never
        // leaves its loop, so it cannot run on into the checks or remove the test folder on its
        // way out.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (;;)
                WriteSaveData();
        }
        // The waits go from 2 ms to 2000 + 11 * 1500 = 18500 microseconds, so the kills fall at
        // different points of a write. SIGKILL cannot be caught, which leaves the child no chance
        // to finish or tidy up.
        usleep(2000 + attempt * 1500);
        kill(child, SIGKILL);
        // Waiting makes sure that the child is gone before the file is read, and leaves no dead
        // process behind.
        waitpid(child, nullptr, 0);

        std::ifstream in(SavePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(text.str() == oldText || text.str() == newText)
            << "attempt " << attempt << " left " << text.str().size() << " bytes";
    }
}
}
