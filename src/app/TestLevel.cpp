#include "app/TestLevel.h"

#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/MenuScreens.h"

TestLevel::TestLevel()
{
    type = GsTestLevel;
    pausable = true;
}

void TestLevel::Init()
{
    Renderer::backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    ReadScreenLevel("TestLevel.json");
    // "GREEN_CUBE" becomes the boss once the enemies exist.
    if (GameObject* player = FindByName("PLAYER"))
        if (Transform* t = player->GetComponent<Transform>(CtTransform))
        {
            t->position = glm::vec2(400.0f, 1.0f);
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
