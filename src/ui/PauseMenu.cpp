#include "ui/PauseMenu.h"

#include <algorithm>

#include "app/GameFlow.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "ui/MenuScreens.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/ButtonBehavior.h"
#include "ui/ConfirmationWindow.h"
#include "ui/RemapPrompt.h"
#include "ui/Sliders.h"

std::string currentMenu;
std::vector<GameObject*> menuObjects;
std::deque<std::string> menuStack;

namespace
{
// Menus draw in front of the level: layers at or behind the level's go to -0.95.
constexpr float kMenuLayer = -0.95f;
}

void openMenu(const std::string& file)
{
    currentMenu = file;
    menuObjects = ReadOverlayLevel(file);
    for (GameObject* obj : menuObjects)
    {
        auto* t = obj->GetComponent<Transform>(CtTransform);
        if (t)
        {
            t->isHUD = true;
            t->dirty = true;
        }
        if (obj->renderLayer >= 0.0f)
        {
            obj->renderLayer = kMenuLayer;
            ObjectManager::sortNeeded = true;
        }
        if (t)
            t->Update(0.0f);
    }
    if (file == kControlsMenuFile)
        refreshKeyLabels();
}

void closeMenu()
{
    for (GameObject* obj : menuObjects)
    {
        obj->destroy = true;
        if (auto* sprite = obj->GetComponent<Sprite>(CtSprite))
            sprite->SetAlpha(0.0f);
    }
    currentMenu.clear();
    menuObjects.clear();
}

void openSubMenu(GameObject* button, const std::string& file)
{
    menuStack.push_back(currentMenu);
    closeMenu();
    openMenu(file);
}

void togglePauseMenu()
{
    if (!StateManager::current || !StateManager::current->pausable)
        return;
    if (!paused)
    {
        openMenu(kPauseMenuFile);
        paused = true;
        menuStack.push_back(kPauseMenuFile);
        return;
    }
    closeRemapPrompt();
    // A confirmation asked over the menu goes with it: it would otherwise stay over the level
    // with nothing behind it to come back to.
    if (confirmationOpen)
        closeConfirmation(nullptr);
    if (currentMenu == kPauseMenuFile)
    {
        paused = false;
        if (!menuStack.empty())
            menuStack.pop_back();
        closeMenu();
    }
    else
    {
        closeMenu();
        if (!menuStack.empty())
        {
            openMenu(menuStack.back());
            menuStack.pop_back();
        }
        else
        {
            // Nothing to step back to: the game goes on.
            paused = false;
        }
    }
}

void updatePauseMenu()
{
    pressTakenByRemap = false;
    ForgetVanishedConfirmation();

    if (StateManager::switchPending)
    {
        // The switch deletes every object; the prompt and the menu must not outlive theirs.
        if (remapIndex >= 0 || !remapObjects.empty())
            closeRemapPrompt();
        if (paused)
        {
            closeMenu();
            paused = false;
            menuStack.clear();
        }
    }
    else if (paused)
    {
        CaptureRemapKey();
    }
    PlaceMenuSliderHandles(menuObjects);
}

void ForgetOverlays()
{
    // Most states delete every object when they end; what one that keeps its objects still lists
    // of a menu or the prompt goes now. The lists are only compared with the object list here,
    // never followed: their objects may be gone.
    for (const auto* list : {&menuObjects, &remapObjects})
        for (GameObject* obj : *list)
            if (std::find(ObjectManager::objects.begin(), ObjectManager::objects.end(), obj) !=
                ObjectManager::objects.end())
                obj->destroy = true;
    paused = false;
    currentMenu.clear();
    menuObjects.clear();
    menuStack.clear();
    remapObjects.clear();
    remapIndex = -1;
    ForgetConfirmation();
}
