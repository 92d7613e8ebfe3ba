/*
 * Holds the states around play: main menu, presentation, win, lose, credits and options. Most read
 * their objects in Load and drop them in Unload, with Init putting the objects back to their start
 * and setting up camera and music; the main menu instead reads in Init and destroys in Shutdown.
 * The credits and options also swap pages while they run, from their Update.
 */
#include "ui/MenuScreens.h"

#include <filesystem>
#include <fstream>

#include "audio/SoundSystem.h"
#include "behaviors/WinConditionBehavior.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/AssistScreen.h"
#include "ui/DisplayPage.h"
#include "ui/PlayerNotice.h"
#include "ui/RemapPrompt.h"
#include "ui/RunResultText.h"
#include "ui/Sliders.h"
#include "ui/UiSound.h"


// A missing file gives an empty list instead of a read attempt. The error_code overload keeps
// exists from throwing, and a failed lookup counts as missing.
std::vector<GameObject*> ReadScreenLevel(const std::string& fileName)
{
    std::error_code ignored;
    if (std::filesystem::exists(LevelPath(fileName), ignored))
        return ReadLevel(fileName);
    return {};
}

std::vector<GameObject*> ReadOverlayLevel(const std::string& fileName)
{
    std::error_code ignored;
    if (std::filesystem::exists(LevelPath(fileName), ignored))
        return ReadOverlay(fileName);
    return {};
}

// Moves position and target together, so nothing pulls the camera away from the origin afterwards.
// Modes ordered below Fixed are left alone.
void PlaceCameraAtOrigin()
{
    if (camera.mode >= Fixed)
    {
        camera.position = glm::vec2(0.0f, 0.0f);
        camera.targetPosition = glm::vec2(0.0f, 0.0f);
        camera.positionPending = true;
        camera.mode = Fixed;
    }
}

namespace
{
void BlackBackground()
{
    Renderer::screenState.backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}
}

MainMenu::MainMenu()
{
    type = GsMainMenu;
    pausable = false;
}

// Objects are read on each Init, so the DestroyAll in Shutdown has to run between two of them or
// the menu would be there twice.
void MainMenu::Init()
{
    ReadScreenLevel(kMainMenuFile);
    PlayerNotice::ShowOnScreen();
    PlayInterfaceMusic(kMenuMusic);
}

void MainMenu::Unload()
{
    SoundSystem::stopAll();
}

void MainMenu::Shutdown()
{
    DestroyAll();
}

Presentation2::Presentation2()
{
    type = GsPresentation2;
    pausable = true;
}

void Presentation2::Load()
{
    ReadScreenLevel(kPresentationFile);
}

void Presentation2::Update(float dt)
{
    if (InputState::queryAction(ButtonMap::Restart, KeyFlag::Pressed))
    {
        StateManager::restartPending = true;
        StateManager::switchPending = true;
    }
    if (InputState::queryAction(ButtonMap::Reload, KeyFlag::Pressed))
        RequestState(GsPresentation2);
}

void Presentation2::Unload()
{
    DestroyAll();
}

WinScreen::WinScreen()
{
    type = GsWin;
    pausable = false;
}

void WinScreen::Init()
{
    ResetToStart();
    // Comes after ResetToStart, which returns objects to their places from the file and would undo
    // what is placed before it.
    ShowRunResult();
    PlayInterfaceMusic(kWinMusic);
}

void WinScreen::Load()
{
    ReadScreenLevel(winShared.winScreenFile);
    PlaceCameraAtOrigin();
}

void WinScreen::Unload()
{
    SoundSystem::stopAll();
    DestroyAll();
}

void WinScreen::Shutdown()
{
    levelPlacement.respawnPoint = glm::vec2(0.0f, 0.0f);
}

LoseScreen::LoseScreen()
{
    type = GsLose;
    pausable = false;
}

void LoseScreen::Init()
{
    ResetToStart();
    PlaceCameraAtOrigin();
    PlayInterfaceMusic(kLoseMusic);
}

void LoseScreen::Load()
{
    ReadScreenLevel(kLoseScreenFile);
}

void LoseScreen::Unload()
{
    SoundSystem::stopAll();
    DestroyAll();
}

CreditsScreen::CreditsScreen()
{
    type = GsCredits;
    pausable = false;
}

void CreditsScreen::Init()
{
    ResetToStart();
    BlackBackground();
    PlaceCameraAtOrigin();
    // Must follow ResetToStart: LoadPage moves the new page one view height down, and a reset
    // after it would put the page straight into place without scrolling.
    LoadPage();
    PlayInterfaceMusic(kMenuMusic);
}

