#include "ui/ConfirmationWindow.h"

#include <algorithm>
#include <array>

#include "app/GameFlow.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "ui/MenuScreens.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/UiSound.h"

ConfirmationShared confirmationShared;

namespace
{
const std::array<const char*, 5> kConfirmationNames = {
    "ConfirmationWindow", "ConfirmationText", "ConfirmationYes", "ConfirmationX", "ConfirmationNo"};

// The objects the open window was read into; not owning. Only compared with the object list,
// never followed, once the window may be gone.
std::vector<GameObject*> windowObjects;

// The open window asks whether to quit because the game window was closed: a question the
// player has not answered yet, which a state switch must not drop.
bool quitAsked = false;

GameObject* FindIn(const std::vector<GameObject*>& list, const char* name)
{
    for (GameObject* obj : list)
        if (obj->name == name)
            return obj;
    return nullptr;
}

bool StillListed(const GameObject* obj)
{
    const auto& objects = ObjectManager::objects;
    return std::find(objects.begin(), objects.end(), obj) != objects.end();
}
}

bool IsConfirmationObjectName(const std::string& name)
{
    for (const char* n : kConfirmationNames)
        if (name == n)
            return true;
    return false;
}

void OpenConfirmation(GameObject* button, const ButtonAction& guarded)
{
    if (FindByName("ConfirmationWindow"))
        return;
    quitAsked = false;
    PlayInterfaceEffect(kConfirmationOpenEffect);
    frameLoop.confirmationOpen = true;
    confirmationShared.savedInputEnabled = inputShared.inputEnabled;
    inputShared.inputEnabled = true;

    windowObjects = ReadOverlayLevel(kConfirmationFile);
    for (GameObject* obj : windowObjects)
        if (auto* t = obj->GetComponent<Transform>(CtTransform))
            t->Update(0.0f);

    // The window's buttons are looked up among the objects just read: a window closing in this
    // frame still has its objects listed under the same names.
    if (GameObject* yes = FindIn(windowObjects, "ConfirmationYes"))
        MakeButton(yes, guarded)->endsConfirmation = true;
    if (GameObject* no = FindIn(windowObjects, "ConfirmationNo"))
        MakeButton(no, closeConfirmation);
    if (GameObject* x = FindIn(windowObjects, "ConfirmationX"))
        MakePlainButton(x, closeConfirmation);

    PlayInterfaceEffect(kClickEffect);
}

ButtonAction ConfirmationWindow(ButtonAction guarded)
{
    return [guarded = std::move(guarded)](GameObject* button) { OpenConfirmation(button, guarded); };
}

void OpenQuitConfirmation()
{
    auto quit = [](GameObject* button) { ChangeState(button, GsQuit); };
    // A screen without a cursor (the splash screen) could never answer the window, and the game
    // would stand still behind it for good: there, closing the window quits as a yes would.
    if (!FindByName("CURSOR"))
    {
        quit(nullptr);
        return;
    }
    if (FindByName("ConfirmationWindow"))
        return;
    OpenConfirmation(nullptr, quit);
    quitAsked = !windowObjects.empty();
}

void closeConfirmation(GameObject* button)
{
    frameLoop.confirmationOpen = false;
    for (GameObject* obj : ObjectManager::objects)
        if (obj && IsConfirmationObjectName(obj->name))
            obj->destroy = true;
    windowObjects.clear();
    quitAsked = false;
    PlayInterfaceEffect(kClickEffect);
}

void ForgetVanishedConfirmation()
{
    if (!frameLoop.confirmationOpen)
        return;
    if (std::none_of(windowObjects.begin(), windowObjects.end(), StillListed))
    {
        frameLoop.confirmationOpen = false;
        windowObjects.clear();
        quitAsked = false;
    }
}

void ForgetConfirmation()
{
    // A state that keeps its objects over a restart keeps the window open too.
    if (std::none_of(windowObjects.begin(), windowObjects.end(), StillListed))
    {
        frameLoop.confirmationOpen = false;
        windowObjects.clear();
    }
}

void AskQuitAgain()
{
    if (!quitAsked || frameLoop.confirmationOpen)
        return;
    quitAsked = false;
    OpenQuitConfirmation();
}
