// The display settings without a window: what the save file keeps of them, what an old or damaged
// save gives, the frame-rate caps, and where a remembered window opens among the displays.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/DisplaySettings.h"
#include "app/SaveData.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
struct DisplaySettingsSave : ::testing::Test
{
    ScopedGameDir dir;
    void SetUp() override { ResetDisplaySettings(); }
    void TearDown() override { ResetDisplaySettings(); }

    void WriteSave(const std::string& text)
    {
        const fs::path folder = GameFolder();
        fs::create_directories(folder);
        std::ofstream(folder / "save.data") << text;
    }
};

struct Choice
{
    bool fullscreen;
    VSyncMode vsync;
    int cap;
};

// Each choice is written with the save and read back by the next start.
TEST_F(DisplaySettingsSave, EveryChoiceSurvivesARestart)
{
    const Choice choices[] = {
        {false, VSyncMode::Off, 30},
        {true, VSyncMode::Adaptive, 144},
        {false, VSyncMode::On, 0},
        {true, VSyncMode::Off, 120},
    };
    for (const Choice& c : choices)
    {
        LoadSaveData();
        SetFullscreen(c.fullscreen);
        SetVSync(c.vsync);
        SetFrameCap(c.cap);
        ASSERT_TRUE(WriteSaveData());
        ResetDisplaySettings();
        LoadSaveData();
        EXPECT_EQ(Fullscreen(), c.fullscreen) << c.cap;
        EXPECT_EQ(VSync(), c.vsync) << c.cap;
        EXPECT_EQ(FrameCap(), c.cap);
    }
}

// A save from before these settings, or one whose values cannot be read, starts on the defaults
// and keeps the rest of what it holds.
TEST_F(DisplaySettingsSave, OldOrUnreadableSaveLoadsTheDefaults)
{
    const char* saves[] = {
        R"({"Top": 3, "Button Controls": [4, 7, 22]})",
        R"({"Top": 3, "Window": [1, 2], "VSync": 2, "Frame Cap": "fast"})",
        R"({"Top": 3, "Window": {"Fullscreen": "no", "X": "left"}, "VSync": "sometimes", "Frame Cap": 1e30})",
    };
    for (const char* text : saves)
    {
        // Settings left from before must not survive the load.
        SetFullscreen(false);
        SetVSync(VSyncMode::Off);
        SetFrameCap(30);
        WriteSave(text);
        LoadSaveData();
        EXPECT_TRUE(Fullscreen()) << text;
        EXPECT_EQ(VSync(), VSyncMode::On) << text;
        EXPECT_EQ(FrameCap(), kDefaultFrameCap) << text;
        EXPECT_EQ(GetTop(), 3) << text;
    }
}

// The save keeps the remembered display and window; a reload writes them back unchanged.
TEST_F(DisplaySettingsSave, RememberedPlaceIsKeptThroughASave)
{
    WriteSave(R"({"Window": {"Fullscreen": false, "Display": 1, "X": 1400, "Y": 60, "Width": 800,
                             "Height": 424, "Maximised": true}})");
    LoadSaveData();
    ASSERT_TRUE(WriteSaveData());
    LoadSaveData();
    const Json::Value& w = SaveData::root["Window"];
    EXPECT_FALSE(w["Fullscreen"].asBool());
    EXPECT_EQ(w["Display"].asInt(), 1);
    EXPECT_EQ(w["X"].asInt(), 1400);
    EXPECT_EQ(w["Y"].asInt(), 60);
    EXPECT_EQ(w["Width"].asInt(), 800);
    EXPECT_EQ(w["Height"].asInt(), 424);
    EXPECT_TRUE(w["Maximised"].asBool());
}

// Forgetting progress forgets no display setting.
TEST_F(DisplaySettingsSave, NewGameKeepsTheSettings)
{
    LoadSaveData();
    SetFrameCap(144);
    SetVSync(VSyncMode::Off);
    ResetProgress();
    ASSERT_TRUE(WriteSaveData());
    ResetDisplaySettings();
    LoadSaveData();
    EXPECT_EQ(FrameCap(), 144);
    EXPECT_EQ(VSync(), VSyncMode::Off);
}

TEST(FrameCap, AnyValueIsTakenAsTheNearestCapOffered)
{
    const struct
    {
        int asked;
        int cap;
        float period;
    } cases[] = {
        {30, 30, 1.0f / 30}, {60, 60, 0.0167f}, {120, 120, 1.0f / 120}, {144, 144, 1.0f / 144},
        {0, 0, 0.0f},        {-5, 0, 0.0f},     {1, 30, 1.0f / 30},     {75, 60, 0.0167f},
        {100, 120, 1.0f / 120}, {240, 144, 1.0f / 144},
    };
    for (const auto& c : cases)
    {
        SetFrameCap(c.asked);
        EXPECT_EQ(FrameCap(), c.cap) << c.asked;
        EXPECT_FLOAT_EQ(FramePeriod(), c.period) << c.asked;
    }
    ResetDisplaySettings();
}

TEST(WindowPlacement, FittedWindowIsTheLargest1920By1017InsideTheRoom)
{
    const struct
    {
        WindowArea room;
        WindowArea window;
    } cases[] = {
        {{0, 0, 1280, 720}, {0, 21, 1280, 678}},
        {{0, 0, 1920, 1080}, {0, 31, 1920, 1017}},
        {{0, 0, 2560, 1440}, {0, 42, 2560, 1356}},
        {{100, 30, 1280, 650}, {126, 30, 1227, 650}},  // a panel took the top: height decides
    };
    for (const auto& c : cases)
    {
        const WindowArea w = FittedWindow(c.room);
        EXPECT_EQ(w, c.window) << c.room.w << "x" << c.room.h;
        EXPECT_LE(std::abs(w.w * 1017 - w.h * 1920), 1920) << "not the game's shape";
    }
}

// Two displays side by side: a 1280 x 720 one, and a 1920 x 1080 one to its right.
TEST(WindowPlacement, RememberedWindowOpensOnlyWhereADisplayShowsIt)
{
    const std::vector<WindowArea> displays = {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}};
    const struct
    {
        const char* what;
        WindowPlace remembered;
        WindowArea opens;
    } cases[] = {
        {"on the first display", {0, 100, 50, 640, 339}, {100, 50, 640, 339}},
        {"on the second display", {1, 1500, 200, 800, 424}, {1500, 200, 800, 424}},
        {"overhanging the bottom", {0, 900, 500, 640, 339}, {640, 381, 640, 339}},
        {"larger than its display", {0, 10, 10, 1920, 1017}, {0, 0, 1280, 720}},
        {"off every display", {1, 5000, 3000, 800, 424}, FittedWindow(displays[1])},
        {"left of every display", {0, -2000, 100, 800, 424}, FittedWindow(displays[0])},
        {"on a display now gone", {2, 4000, 100, 800, 424}, FittedWindow(displays[0])},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseWindowArea(displays, &c.remembered), c.opens) << c.what;
    EXPECT_EQ(ChooseWindowArea(displays, nullptr), FittedWindow(displays[0]));
}
}
