#pragma once

#include <string>
#include <vector>

#include "app/GameFlow.h"

class GameObject;

// The level files the screens read.
inline constexpr const char* kMainMenuFile = "MainMenuLevel.json";
inline constexpr const char* kPresentationFile = "NameLevel.json";
inline constexpr const char* kLoseScreenFile = "LoseScreenLevel.json";
inline constexpr const char* kCreditsFile = "CreditsScreenLevel.json";

// The menu screens: thin states that read one level file of interface objects and start their
// music; their buttons do the rest. The splash screen and the level select have files of their
// own.

// Reads a screen's or an overlay's level file and returns the objects it listed. A screen whose
// file has not been made yet stays empty instead of stopping the game; a file that exists but is
// broken still stops it.
std::vector<GameObject*> ReadScreenLevel(const std::string& fileName);
// The same for an overlay read over a running state (the pause menu and its sub-menus, the remap
// prompt, a confirmation window): only its objects; the level underneath keeps its transitions
// and its background colour.
std::vector<GameObject*> ReadOverlayLevel(const std::string& fileName);
// If the camera is held no more strongly than Fixed, it goes to (0, 0), Fixed.
void PlaceCameraAtOrigin();

// Reads "MainMenuLevel.json" on every Init and plays the menu music; deletes its objects in
// Shutdown; Unload stops all sound.
class MainMenu : public iLevel
{
public:
    MainMenu();
    void Init() override;
    void Unload() override;
    void Shutdown() override;
};

// The presentation level "NameLevel.json", read in Load and deleted in Unload. Pausable. The
// Restart key restarts it; the Reload key reads its file again as a new state.
class Presentation2 : public iLevel
{
public:
    Presentation2();
    void Load() override;
    void Update(float dt) override;
    void Unload() override;
};

// Reads winScreenFile in Load and places the camera; Init puts every object back on its start
// and plays the win music. Unload stops all sound and deletes the objects; Shutdown forgets the
// respawn point, so the next level starts at its own start.
class WinScreen : public iLevel
{
public:
    WinScreen();
    void Init() override;
    void Load() override;
    void Unload() override;
    void Shutdown() override;
};

// Reads "LoseScreenLevel.json" in Load; Init puts the objects back, places the camera and plays
// the lose music. Unload stops all sound and deletes the objects.
class LoseScreen : public iLevel
{
public:
    LoseScreen();
    void Init() override;
    void Load() override;
    void Unload() override;
};

// Pages of credits, "CreditsScreen<n>Level.json" for n = 0 to 3, rising into view from below,
// staying 5 s and rising out before the next page follows; after the last page present (or the
// fourth), page 0 again. Reads "CreditsScreenLevel.json" in Load.
class CreditsScreen : public iLevel
{
public:
    CreditsScreen();
    void Init() override;
    void Load() override;
    void Update(float dt) override;
    void Unload() override;

    // Reads the page the counter points at, below the view; a page file that is missing leaves
    // everything as it is.
    void LoadPage();

    static constexpr int kMaxPages = 4;
    static constexpr float kScrollSpeed = 360.0f;
    static constexpr float kWaitTime = 5.0f;

    int pageCounter = 0;
    std::vector<GameObject*> page;
    bool scrolling = true;
    float wait = kWaitTime;
    float scrolledIn = 0.0f;
    float scrolledOut = 0.0f;
};

// The options screen: volume sliders kept in step with the sound groups, and key remapping.
// Reads "OptionsScreenLevel.json" in Load and shows the key labels.
class OptionsScreen : public iLevel
{
public:
    OptionsScreen();
    void Init() override;
    void Load() override;
    void Update(float dt) override;
    void Unload() override;
};
