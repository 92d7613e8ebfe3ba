#include "app/TestLevel.h"

#include "behaviors/BossBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/MenuScreens.h"

namespace
{
const glm::vec2 kPlayerStart(400.0f, 1.0f);
}

TestLevel::TestLevel()
{
    type = GsTestLevel;
    pausable = true;
}

void TestLevel::Init()
{
    Renderer::screenState.backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // A developer level: a missing file leaves it empty instead of stopping the game.
    ReadScreenLevel("TestLevel.json");
    if (GameObject* cube = FindByName("GREEN_CUBE"))
    {
        // The boss replaces whatever the file gave the cube.
        delete cube->components[CtBehavior];
        cube->components[CtBehavior] = nullptr;
        new BossBehavior(cube);
    }
    if (Transform* t = TransformOf(FindByName("PLAYER")))
    {
        t->position = kPlayerStart;
        t->dirty = true;
    }
}

void TestLevel::Update(float dt)
{
    if (InputState::queryAction(ButtonMap::Restart, KeyFlag::Pressed))
    {
        StateManager::restartPending = true;
        StateManager::switchPending = true;
    }
}

void TestLevel::Shutdown()
{
    DestroyAll();
}
