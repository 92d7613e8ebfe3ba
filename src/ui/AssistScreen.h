#pragma once

#include <string>

#include "app/GameFlow.h"

inline constexpr const char* kAssistFile = "AssistScreenLevel.json";

// The assist screen, reached from the options: game speed from 50 to 100 % in steps of 10, and
// switches for invulnerability, air jumps, endless pastes and reduced flashing. Reads
// "AssistScreenLevel.json" in Load; Init gives its placeholder buttons their actions and texts.
class AssistScreen : public iLevel
{
public:
    AssistScreen();
    void Init() override;
    void Load() override;
    void Unload() override;
};

// Writes every control's text on the assist screen from the current settings.
void RefreshAssistScreen();
// A switch's label as the screen shows it: "Air jumps: on".
std::string SwitchLabel(const std::string& name, bool on);

// The options screen's on/off switches (the timer, the ghost): their actions and their labels.
void BindOptionSwitches();
