#pragma once

#include <json/forwards.h>

#include "ui/ButtonBehavior.h"

class Behavior;
class GameObject;

// The options screen's second page, Display: fullscreen or a window, VSync, the frame-rate cap,
// the render scale, and sliders for bloom and curved-screen strength. The window, VSync and the
// cap belong to the game's display settings, above this layer: start-up installs displayHooks;
// until then the page works on a record of its own (the screen choice through the fullscreen
// hot-key flag).

// The display settings as the page reaches them. VSync: 0 off, 1 on, 2 adaptive. The cap in
// frames per second, 0 for none.
struct DisplayHooks
{
    bool (*fullscreen)() = nullptr;
    void (*setFullscreen)(bool fullscreen) = nullptr;
    int (*vsync)() = nullptr;
    void (*setVSync)(int mode) = nullptr;
    int (*frameCap)() = nullptr;
    void (*setFrameCap)(int framesPerSecond) = nullptr;
};
extern DisplayHooks displayHooks;

// The two pages of the options screen.
enum class OptionsPage
{
    Main,
    Display,
};
// The page file of each.
const char* OptionsPageFile(OptionsPage page);

// The page the options screen shows and the one a page button asked for; the screen's update
// turns to the asked one. Reset when the options screen starts.
struct OptionsShared
{
    OptionsPage shown = OptionsPage::Main;
    OptionsPage asked = OptionsPage::Main;

    void Reset() { *this = OptionsShared{}; }
};
extern OptionsShared optionsShared;

// The settings a choice button sets, and what the page shows chosen.
enum class DisplayChoice
{
    Screen,      // value 1 fullscreen, 0 a window
    VSync,       // 0 off, 1 on, 2 adaptive
    FrameCap,    // frames per second, 0 no cap
    RenderScale, // the RenderScale value
};
// The choice's value in force now.
int ChosenValue(DisplayChoice choice);
// Sets the choice to `value` at once.
void Choose(DisplayChoice choice, int value);

// A button that sets one choice to one value; see BuildChoiceButton.
class ChoiceButton : public ButtonBehavior
{
public:
    ChoiceButton(GameObject* owner, DisplayChoice choice, int value);
    Component* Clone(GameObject* newOwner) const override;
    // The button's own update, then the look of a chosen or an unchosen button.
    void Update(float dt) override;

    DisplayChoice choice;
    int value;
};

// Type 32: a choice button: "Choice" is "Screen", "VSync", "FrameCap" or "RenderScale", "Value"
// the value it sets. While its value is the one in force its face is brightened and its label,
// the object named as the button plus "Label", is gold. An unknown choice builds an inert button.
Behavior* BuildChoiceButton(GameObject* obj, const Json::Value& block);
// Type 33: turns the options screen to "Page": "Display" or "Main".
Behavior* BuildOptionsPageButton(GameObject* obj, const Json::Value& block);
