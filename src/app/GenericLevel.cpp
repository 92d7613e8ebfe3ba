#include "app/GenericLevel.h"

#include <cstdio>
#include <string>

#include "app/LevelRun.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/LogError.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

std::string levelFile;
std::string lastLevelFile;
int currentLevelIndex = 0;
int score = 0;
float levelTime = 0.0f;
bool keepProgress = false;
bool restartFromStart = false;
std::vector<bool> coinAvailable{true};
bool levelWon = false;

namespace
{
// "SCORE" is drawn in this blue (0, 150, 255 of 255).
const glm::vec3 kScoreTint(0.0f, 150.0f / 255.0f, 1.0f);
}

int BackgroundEntry(int count, int index)
{
    const int v = count - index - 1;
    const int k = v / 2 - 1;
    return k < 0 ? 0 : k;
}

int LevelMusic(int count, int index)
{
    if (index < count / 2)
        return kEarlyLevelMusic;
    if (index <= count)
        return kLateLevelMusic;
    return -1;
}

GenericLevel::GenericLevel()
{
    type = GsGenericLevel;
    pausable = true;
}

void GenericLevel::Init()
{
    if (levelFile.empty() && !lastLevelFile.empty())
        levelFile = lastLevelFile;
    ReadLevel(levelFile);

    const int count = static_cast<int>(levelList.size());
    if (GameObject* background = FindByName("Background"))
    {
        const int entry = BackgroundEntry(count, currentLevelIndex);
        if (entry < SpriteCount(background))
            ShowSprite(background, entry);
    }

    // A player placed at the level's start begins a new run; one back at a checkpoint after a
    // death goes on with the old one.
    const bool fromStart = restartFromStart || respawnPoint == levelStartPoint;
    if (GameObject* player = FindByName("PLAYER"))
        if (Transform* t = TransformOf(player))
        {
            t->position = restartFromStart ? levelStartPoint : respawnPoint;
            t->dirty = true;
        }
    restartFromStart = false;

    if (!keepProgress)
    {
        levelTime = 0.0f;
        score = 0;
        // Coins kept by the resize keep what they knew; new ones are still to be taken.
        coinAvailable.resize(static_cast<size_t>(CountArchetype("Coin")), true);
    }

    if (GameObject* scoreText = FindByName("SCORE"))
        if (ShowsText(scoreText))
            SetTextTint(scoreText, kScoreTint);

    if (FindByName("CURSOR"))
    {
        const int music = LevelMusic(count, currentLevelIndex);
        if (music >= 0)
            PlayInterfaceMusic(music);
    }

    BeginLevelRun(currentLevelIndex, fromStart, keepProgress);
    keepProgress = false;

    // The skip hot key loaded this level; in the next frame it puts the player by the goal.
    if (DebugFlags & DebugFlag::SkipArmed)
        DebugFlags ^= DebugFlag::SkipLevel;
}

void GenericLevel::Update(float dt)
{
    if (InputState::queryAction(ButtonMap::Restart, KeyFlag::Pressed))
    {
        // Back to the respawn point (a checkpoint, if one was reached), progress kept.
        keepProgress = true;
        StateManager::restartPending = true;
        StateManager::switchPending = true;
        CountRestart();
    }
    if (restartFromStart)
    {
        if (!StateManager::restartPending)
            CountRestart();
        StateManager::restartPending = true;
        StateManager::switchPending = true;
    }
    if (GameObject* scoreText = FindByName("SCORE"))
        if (ShowsText(scoreText))
            SetShownText(scoreText, "Score: " + std::to_string(score));
    levelTime += dt;
    TickLevelRun(dt);
}

void GenericLevel::Unload()
{
    levelFile.clear();
}

void GenericLevel::Shutdown()
{
    DestroyAll();
    if (!keepProgress)
        coinAvailable.clear();
    if (levelWon)
    {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", levelTime);
        LogError("..//time.log", "Player exited \"%s\" in %s with score: %i\n", levelFile.c_str(),
                 time, score);
    }
    // The records take the run's time: it goes on through deaths at a checkpoint, where
    // levelTime starts again.
    EndLevelRun(currentLevelIndex, score, levelWon);
}
