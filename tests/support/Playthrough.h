#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/FrameDriver.h"

class GameObject;

// The real game as a player starts it, with the content of the checkout (the working directory
// is bin/, beside Assets/), but in a small window and with the documents folder (HOME and the
// XDG settings) in a temporary folder, so the real save file is never touched. Sound goes to
// SDL's dummy driver unless another one is chosen. One per process: the game's globals are the
// game's own; whoever plays several levels in one process goes from one to the next the way the
// game does.
class PlaythroughGame
{
public:
    // Starts the game (StartGame: bindings, sound, save data, level list, the splash screen).
    // Empty on success, else why it failed.
    static std::string Start();
    // Takes the game down as the end of the program does (the save file is written into the
    // temporary documents folder), then removes that folder. `beforeRemoving` runs in between,
    // with the save as the game left it.
    static void Stop(const std::function<void()>& beforeRemoving = {});
    static bool Started();

    // The temporary documents folder's root (HOME).
    static std::filesystem::path Home();
};

// Enters entry `index` of the level list as the level select does: the current level index and
// GoToLevel with the entry's file. The switch happens in the next frame.
void EnterListedLevel(int index);

// Where a played level stands.
struct LevelProgress
{
    // The goal's win condition reached its won state.
    bool goalReached = false;
    // The switch to the next screen (the win screen or the credits) is requested.
    bool nextScreenRequested = false;
    float time = 0.0f;
    int score = 0;
    // The player's position and whether it stands on something, when there is a player.
    bool hasPlayer = false;
    float x = 0.0f;
    float y = 0.0f;
    bool grounded = false;
};

LevelProgress ReadLevelProgress();

// The index of `name` in the level list, or -1.
int LevelIndex(const std::string& name);

// The campaign's levels as the shipped level list names them, read straight from the file (the
// parameterised tests list them before any game starts); empty when the list cannot be read.
std::vector<std::string> ListedLevels();
