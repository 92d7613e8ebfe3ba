// Save files the player's disk may hold: each either loads or is kept aside while the game starts
// afresh, and what loaded serves the level select, a completed level and the exit without a failure
// of its own. The first cases are inputs the save-data fuzzer found.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/SaveData.h"
#include "input/Input.h"
#include "objects/JsonFile.h"
#include "ui/PlayerNotice.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
struct SaveCase
{
    const char* name;
    const char* text;
    int top;         // GetTop() after loading
    float time0;     // GetLevelTime(0) after loading
    float score0;    // GetLevelScore(0) after loading
    KeyCode jumpKey; // the Jump binding after loading
};

class OddSaveFiles : public ::testing::Test
{
protected:
    void SetUp() override { SetDefaultBindings(); }
    void TearDown() override
    {
        SaveData::Reset();
        SetDefaultBindings();
    }
    void WriteSave(const std::string& text)
    {
        const fs::path path = dir.root / "home/Documents/Velmora/Tessel/save.data";
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    ScopedGameDir dir;
};

TEST_F(OddSaveFiles, UnreadableValuesCountAsMissingAndEverythingAfterwardsStillWorks)
{
    const SaveCase cases[] = {
        // Found by the fuzzer: a key code beyond int range ended the start with a message that
        // named no file.
        {"a key code beyond int range",
         R"({"Button Controls": [388888888888888888888888888888888888888888880, 2, 10, 1174, 5],
             "Levels": [{"S": 11.25}], "Uop": 3})",
         -1, 0.0f, 0.0f, ' '},
        {"a key code that is text and one past the unsigned range",
         R"({"Button Controls": ["w", 18446744073709551616, -2147483649, 100]})", -1, 0.0f, 0.0f, ' '},
        {"a fractional key code reads as its whole part", R"({"Button Controls": [119.75]})", -1, 0.0f,
         0.0f, 'w'},
        {"a Top that is text", R"({"Top": "three", "Levels": [{"Score": 5, "Time": 2.5}]})", -1, 2.5f,
         5.0f, ' '},
        {"a Top beyond int range", R"({"Top": 1e300})", -1, 0.0f, 0.0f, ' '},
        {"a negative Top", R"({"Top": -4})", -4, 0.0f, 0.0f, ' '},
        {"records of the wrong types",
         R"({"Top": 2, "Levels": [{"Score": "lots", "Time": [1]}, 7, [3], "x"]})", 2, 0.0f, 0.0f, ' '},
        {"a score beyond int range still shows", R"({"Top": 1, "Levels": [{"Score": 1e12, "Time": 1e30}]})",
         1, 1e30f, 1e12f, ' '},
        {"Levels that is an object", R"({"Top": 1, "Levels": {"0": {"Score": 3}}})", 1, 0.0f, 0.0f, ' '},
        {"Button Controls that is an object", R"({"Button Controls": {"0": 119}})", -1, 0.0f, 0.0f, ' '},
    };
    for (const SaveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetDefaultBindings();
        WriteSave(c.text);
        ASSERT_NO_THROW(LoadSaveData());
        EXPECT_EQ(GetTop(), c.top);
        EXPECT_EQ(GetLevelTime(0), c.time0);
        EXPECT_EQ(GetLevelScore(0), c.score0);
        EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], c.jumpKey);
        for (int i = -1; i < 6; ++i)
        {
            EXPECT_NO_THROW(GetLevelTime(i));
            EXPECT_NO_THROW(GetLevelScore(i));
        }

        // Completing levels 0 and 3 writes readable records over whatever stood there.
        ASSERT_NO_THROW(SaveLevelRecord(0, 40, 12.5f));
        ASSERT_NO_THROW(SaveLevelRecord(3, 9, 70.0f));
        EXPECT_GE(GetTop(), 4);
        EXPECT_EQ(GetLevelTime(3), 70.0f);
        EXPECT_EQ(GetLevelScore(3), 9.0f);
        EXPECT_GE(GetLevelScore(0), 40.0f);
        EXPECT_TRUE(WriteSaveData());
        ResetProgress();
        EXPECT_EQ(GetTop(), -1);
    }
}

TEST_F(OddSaveFiles, SaveFilesThatAreNoRecordAreKeptAsideAndTheStartGoesOn)
{
    const char* const broken[] = {"", "{\"Top\": 1", "[1, 2, 3]", "\"save\"", "null"};
    for (const char* text : broken)
    {
        SCOPED_TRACE(text);
        WriteSave(text);
        testing::internal::CaptureStderr();
        ASSERT_NO_THROW(LoadSaveData());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(SaveData::saveFilePath), std::string::npos) << errors;
        ASSERT_FALSE(SaveData::damagedCopyPath.empty());
        std::ifstream in(SaveData::damagedCopyPath, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, text);
        EXPECT_EQ(GetTop(), -1);
        EXPECT_TRUE(WriteSaveData());
    }
    PlayerNotice::Clear();
}
}
