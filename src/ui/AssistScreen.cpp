/*
 * Ties on/off switches and speed buttons to the settings they change and keeps the labels in step.
 * Two constant tables drive it, one for the assist screen's rows and one for the switches on the
 * options page. A press changes the setting, rewrites the text and plays the click. Load reads the
 * level with the buttons, so it has to run before Init, which gives them their actions.
 */
#include "ui/AssistScreen.h"

#include "ui/RunResults.h"
#include "audio/SoundSystem.h"
#include "input/Assist.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/MenuScreens.h"
#include "ui/ScreenText.h"
#include "ui/UiSound.h"

namespace
{
// The on/off rows, top down; the assist's own flashing switch has no bit.
struct SwitchRow
{
    const char* button;
    const char* label;
    const char* name;
    uint32_t bit;  // 0: reduced flashing
};
constexpr SwitchRow kRows[] = {
    {"AssistInvulnerable", "AssistInvulnerableLabel", "Invulnerable", DebugFlag::Invulnerable},
    {"AssistAirJumps", "AssistAirJumpsLabel", "Air jumps", DebugFlag::InfiniteJump},
    {"AssistEndlessPastes", "AssistEndlessPastesLabel", "Endless pastes", DebugFlag::UnlimitedPaste},
    {"AssistFlashing", "AssistFlashingLabel", "Reduced flashing", 0},
};
constexpr float kFirstRowY = 50.0f;
constexpr float kRowStep = 100.0f;
constexpr float kSpeedX = 300.0f;
constexpr float kSpeedY = 150.0f;
// The options page's own on/off switches, in the left column: the button, its label and what it
// switches.
struct OptionSwitch
{
    const char* button;
    const char* label;
    const char* name;
    // A pointer to member, so one handler can read and flip whichever PlayerOptions field the
    // entry names.
    bool PlayerOptions::*value;
};
constexpr OptionSwitch kOptionSwitches[] = {
    {"OptionsTimer", "OptionsTimerLabel", "Timer", &PlayerOptions::timerShown},
    {"OptionsGhost", "OptionsGhostLabel", "Ghost", &PlayerOptions::ghostShown},
};
constexpr float kOptionSwitchX = -450.0f;

bool IsOn(const SwitchRow& row)
{
    return row.bit ? (DebugFlags & row.bit) != 0 : assist.reducedFlashing;
}

void Flip(const SwitchRow& row)
{
    // A row with a bit passes the inverse of its current state to SetAssistSwitch; a zero bit
    // could never test as set in DebugFlags, so that row flips its own bool.
    if (row.bit)
        SetAssistSwitch(row.bit, !IsOn(row));
    else
        assist.reducedFlashing = !assist.reducedFlashing;
    RefreshAssistScreen();
    PlayInterfaceEffect(kClickEffect);
}

void ChangeSpeed(int steps)
{
    assist.speedPercent = StepGameSpeed(assist.speedPercent, steps);
    RefreshAssistScreen();
    PlayInterfaceEffect(kClickEffect);
}

// The label stays on its button's row, where the content put it.
void ShowOptionSwitch(const OptionSwitch& option)
{
    // Only the height is taken from the label's Transform. Without a label or Transform no text is
    // written, though a press has already changed the setting.
    const GameObject* label = FindByName(option.label);
    const Transform* t = label ? label->GetComponent<Transform>(CtTransform) : nullptr;
    if (!t)
        return;
    PlaceCentredText(option.label, SwitchLabel(option.name, playerOptions.*option.value), kOptionSwitchX,
                     t->position.y);
}
}

std::string SwitchLabel(const std::string& name, bool on)
{
    return name + (on ? ": on" : ": off");
}

void RefreshAssistScreen()
{
    // Stepping by zero shows the percentage as StepGameSpeed returns it, not the raw field.
    PlaceCentredText("AssistSpeed", std::to_string(StepGameSpeed(assist.speedPercent, 0)) + " %", kSpeedX, kSpeedY);
    float y = kFirstRowY;
    for (const SwitchRow& row : kRows)
    {
        // In table order the four rows land at y 50, -50, -150 and -250.
        PlaceCentredText(row.label, SwitchLabel(row.name, IsOn(row)), 0.0f, y);
        y -= kRowStep;
    }
}

void BindOptionSwitches()
{
    for (const OptionSwitch& option : kOptionSwitches)
    {
        // The captured reference stays valid after the loop because it names an element of the
        // constant table, not a loop copy.
        GiveButtonAction(option.button, [&option](GameObject*) {
            playerOptions.*option.value = !(playerOptions.*option.value);
            ShowOptionSwitch(option);
            PlayInterfaceEffect(kClickEffect);
        });
        ShowOptionSwitch(option);
    }
}

AssistScreen::AssistScreen()
{
    type = GsAssist;
    pausable = false;
}

void AssistScreen::Init()
{
    ResetToStart();
    PlaceCameraAtOrigin();
    GiveButtonAction("AssistSlower", [](GameObject*) { ChangeSpeed(-1); });
    GiveButtonAction("AssistFaster", [](GameObject*) { ChangeSpeed(1); });
    for (const SwitchRow& row : kRows)
        GiveButtonAction(row.button, [&row](GameObject*) { Flip(row); });
    RefreshAssistScreen();
    PlayInterfaceMusic(kMenuMusic);
}

void AssistScreen::Load()
{
    ReadScreenLevel(kAssistFile);
}

void AssistScreen::Unload()
{
    SoundSystem::stopAll();
    DestroyAll();
}
