#include "ui/LevelSelect.h"

#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "ui/MenuScreens.h"

LevelSelect::LevelSelect()
{
    type = GsLevelSelect;
    pausable = false;
}

void LevelSelect::Init()
{
    ReadScreenLevel("LevelSelectLevel.json");
}

void LevelSelect::Shutdown()
{
    DestroyAll();
    respawnPoint = glm::vec2(0.0f, 0.0f);
}
