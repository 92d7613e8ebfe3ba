#include "ui/DisplayPage.h"

#include <string>

#include <json/value.h>

#include "graphics/RenderScale.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "objects/DebugFlags.h"
#include "objects/GameObject.h"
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
    return !Renderer::windowed;
}

void SetFullscreen(bool fullscreen)
{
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

const float kChosen[3] = {1.0f, 0.82f, 0.3f};

// A choice button: the button's click, and gold while its value is in force.
class ChoiceButton : public ButtonBehavior
{
public:
    ChoiceButton(GameObject* owner, DisplayChoice choice, int value)
        : ButtonBehavior(owner, ClickAction(choice, value), GrowHover(BuiltScale(owner)),
                         RestoreUnhover(BuiltScale(owner))),
          choice(choice), value(value)
    {
    }

    Component* Clone(GameObject* newOwner) const override { return new ChoiceButton(newOwner, choice, value); }

    void Update(float dt) override
    {
        ButtonBehavior::Update(dt);
        if (auto* sprite = owner->GetComponent<Sprite>(CtSprite))
        {
            const bool chosen = ChosenValue(choice) == value;
            sprite->SetColor(chosen ? kChosen[0] : 1.0f, chosen ? kChosen[1] : 1.0f, chosen ? kChosen[2] : 1.0f);
        }
    }

private:
    static ButtonAction ClickAction(DisplayChoice choice, int value)
    {
        return [choice, value](GameObject*) {
            Choose(choice, value);
            PlayInterfaceEffect(kClickEffect);
        };
    }

    DisplayChoice choice;
    int value;
};
}

const char* OptionsPageFile(OptionsPage page)
{
    return page == OptionsPage::Display ? "DisplayOptionsLevel.json" : "OptionsScreenLevel.json";
}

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
        if (value >= static_cast<int>(RenderScale::Auto) && value <= static_cast<int>(RenderScale::Half))
            Renderer::SetRenderScale(static_cast<RenderScale>(value));
        break;
    }
}

Behavior* BuildChoiceButton(GameObject* obj, const Json::Value& block)
{
    const std::string name = block["Choice"].asString();
    const int value = block["Value"].asInt();
    DropBehavior(obj);
    for (const ChoiceName& entry : kChoiceNames)
        if (name == entry.name)
            return new ChoiceButton(obj, entry.choice, value);
    const ButtonAction still = RestoreUnhover(BuiltScale(obj));
    return new ButtonBehavior(obj, still, still, still);
}

Behavior* BuildOptionsPageButton(GameObject* obj, const Json::Value& block)
{
    const OptionsPage page = block["Page"].asString() == "Display" ? OptionsPage::Display : OptionsPage::Main;
    return MakeButton(obj, [page](GameObject*) {
        optionsShared.asked = page;
        PlayInterfaceEffect(kClickEffect);
    });
}
