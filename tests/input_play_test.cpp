// Input as the player meets it in a level: keys held through slow frames, the key that answers
// the key prompt, the cursor under the pointer at any window shape, and hints that name the keys
// as they are bound.
#include <filesystem>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GameplayFixture.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

namespace fs = std::filesystem;

namespace
{
constexpr float kDt = GameplayFixture::kDt;

// An overlay file of the fixture's game folder with nothing in it.
constexpr const char* kEmptyOverlay = R"({"Archetypes":{"size":0,"filenames":[]},"Objects":{}})";

std::string ShownText(const GameObject* obj)
{
    const Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    const Text* text = sprite ? sprite->GetText() : nullptr;
    return text ? text->text : "";
}

// Every text on screen, one entry per listed text object.
std::vector<std::string> ShownTexts()
{
    std::vector<std::string> texts;
    for (const GameObject* obj : ObjectManager::objects)
        if (!obj->destroy && !ShownText(obj).empty())
            texts.push_back(ShownText(obj));
    return texts;
}

bool AnyTextHas(const std::string& part)
{
    for (const std::string& t : ShownTexts())
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(HeldKeys, AKeyHeldThroughFramesLongerThanTheRepeatDelayRunsThePlayer)
{
    // The keyboard repeats a held key after its repeat delay (a quarter to half a second), then
    // many times a second: a frame longer than the delay carries repeats of the key every time.
    struct Case
    {
        const char* name;
        float dt;
        int repeatsPerFrame;
    };
    const Case cases[] = {
        // A frame of 0.65 s steps the game by the longest dt it takes.
        {"frames of 0.65 s", kMaxFrameDt, 20},
        {"frames of 0.075 s", kMaxFrameDt, 2},
        {"frames of 1/60 s with a repeat in every one", kDt, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameplayFixture game;
        game.EnterLevel();
        game.Run(10);
        const float startX = game.PlayerPosition().x;
        game.driver->input.KeyDown('d');
        float played = 0.0f;
        while (played < 1.0f)
        {
            game.driver->Step(c.dt);
            played += c.dt;
            for (int r = 0; r < c.repeatsPerFrame; ++r)
                game.driver->input.KeyRepeat('d');
        }
        // The player runs at 200 units a second; a second of play covers most of that.
        EXPECT_GT(game.PlayerPosition().x - startX, 120.0f);
        game.driver->input.KeyUp('d');
        game.Step();
    }
}

// The fixture's level with an empty pause menu and key prompt in its folder.
class PromptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.dir.WriteAsset("Levels/PauseMenuLevel.json", kEmptyOverlay);
        game.dir.WriteAsset("Levels/remapLevel.json", kEmptyOverlay);
        game.EnterLevel();
        game.Run(10);
    }
    void TearDown() override
    {
        Renderer::screenState.windowed = 0;
        DebugFlags = 0;
    }

    GameplayFixture game;
};

TEST_F(PromptTest, TheKeyThatAnswersThePromptReachesNothingElse)
{
    struct Case
    {
        const char* name;
        SDL_Keycode key;    // or 0 for the left mouse button
        KeyCode leftAfter;  // Left's binding once answered
    };
    const Case cases[] = {
        {"R, refused: it is Restart's key", SDLK_r, 'a'},
        {"J, taken", SDLK_j, 'j'},
        {"F11, refused: no binding", SDLK_F11, 'a'},
        {"Space, refused: Jump's key", SDLK_SPACE, 'a'},
        {"the left button, refused: Cut's", 0, 'a'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetDefaultBindings();
        game.driver->input.KeyDown(SDLK_ESCAPE);
        game.Step();
        game.driver->input.KeyUp(SDLK_ESCAPE);
        game.Step();
        ASSERT_TRUE(frameLoop.paused);
        // What a remap button of the controls menu does.
        openRemapPrompt(nullptr, ButtonMap::Left);
        game.Step();
        const glm::vec2 before = game.PlayerPosition();

        c.key ? game.driver->input.KeyDown(c.key) : game.driver->input.MouseDown(SDL_BUTTON_LEFT);
        game.Step();
        EXPECT_EQ(remapShared.remapIndex, -1) << "the prompt closed";
        EXPECT_FALSE(StateManager::switchPending) << "no restart";
        c.key ? game.driver->input.KeyUp(c.key) : game.driver->input.MouseUp(SDL_BUTTON_LEFT);
        game.Run(3);
        EXPECT_EQ(ButtonMap::keys[ButtonMap::Left], c.leftAfter);
        EXPECT_TRUE(frameLoop.paused) << "the pause menu stays";
        EXPECT_EQ(menuShared.currentMenu, kPauseMenuFile);
        EXPECT_FALSE(StateManager::switchPending);
        EXPECT_EQ(Renderer::screenState.windowed, 0) << "no fullscreen switch";
        EXPECT_EQ(game.PlayerPosition(), before);

        // Play goes on where it was.
        game.driver->input.KeyDown(SDLK_ESCAPE);
        game.Step();
        game.driver->input.KeyUp(SDLK_ESCAPE);
        game.Step();
        EXPECT_FALSE(frameLoop.paused);
    }
}

// The game's own content, copied into the fixture's folder over the fixture's files.
class ShippedLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(assets / "Levels" / "FirstStepsLevel.json")) << assets;
        for (const char* folder : {"Levels", "Objects", "Pictures"})
            fs::copy(assets / folder, game.dir.root / "Assets" / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    void TearDown() override
    {
        // The shipped levels and screens have end transitions; one not playing is the reader's.
        if (levelPlacement.endTransition && !StateManager::endTransitionListed)
            delete levelPlacement.endTransition;
        levelPlacement.endTransition = nullptr;
        StateManager::endTransitionListed = false;
    }

    // Enters a shipped level and plays until its title has gone and input is back.
    void Enter(const std::string& name)
    {
        levelCatalog.levelList = {name};
        levelProgress.currentLevelIndex = 0;
        GoToLevel(name + "Level.json");
        game.Step();
        for (int i = 0; i < 600 && (levelPlacement.inputLocked || !inputShared.inputEnabled); ++i)
            game.Step();
        ASSERT_FALSE(levelPlacement.inputLocked);
    }

    // Found before the fixture moves into its own folder.
    const fs::path assets = fs::absolute("../Assets");
    GameplayFixture game;
};

TEST_F(ShippedLevelTest, TheCursorSitsUnderThePointerAtEveryWindowShape)
{
    Enter("FirstSteps");
    struct Shape
    {
        int w, h;
        int vw, vh, left, top;  // the picture's viewport in the window
    };
    const Shape shapes[] = {
        {1920, 1017, 1920, 1017, 0, 0},
        {900, 1200, 900, 476, 0, 362},
        {2560, 1080, 2038, 1080, 261, 0},
        {1280, 1024, 1280, 678, 0, 173},
    };
    for (const Shape& s : shapes)
    {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        game.driver->input.SetWindowSize(s.w, s.h);
        // A quarter across and a third down the picture.
        const int px = s.left + s.vw / 4;
        const int py = s.top + s.vh / 3;
        game.driver->input.MoveMouse(px, py);
        game.Run(3);
        // Where that pixel shows the world: the viewport spans 1920 x 1017 units about the camera.
        const glm::vec2 under(camera.position.x + (px - s.left - s.vw * 0.5f) * 1920.0f / s.vw,
                              camera.position.y - (py - s.top - s.vh * 0.5f) * 1017.0f / s.vh);
        const glm::vec2 cursor = FindByName("CURSOR")->GetComponent<Transform>(CtTransform)->position;
        EXPECT_NEAR(cursor.x, under.x, 1920.0f / s.vw);
        EXPECT_NEAR(cursor.y, under.y, 1017.0f / s.vh);
    }
}

TEST_F(ShippedLevelTest, TheFirstCardNamesTheRunKeysAsTheyAreBound)
{
    Enter("FirstSteps");
    InputState::assign(ButtonMap::Left, 'j');
    // Run right into the first sign's zone.
    game.driver->input.KeyDown('d');
    for (int i = 0; i < 180 && !FindByName("UNIQUE_OBJECT_DO_NOT_STEAL"); ++i)
        game.Step();
    game.driver->input.KeyUp('d');
    game.Step();
    const GameObject* card = FindByName("UNIQUE_OBJECT_DO_NOT_STEAL");
    ASSERT_NE(card, nullptr);
    EXPECT_NE(ShownText(card).find("J  /  D"), std::string::npos) << ShownText(card);

    // Bound again while the card is up: the card follows.
    InputState::assign(ButtonMap::Right, 0x4F);  // the Right arrow
    game.Step();
    EXPECT_NE(ShownText(card).find("J  /  RIGHT ARROW"), std::string::npos) << ShownText(card);
}

TEST_F(ShippedLevelTest, TheMainMenuNamesTheKeysAsTheyAreBound)
{
    RequestState(GsMainMenu);
    game.Run(2);
    ASSERT_EQ(StateManager::current->type, GsMainMenu);
    EXPECT_TRUE(AnyTextHas("A / D run   SPACE jump"));
    EXPECT_TRUE(AnyTextHas("LEFT CLICK cut   RIGHT CLICK copy"));

    InputState::assign(ButtonMap::Jump, 'w');
    InputState::assign(ButtonMap::Cut, 'x');
    RequestState(GsMainMenu);
    // The menu fades out before the new one is read.
    for (int i = 0; i < 120 && StateManager::switchPending; ++i)
        game.Step();
    game.Step();
    EXPECT_TRUE(AnyTextHas("A / D run   W jump"));
    EXPECT_TRUE(AnyTextHas("X cut   RIGHT CLICK copy"));
    EXPECT_FALSE(AnyTextHas("SPACE"));
}
}
