#include "app/GenericLevel.h"

#include <cstdio>
#include <string>

#include "app/LevelRun.h"
#include "app/BestRun.h"
#include "app/ReplayWatch.h"
#include "app/SaveData.h"
#include "behaviors/RunTally.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/LogError.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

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
    if (levelProgress.levelFile.empty() && !levelProgress.lastLevelFile.empty())
        levelProgress.levelFile = levelProgress.lastLevelFile;
    ReadLevel(levelProgress.levelFile);

    const int count = static_cast<int>(levelCatalog.levelList.size());
    if (GameObject* background = FindByName("Background"))
    {
        const int entry = BackgroundEntry(count, levelProgress.currentLevelIndex);
        if (entry < SpriteCount(background))
            ShowSprite(background, entry);
    }

    // A player placed at the level's start begins a new run; one back at a checkpoint after a
    // death goes on with the old one.
    const bool fromStart = levelProgress.restartFromStart || levelPlacement.respawnPoint == levelPlacement.levelStartPoint;
    if (GameObject* player = FindByName("PLAYER"))
        if (Transform* t = TransformOf(player))
        {
            t->position = levelProgress.restartFromStart ? levelPlacement.levelStartPoint : levelPlacement.respawnPoint;
            t->dirty = true;
        }
    levelProgress.restartFromStart = false;

    if (!levelProgress.keepProgress)
    {
        // The timer starts, and with it the run that may become the level's best.
        BestRun::LevelStarted();
        levelProgress.levelTime = 0.0f;
        levelProgress.score = 0;
        // Coins kept by the resize keep what they knew; new ones are still to be taken.
        levelProgress.coinAvailable.resize(static_cast<size_t>(CountArchetype("Coin")), true);
    }

    if (GameObject* scoreText = FindByName("SCORE"))
        if (ShowsText(scoreText))
            SetTextTint(scoreText, kScoreTint);

    if (FindByName("CURSOR"))
    {
        const int music = LevelMusic(count, levelProgress.currentLevelIndex);
        if (music >= 0)
            PlayInterfaceMusic(music);
    }

    // The kept run's ghost, also back with the run after a death at a checkpoint.
    BestRun::ShowGhost();
    BeginLevelRun(levelProgress.currentLevelIndex, fromStart, levelProgress.keepProgress);
    levelProgress.keepProgress = false;

    // The skip hot key loaded this level; in the next frame it puts the player by the goal.
    if (DebugFlags & DebugFlag::SkipArmed)
        DebugFlags ^= DebugFlag::SkipLevel;
}

void GenericLevel::Update(float dt)
{
    if (InputState::queryAction(ButtonMap::Restart, KeyFlag::Pressed))
    {
        // Back to the respawn point (a checkpoint, if one was reached), progress kept.
        levelProgress.keepProgress = true;
        StateManager::restartPending = true;
        StateManager::switchPending = true;
        CountRestart();
    }
    if (levelProgress.restartFromStart)
    {
        if (!StateManager::restartPending)
            CountRestart();
        StateManager::restartPending = true;
        StateManager::switchPending = true;
    }
    if (GameObject* scoreText = FindByName("SCORE"))
        if (ShowsText(scoreText))
            SetShownText(scoreText, "Score: " + std::to_string(levelProgress.score));
    levelProgress.levelTime += dt;
    BestRun::AdvanceRun(dt);
    TickLevelRun(dt);
}

void GenericLevel::Unload()
{
    levelProgress.levelFile.clear();
}

void GenericLevel::Shutdown()
{
    DestroyAll();
    if (!levelProgress.keepProgress)
        levelProgress.coinAvailable.clear();
    const bool watched = ReplayWatch::Watched();
    ReplayWatch::LevelShutDown();
    // A kept run is timed as the save's records are: the run's time, from its start to the goal.
    // An assisted run sets no record, and played back without its assist it would not win.
    if (levelProgress.levelWon && !watched && !runTally.assisted)
        BestRun::LevelEnded(levelProgress.currentLevelIndex, true, runTally.time);
    else if (!(StateManager::restartPending && levelProgress.keepProgress))
        BestRun::LevelEnded(levelProgress.currentLevelIndex, false, 0.0f);
    if (levelProgress.levelWon && !watched)
    {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", levelProgress.levelTime);
        LogError("..//time.log", "Player exited \"%s\" in %s with score: %i\n", levelProgress.levelFile.c_str(),
                 time, levelProgress.score);
    }
    // The records take the run's time: it goes on through deaths at a checkpoint, where
    // levelTime starts again. A watched replay is no run of the player's: it records nothing.
    if (!watched)
        EndLevelRun(levelProgress.currentLevelIndex, levelProgress.score, levelProgress.levelWon);
}
