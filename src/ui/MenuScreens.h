#pragma once

#include <string>

#include "app/StateManager.h"

// The menu screens. Each reads its level file and deletes its objects at the point its kind of
// screen does; the screens' own logic (buttons, credits pages, sliders, music) comes with the
// screens themselves.

// Reads a screen's level file. A screen whose file has not been made yet stays empty instead of
// stopping the game; a file that exists but is broken still stops it.
void ReadScreenLevel(const std::string& fileName);

// Reads "MainMenuLevel.json" on every Init; deletes its objects in Shutdown; Unload stops all sound.
class MainMenu : public iLevel
{
public:
    MainMenu();
    void Init() override;
    void Unload() override;
    void Shutdown() override;
};

// The presentation level "NameLevel.json", read in Load and deleted in Unload. Pausable.
class Presentation2 : public iLevel
{
public:
    Presentation2();
    void Load() override;
    void Unload() override;
};

// A screen that reads its file in Load and, in Unload, stops all sound and deletes its objects.
class LoadedScreen : public iLevel
{
public:
    LoadedScreen(GameStates type, const char* fileName);
    void Load() override;
    void Unload() override;

private:
    const char* fileName;
};

// The level file the win screen shows: "WinScreenLevel.json" unless the goal of the level just
// won named another one. Written by the win condition before it switches here.
extern std::string winScreenFile;

// Shows winScreenFile; its Shutdown also forgets the respawn point.
class WinScreen : public LoadedScreen
{
public:
    WinScreen();
    void Load() override;
    void Shutdown() override;
};

// "LoseScreenLevel.json".
class LoseScreen : public LoadedScreen
{
public:
    LoseScreen();
};

// "CreditsScreenLevel.json".
class CreditsScreen : public LoadedScreen
{
public:
    CreditsScreen();
};

// "OptionsScreenLevel.json".
class OptionsScreen : public LoadedScreen
{
public:
    OptionsScreen();
};
