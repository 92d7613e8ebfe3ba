/*
 * Backs the display page of the options screen: buttons that each stand for one value of one
 * setting, and the two functions that read and set those settings. A click goes through Choose to
 * an installed hook, to the renderer, or to a local record when no hook exists. Nothing tells the
 * buttons about a change; each asks ChosenValue in its own update and colours itself, so choosing
 * one value dims the others by itself. Page buttons only note the wanted page in optionsShared.
 */
#include "ui/DisplayPage.h"

#include <string>

#include <glm/vec3.hpp>
#include <json/value.h>

#include "graphics/RenderScale.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "objects/DebugFlags.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "ui/ButtonBehavior.h"
#include "ui/UiSound.h"

DisplayHooks displayHooks;
OptionsShared optionsShared;

namespace
{
// The page's own record of the settings no hook reaches yet.
struct Unhooked
{
    int vsync = 1;
    int frameCap = 60;
};
Unhooked unhooked;

bool Fullscreen()
{
    if (displayHooks.fullscreen)
        return displayHooks.fullscreen();
    return !Renderer::screenState.windowed;
}

void SetFullscreen(bool fullscreen)
{
    // Without a hook there is only a switch-over flag, so it is flipped just when the wanted mode
    // differs; asking for fullscreen while already fullscreen must not leave it.
    if (displayHooks.setFullscreen)
        displayHooks.setFullscreen(fullscreen);
    else if (fullscreen != Fullscreen())
        DebugFlags ^= DebugFlag::ToggleFullscreen;
}

struct ChoiceName
{
    DisplayChoice choice;
    const char* name;
};
const ChoiceName kChoiceNames[] = {{DisplayChoice::Screen, "Screen"},
                                   {DisplayChoice::VSync, "VSync"},
                                   {DisplayChoice::FrameCap, "FrameCap"},
                                   {DisplayChoice::RenderScale, "RenderScale"}};

// The chosen button's label in gold, and its face brightened towards it.
const glm::vec3 kChosenLabel(1.0f, 0.82f, 0.3f);
// Factors above 1 brighten the sprite; a tint of 1 in all three channels is the unchosen look.
const glm::vec3 kChosenFace(1.6f, 1.4f, 0.7f);

void Tint(GameObject* obj, const glm::vec3& tint)
{
    if (auto* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr)
        sprite->SetColor(tint.r, tint.g, tint.b);
}
}

const char* OptionsPageFile(OptionsPage page)
{
    return page == OptionsPage::Display ? "DisplayOptionsLevel.json" : "OptionsScreenLevel.json";
}

// A new DisplayChoice needs a case here and in Choose, and a name in kChoiceNames.
int ChosenValue(DisplayChoice choice)
{
    switch (choice)
    {
    case DisplayChoice::Screen:
        return Fullscreen() ? 1 : 0;
    case DisplayChoice::VSync:
        return displayHooks.vsync ? displayHooks.vsync() : unhooked.vsync;
    case DisplayChoice::FrameCap:
        return displayHooks.frameCap ? displayHooks.frameCap() : unhooked.frameCap;
    case DisplayChoice::RenderScale:
        return static_cast<int>(Renderer::GetRenderScale());
    }
    return -1;
}

// Getter and setter hooks are tested separately, so install them in pairs: with only setVSync
// present, ChosenValue would go on showing the local record.
void Choose(DisplayChoice choice, int value)
{
    switch (choice)
    {
    case DisplayChoice::Screen:
        SetFullscreen(value != 0);
        break;
    case DisplayChoice::VSync:
        if (displayHooks.setVSync)
            displayHooks.setVSync(value);
        else
            unhooked.vsync = value;
        break;
    case DisplayChoice::FrameCap:
        if (displayHooks.setFrameCap)
            displayHooks.setFrameCap(value);
        else
            unhooked.frameCap = value;
        break;
    case DisplayChoice::RenderScale:
        // The number comes from the level file, so it is checked before the cast and ignored
        // outside the range. This relies on Auto being the lowest and Half the highest enumerator,
        // with no gaps between.
        if (value >= static_cast<int>(RenderScale::Auto) && value <= static_cast<int>(RenderScale::Half))
            Renderer::SetRenderScale(static_cast<RenderScale>(value));
        break;
    }
}

// The click function captures the parameters, not this: the base is built before the members, and
// the function stays valid when Press runs a copy of it.
ChoiceButton::ChoiceButton(GameObject* owner, DisplayChoice choice, int value)
    : ButtonBehavior(owner,
                     [choice, value](GameObject*) {
                         Choose(choice, value);
                         PlayInterfaceEffect(kClickEffect);
                     },
                     GrowHover(BuiltScale(owner)), RestoreUnhover(BuiltScale(owner))),
      choice(choice), value(value)
{
}

// Built anew instead of copied, so the hover pair is bound to the new owner's scale.
Component* ChoiceButton::Clone(GameObject* newOwner) const
{
    return new ChoiceButton(newOwner, choice, value);
}

void ChoiceButton::Update(float dt)
{
    ButtonBehavior::Update(dt);
    const bool chosen = ChosenValue(choice) == value;
    Tint(owner, chosen ? kChosenFace : glm::vec3(1.0f));
    // The label is found by name on each update: "VSyncOn" colours "VSyncOnLabel". An unnamed
    // button is skipped, since it would colour whatever object is called "Label".
    if (!owner->name.empty())
        Tint(FindByName(owner->name + "Label"), chosen ? kChosenLabel : glm::vec3(1.0f));
}

Behavior* BuildChoiceButton(GameObject* obj, const Json::Value& block)
{
    const std::string name = block["Choice"].asString();
    const int value = block["Value"].asInt();
    // The old behaviour goes before the new one is built, on the inert path too. obj must not be
    // null here.
    DropBehavior(obj);
    for (const ChoiceName& entry : kChoiceNames)
        if (name == entry.name)
            return new ChoiceButton(obj, entry.choice, value);
    const ButtonAction still = RestoreUnhover(BuiltScale(obj));
    return new ButtonBehavior(obj, still, still, still);
}

Behavior* BuildOptionsPageButton(GameObject* obj, const Json::Value& block)
{
    // Every text but "Display", a missing one included, means the main page.
    const OptionsPage page = block["Page"].asString() == "Display" ? OptionsPage::Display : OptionsPage::Main;
    return MakeButton(obj, [page](GameObject*) {
        // Only the wish is stored, as this button belongs to the page that is about to be replaced
        // and its click is still running.
        optionsShared.asked = page;
        PlayInterfaceEffect(kClickEffect);
    });
}
