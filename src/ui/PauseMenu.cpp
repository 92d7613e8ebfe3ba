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

MenuShared menuShared;

namespace
{
// Menus draw in front of the level: layers at or behind the level's go to -0.95.
constexpr float kMenuLayer = -0.95f;
}

void openMenu(const std::string& file)
{
    menuShared.currentMenu = file;
    menuShared.menuObjects = ReadOverlayLevel(file);
    for (GameObject* obj : menuShared.menuObjects)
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
    for (GameObject* obj : menuShared.menuObjects)
    {
        obj->destroy = true;
        if (auto* sprite = obj->GetComponent<Sprite>(CtSprite))
            sprite->SetAlpha(0.0f);
    }
    menuShared.currentMenu.clear();
    menuShared.menuObjects.clear();
}

void openSubMenu(GameObject* button, const std::string& file)
{
    menuShared.menuStack.push_back(menuShared.currentMenu);
    closeMenu();
    openMenu(file);
}

void togglePauseMenu()
{
    if (!StateManager::current || !StateManager::current->pausable)
        return;
    if (!frameLoop.paused)
    {
        openMenu(kPauseMenuFile);
        frameLoop.paused = true;
        menuShared.menuStack.push_back(kPauseMenuFile);
        return;
    }
    closeRemapPrompt();
    // A confirmation asked over the menu goes with it: it would otherwise stay over the level
    // with nothing behind it to come back to.
    if (frameLoop.confirmationOpen)
        closeConfirmation(nullptr);
    if (menuShared.currentMenu == kPauseMenuFile)
    {
        frameLoop.paused = false;
        if (!menuShared.menuStack.empty())
            menuShared.menuStack.pop_back();
        closeMenu();
    }
    else
    {
        closeMenu();
        if (!menuShared.menuStack.empty())
        {
            openMenu(menuShared.menuStack.back());
            menuShared.menuStack.pop_back();
        }
        else
        {
            // Nothing to step back to: the game goes on.
            frameLoop.paused = false;
        }
    }
}

void updatePauseMenu()
{
    buttonShared.pressTakenByRemap = false;
    ForgetVanishedConfirmation();

    if (StateManager::switchPending)
    {
        // The switch deletes every object; the prompt and the menu must not outlive theirs.
        if (remapShared.remapIndex >= 0 || !remapShared.remapObjects.empty())
            closeRemapPrompt();
        if (frameLoop.paused)
        {
            closeMenu();
            frameLoop.paused = false;
            menuShared.menuStack.clear();
        }
    }
    else if (frameLoop.paused)
    {
        CaptureRemapKey();
    }
    PlaceMenuSliderHandles(menuShared.menuObjects);
}

void ForgetOverlays()
{
    // Most states delete every object when they end; what one that keeps its objects still lists
    // of a menu or the prompt goes now. The lists are only compared with the object list here,
    // never followed: their objects may be gone.
    for (const auto* list : {&menuShared.menuObjects, &remapShared.remapObjects})
        for (GameObject* obj : *list)
            if (std::find(ObjectManager::objects.begin(), ObjectManager::objects.end(), obj) !=
                ObjectManager::objects.end())
                obj->destroy = true;
    frameLoop.paused = false;
    menuShared.currentMenu.clear();
    menuShared.menuObjects.clear();
    menuShared.menuStack.clear();
    remapShared.remapObjects.clear();
    remapShared.remapIndex = -1;
    ForgetConfirmation();
}
