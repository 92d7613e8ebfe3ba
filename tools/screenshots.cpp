// Photographs every screen, overlay and campaign level the way a player reaches them, one PNG per
// shot, for reviewing how the game looks.
//
//     cd bin && ../build/screenshots /tmp/shots [width height]
//
// Runs from bin/ so "../Assets/" resolves; needs a display (Xvfb is fine). The documents folder
// is pointed at a fresh temporary folder, so the real save file is never read or written.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <json/value.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/Readers.h"
#include "app/RunRecords.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "behaviors/ClipBoardBehavior.h"
#include "graphics/Camera.h"
#include "graphics/PictureFile.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/JsonFile.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "ui/ConfirmationWindow.h"
#include "ui/DisplayPage.h"
#include "ui/LevelSelect.h"
#include "ui/MenuScreens.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

namespace
{
constexpr float kDt = 1.0f / 60.0f;
// Waiting for fades and transitions needs no smooth motion: longer frames get there sooner on a
// software rasteriser.
constexpr float kSettleDt = 0.05f;

std::string outDir;
int shotCount = 0;

// The picture of the frame being run, read back before its swap.
int shotWidth = 0;
int shotHeight = 0;
std::vector<uint8_t> shotPixels;

void ReadBackBuffer(FrameStep step)
{
    if (step != FrameStep::Present)
        return;
    SDL_GL_GetDrawableSize(RendererWindow(), &shotWidth, &shotHeight);
    shotPixels.assign(static_cast<size_t>(shotWidth) * shotHeight * 3, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shotWidth, shotHeight, GL_RGB, GL_UNSIGNED_BYTE, shotPixels.data());
}

// One more frame of the game's own loop, with the picture read back before the swap.
void Shoot(const std::string& name)
{
    frameStepObserver = ReadBackBuffer;
    RunFrame(kDt);
    frameStepObserver = nullptr;
    const int width = shotWidth;
    const int height = shotHeight;
    const std::vector<uint8_t>& pixels = shotPixels;

    // GL rows run bottom first; the file's top first.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<long>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<long>(y * row));

    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d_", ++shotCount);
    const std::string path = outDir + "/" + prefix + name + ".png";
    if (!WritePngFile(path, width, height, 3, flipped))
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    else
        std::printf("%s\n", path.c_str());
}

void Settle(FrameDriver& driver, float seconds)
{
    driver.Run(static_cast<int>(seconds / kSettleDt + 0.5f), kSettleDt);
}

// Frames until the pending switch (which waits for the old state's end transition) has run.
void FinishSwitch(FrameDriver& driver)
{
    for (int frame = 0; frame < 200 && StateManager::switchPending; ++frame)
        driver.Step(kSettleDt);
}

void Enter(FrameDriver& driver, GameStates state, float seconds = 1.2f)
{
    RequestState(state);
    FinishSwitch(driver);
    Settle(driver, seconds);
}

// A level first types its title over black for a few seconds; its shot waits until it has gone.
void EnterLevel(FrameDriver& driver, const std::string& name, float seconds = 4.5f)
{
    GoToLevel(name + "Level.json");
    FinishSwitch(driver);
    Settle(driver, seconds);
}

void CloseOverlays()
{
    if (remapShared.remapIndex >= 0)
        closeRemapPrompt();
    if (frameLoop.confirmationOpen)
        closeConfirmation(nullptr);
    while (frameLoop.paused)
        togglePauseMenu();
}

// Some progress: the first levels won with times and scores, the rest still to play.
void GiveProgress()
{
    for (int i = 0; i < 4 && i < static_cast<int>(levelCatalog.levelList.size()); ++i)
    {
        SaveLevelRecord(i, 3 + i, 41.5f + 17.25f * static_cast<float>(i));
        // What the runs of the level cost, as if played a few times; level 3 once with help.
        RunTally tally;
        tally.counts = {2 + i, i, 3 * i, i, 1, 2 + i};
        AddToStatistics(i, tally);
        RecordBestRun(i, {1 + i, i / 2, i, 0, 0, 1});
        if (i == 2)
            CountAssistedWin(i);
    }
}

// Puts the level's first object that may be pasted into the clipboard, as a cut or copy would.
bool HoldInClipboard()
{
    for (GameObject* obj : ObjectManager::objects)
    {
        const auto* permissions = obj ? obj->GetComponent<Behavior>(CtBehavior) : nullptr;
        if (permissions && (permissions->copyFlags & CanPaste) && obj->name != "WHITE_CUBE")
        {
            ClipBoardBehavior::Store(obj);
            return true;
        }
    }
    return false;
}

// The result of a run as the win screen shows it after a level of a full run.
RunResult SampleResult(bool assisted)
{
    RunResult result;
    result.valid = true;
    result.level = 0;
    result.time = 23.456f;
    result.score = 120;
    result.par = 30.0f;
    result.best = assisted ? 25.1f : 24.75f;
    result.newRecord = !assisted;
    result.assisted = assisted;
    result.hasSplit = !assisted;
    result.split = 23.456f;
    result.bestSplit = 24.0f;
    return result;
}

// The credits pages one after another, each once it has risen into view and stands still.
void ShootCredits(FrameDriver& driver)
{
    RequestState(GsCredits);
    FinishSwitch(driver);
    auto* credits = dynamic_cast<CreditsScreen*>(StateManager::current);
    if (!credits)
        return;
    std::vector<int> seen;
    for (int frame = 0; frame < 60 * 60 && seen.size() < CreditsScreen::kMaxPages; ++frame)
    {
        const int page = credits->pageCounter;
        if (!credits->scrolling && credits->wait < CreditsScreen::kWaitTime - 0.5f &&
            std::find(seen.begin(), seen.end(), page) == seen.end())
        {
            seen.push_back(page);
            Shoot("credits_page" + std::to_string(page));
            if (seen.size() > 1 && page == seen.front())
                break;
        }
        driver.Step(credits->scrolling || credits->wait < 0.0f ? kSettleDt : 0.25f);
    }
}
}

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 4)
    {
        std::fprintf(stderr, "usage: screenshots <output folder> [width height]\n");
        return 2;
    }
    outDir = argv[1];
    const int width = argc == 4 ? std::atoi(argv[2]) : 960;
    const int height = argc == 4 ? std::atoi(argv[3]) : 509;
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir))
    {
        std::fprintf(stderr, "cannot make the folder %s\n", outDir.c_str());
        return 1;
    }
    outDir = std::filesystem::absolute(outDir).string();

    // A documents folder of our own, so the player's save stays untouched.
    char home[] = "/tmp/tessel-shots-home-XXXXXX";
    if (!mkdtemp(home))
    {
        std::fprintf(stderr, "cannot make a temporary home folder\n");
        return 1;
    }
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    if (!std::filesystem::exists("../Assets/Levels/LevelList.json"))
    {
        std::fprintf(stderr, "run from bin/, beside Assets/\n");
        return 1;
    }

    try
    {
        RegisterReaders();
        if (!InitRendererWindowed(width, height))
        {
            std::fprintf(stderr, "no window: %s\n", RendererStartError());
            return 1;
        }
        StartSubsystems();
        FrameDriver driver;

        Settle(driver, 1.5f);
        Shoot("splash_first_logo");
        Settle(driver, 2.5f);
        Shoot("splash_second_logo");

        Enter(driver, GsMainMenu);
        Shoot("main_menu");
        // The focus frame, as a player without a mouse sees it; the mouse then hides it again.
        for (SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN})
        {
            driver.input.KeyDown(key);
            Settle(driver, 0.05f);
            driver.input.KeyUp(key);
            Settle(driver, 0.05f);
        }
        Settle(driver, 0.3f);
        Shoot("main_menu_keyboard_focus");
        driver.input.MoveMouse(0, 0);
        Settle(driver, 0.1f);
        OpenQuitConfirmation();
        Settle(driver, 0.5f);
        Shoot("main_menu_quit_confirmation");
        CloseOverlays();

        Enter(driver, GsOptions);
        Shoot("options");
        openRemapPrompt(nullptr, ButtonMap::Jump);
        Settle(driver, 0.3f);
        Shoot("options_remap_prompt");
        CloseOverlays();
        Enter(driver, GsAssist);
        Shoot("assist");
        optionsShared.asked = OptionsPage::Display;
        Settle(driver, 0.3f);
        Shoot("options_display");

        ShootCredits(driver);

        Enter(driver, GsLevelSelect);
        Shoot("level_select_no_progress");
        GiveProgress();
        levelSelectShared.selectedIndex = 2;
        Enter(driver, GsLevelSelect);
        Shoot("level_select_progress_level3");
        levelSelectShared.selectedIndex = 4;
        Enter(driver, GsLevelSelect);
        Shoot("level_select_progress_level5");

        lastRun = SampleResult(false);
        Enter(driver, GsWin);
        Shoot("win_screen");
        lastRun = SampleResult(true);
        Enter(driver, GsWin);
        Shoot("win_screen_assisted");
        lastRun.Reset();
        Enter(driver, GsLose);
        Shoot("lose_screen");

        // The levels with the timer on the HUD, and once the clipboard with its pastes left.
        playerOptions.timerShown = true;
        bool clipboardShown = false;
        for (size_t i = 0; i < levelCatalog.levelList.size(); ++i)
        {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "level%02zu_", i + 1);
            EnterLevel(driver, levelCatalog.levelList[i]);
            Shoot(prefix + levelCatalog.levelList[i]);
            if (!clipboardShown && HoldInClipboard())
            {
                clipboardShown = true;
                Settle(driver, 0.3f);
                Shoot(std::string(prefix) + "clipboard_holding");
            }
            if (i == 0)
            {
                togglePauseMenu();
                Settle(driver, 0.3f);
                Shoot("pause_menu");
                openSubMenu(nullptr, kControlsMenuFile);
                Settle(driver, 0.3f);
                Shoot("controls_menu");
                openRemapPrompt(nullptr, ButtonMap::Cut);
                Settle(driver, 0.3f);
                Shoot("controls_remap_prompt");
                CloseOverlays();
                OpenQuitConfirmation();
                Settle(driver, 0.3f);
                Shoot("level_quit_confirmation");
                CloseOverlays();
            }
        }

        Enter(driver, GsPresentation2);
        Shoot("showcase_room");
        Enter(driver, GsTestLevel);
        Shoot("developer_room");

        // Leave without writing a save anywhere, even in the temporary folder.
        if (StateManager::current)
            StateManager::current->Shutdown();
        ShutdownRenderer();
        SoundSystem::shutdown();
    }
    catch (const ReaderError& e)
    {
        std::fprintf(stderr, "Error from reader: %s\n", e.what());
        return 1;
    }
    catch (const Json::Exception& e)
    {
        std::fprintf(stderr, "Error from reader: %s\n", e.what());
        return 1;
    }
    std::filesystem::remove_all(home, error);
    return 0;
}