void CreditsScreen::Load()
{
    ReadScreenLevel(kCreditsFile);
}

// pageCounter is the page to load next. If pages 0 to 2 exist and it stands at 3, page 3 cannot be
// opened, so page 0 loads and the counter becomes 1. When page 0 is missing too, the current page
// stays.
void CreditsScreen::LoadPage()
{
    int index = pageCounter >= kMaxPages ? 0 : pageCounter;
    pageCounter = index;
    auto fileOf = [](int i) { return "CreditsScreen" + std::to_string(i) + "Level.json"; };
    // After the last page present the credits start again from page 0.
    if (index != 0 && !std::ifstream(LevelPath(fileOf(index))))
        index = 0;
    const std::string file = fileOf(index);
    if (!std::ifstream(LevelPath(file)))
        return;
    pageCounter = index + 1;
    // The old page is flagged only once the new file is known to exist, and before the list
    // holding its pointers is replaced.
    for (GameObject* obj : page)
        obj->destroy = true;
    page = ReadLevel(file);
    for (GameObject* obj : page)
        if (auto* t = obj->GetComponent<Transform>(CtTransform))
        {
            // One view height down is the distance Update scrolls before it calls the page in
            // place.
            t->position.y -= camera.viewSize.y;
            t->dirty = true;
        }
}

namespace
{
// Every page object but the last rises by `distance`.
void Raise(std::vector<GameObject*>& page, float distance)
{
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // page.
    for (size_t i = 0; i + 1 < page.size(); ++i)
        if (auto* t = page[i]->GetComponent<Transform>(CtTransform))
        {
            t->position.y += distance;
            t->dirty = true;
        }
}
}

// Runs a cycle: scroll the page in, hold it for kWaitTime, scroll it out by a view height, load
// the next. The scrolled distances are summed apart from the objects, so the cycle goes on even
// with an empty page.
void CreditsScreen::Update(float dt)
{
    if (StateManager::switchPending)
        return;
    const float height = camera.viewSize.y;
    if (scrolling)
    {
        Raise(page, kScrollSpeed * dt);
        scrolledIn += kScrollSpeed * dt;
        if (scrolledIn > height)
        {
            scrolledIn = 0.0f;
            // Every object returns to its place in its file: the page sits exactly in place.
            ResetToStart();
            wait = kWaitTime;
            scrolling = false;
        }
    }
    else
    {
        // Once at or below zero, wait stays there for the whole scroll out; it is refilled only
        // when the next page is in place.
        wait -= dt;
        if (wait <= 0.0f)
        {
            Raise(page, kScrollSpeed * dt);
            scrolledOut += kScrollSpeed * dt;
            if (scrolledOut > height)
            {
                scrolledOut = 0.0f;
                LoadPage();
                scrolling = true;
            }
        }
    }
}

void CreditsScreen::Unload()
{
    SoundSystem::stopAll();
    DestroyAll();
    pageCounter = 0;
    // The pointers refer to objects DestroyAll has just dealt with; left in the list, the next
    // visit's LoadPage would write through them.
    page.clear();
    scrolling = true;
    wait = kWaitTime;
}

OptionsScreen::OptionsScreen()
{
    type = GsOptions;
    pausable = false;
}

void OptionsScreen::Init()
{
    ResetToStart();
    BindOptionSwitches();
    BlackBackground();
    PlaceCameraAtOrigin();
    PlayInterfaceMusic(kMenuMusic);
}

void OptionsScreen::Load()
{
    // Comes first because the reset decides which page is shown, and the file name is built from
    // that.
    optionsShared.Reset();
    ReadScreenLevel(OptionsPageFile(optionsShared.shown));
    refreshKeyLabels();
}

void OptionsScreen::Update(float dt)
{
    // A page change is only a request until this point; setting shown to asked ends it, so each
    // request swaps the page once.
    if (optionsShared.asked != optionsShared.shown)
    {
        // The page's objects go and the other page's come, before any of them updates.
        closeRemapPrompt();
        DestroyAll();
        optionsShared.shown = optionsShared.asked;
        ReadScreenLevel(OptionsPageFile(optionsShared.shown));
        // The labels have just been read from the file again, so they need the current key
        // bindings put in.
        refreshKeyLabels();
    }
    PlaceOptionsSliderHandles();
    CaptureRemapKey();
}

void OptionsScreen::Unload()
{
    SoundSystem::stopAll();
    DestroyAll();
}
