#include "app/GenericLevel.h"

#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

std::string levelFile;
std::string lastLevelFile;
int currentLevelIndex = 0;
int score = 0;
float levelTime = 0.0f;
bool keepProgress = false;
bool restartFromStart = false;
std::vector<bool> coinAvailable{true};
bool levelWon = false;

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
    // Player placement, progress, score text, music and the skip key come with the gameplay.
}

void GenericLevel::Unload()
{
    levelFile.clear();
}

void GenericLevel::Shutdown()
{
    DestroyAll();
}
